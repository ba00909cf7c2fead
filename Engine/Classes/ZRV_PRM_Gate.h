#ifndef ZRV_PRM_GATE_H
#define ZRV_PRM_GATE_H
// The gate block: the gate's locks, how it opens (animation mixer and editor,
// or a fade of its visual), how long it stays open, the radius it keeps
// clear before closing and the objects it spawns when opened and closed.
#include "ZRV_PRM_Parameters.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_ResourceRef.h"

class ZRV_PRM_Gate : public ZRV_PRM_Parameters
{
public:
    struct Lock
    {
        bool locked;
        bool open;
        // Seconds before an open lock closes again; -1 when it does not.
        double time;
    };

    ZRV_PRM_Gate() = default;

    bool init() override;
    bool load() override;
    void clear() override;
    int getLoadStepsNumber() override;
    void setReferenced(bool referenced) override;

    int getLocksNumber() const { return m_arr_locks.Size(); }
    const Lock& getLock(int i) const { return m_arr_locks[i]; }
    nRoot* getAnimMixer() const { return m_res_mixer.get(); }
    nRoot* getAnimEditor() const { return m_res_editor.get(); }
    // Seconds an opened lock stays open; 0 or less: until closed.
    double getOpenTime() const { return m_values.open_time; }
    double getFadeTime() const { return m_values.fade_time; }
    float getRadius() const { return m_values.radius; }
    // The creators of the objects spawned when opened and closed, null when none.
    ZRV_PRM_Creator* getOpenCreator() const { return m_res_open_creator.get(); }
    ZRV_PRM_Creator* getCloseCreator() const { return m_res_close_creator.get(); }

protected:
    ~ZRV_PRM_Gate() override;

private:
    struct Values
    {
        double open_time = -1.0;
        double fade_time = 0.0;
        float radius = 1.0f;
    };

    void createLocks();
    bool readLockStates();
    bool loadAnimation();

    nArray<Lock> m_arr_locks;
    Values m_values;
    ZRV_PRM_ResourceRef<nRoot> m_res_mixer;
    ZRV_PRM_ResourceRef<nRoot> m_res_editor;
    ZRV_PRM_ResourceRef<ZRV_PRM_Creator> m_res_open_creator;
    ZRV_PRM_ResourceRef<ZRV_PRM_Creator> m_res_close_creator;
};

bool zrvprmgate_init(nClass* cl, nKernelServer* ks);

#endif
