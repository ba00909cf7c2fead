#ifndef ZRV_PRM_SOUND_H
#define ZRV_PRM_SOUND_H
// The sound block: one sound of an object (file, kind, distances, streaming,
// looping, volume) and when its agent plays it. A block with child blocks is
// a container of named sounds. Load makes the engine sound from which the
// sound agent takes its own playing copies.
#include "ZRV_PRM_Parameters.h"

class nSound3;

class ZRV_PRM_Sound : public ZRV_PRM_Parameters
{
public:
    enum START { S_DEMAND = 0, S_BEGINNING = 1, S_CONTACT = 2, S_SPECIFIC = 3 };

    bool init() override;
    bool load() override;
    void clear() override;
    int getLoadStepsNumber() override;
    void setReferenced(bool referenced) override;
    int getDescriptor() const override { return D_CONTAINER; }

    int getStart() const { return m_i_start; }
    // The sound was playing when its level was saved.
    bool getState() const { return m_b_state; }
    const ZRV_DT_String& getFile() const { return m_str_file; }
    nSound3* getSound() const;
    // A loaded copy of the block's sound, owned by the caller.
    nSound3* createSound() const;

protected:
    ~ZRV_PRM_Sound() override;

private:
    // The block's file, else the default sound; false when neither exists.
    bool findFile();
    bool applyType(nSound3* sound) const;
    void applySettings(nSound3* sound) const;

    nRef<nSound3> m_ref_sound;
    nRef<nSound3> m_ref_referenced_sound;
    ZRV_DT_String m_str_file;
    int m_i_start = S_DEMAND;
    bool m_b_state = false;
};

bool zrvprmsound_init(nClass* cl, nKernelServer* ks);

#endif
