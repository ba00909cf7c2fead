#ifndef ZRV_PRM_ACTOR_H
#define ZRV_PRM_ACTOR_H
// The actor block: what turns a game object into an animated character. The
// hero or an ordinary character, walk and turn speeds, the animation mixer,
// editor and IK skeleton that drive it, the holders (joints that carry guns
// and other objects) with the objects held at start, the tracks that run at
// start, the timeline time scales, the objects spawned for the health bar
// and after death, and the health-bar settings.
#include "ZRV_PRM_Parameters.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_ResourceRef.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimmixer.h"
#include "math/matrix44.h"
#include <functional>
#include <map>
#include <string>

class ZRV_PRM_Actor : public ZRV_PRM_Parameters
{
public:
    enum CHARACTER_TYPE
    {
        HERO = 0,
        BASIC = 1,
    };

    // A joint that carries an object, placed at joint matrix x offset matrix.
    struct Holder
    {
        ZRV_DT_String name;
        int joint;
        vector3 position;
        // Euler angles in radians about x, y, z.
        vector3 rotation;
        matrix44 offset;
    };

    // A track state (track name, the current time of its timeline, whether
    // it is stopping) or a timeline time scale (timeline name, scale).
    struct AnimEntry
    {
        ZRV_DT_String name;
        float value;
        bool flag;
    };

    static constexpr const char* HERO_EDITOR = "system:AnimationEditors/editor_zorvan.n2";
    static constexpr const char* BASIC_EDITOR = "system:AnimationEditors/editor_npc.n2";

    ZRV_PRM_Actor() = default;

    bool init() override;
    bool load() override;
    void clear() override;
    int getLoadStepsNumber() override;
    void setReferenced(bool referenced) override;
    int getDescriptor() const override { return D_REQUIRES_VISUAL; }

    int getType() const { return m_values.type; }
    float getWalkSpeed() const { return m_values.walk_speed; }
    float getTurnSpeed() const { return m_values.turn_speed; }
    float getAnimationSpeed() const { return m_values.animation_speed; }
    int getTimeScalesNumber() const { return m_arr_time_scales.Size(); }
    const AnimEntry& getTimeScale(int i) const { return m_arr_time_scales[i]; }
    int getTrackStatesNumber() const { return m_arr_track_states.Size(); }
    const AnimEntry& getTrackState(int i) const { return m_arr_track_states[i]; }
    int getHoldersNumber() const { return m_arr_holders.Size(); }
    const Holder& getHolder(int i) const { return m_arr_holders[i]; }
    // The object the holder carries at start, the empty string when none.
    ZRV_DT_String getHoldedObject(const Holder& holder) const;
    // The joint of a hand's tensor, -1 when the name has none.
    int getTensor(const ZRV_DT_String& name) const;
    nAnimMixer* getAnimMixer() const { return m_res_mixer.get(); }
    nAnimEditor* getAnimEditor() const { return m_res_editor.get(); }
    ZRV_PRM_Creator* getDeathCreator() const { return m_res_death_creator.get(); }
    ZRV_PRM_Creator* getHealthBarCreator() const { return m_res_healthbar_creator.get(); }
    double getLifetime() const { return m_values.lifetime; }
    nRoot* getModel() const { return m_res_model.get(); }
    bool isAlive() const { return m_values.alive; }
    const vector3& getHealthBarOffset() const { return m_values.healthbar_offset; }
    int getHealthBarFrames() const { return m_values.healthbar_frames; }

protected:
    ~ZRV_PRM_Actor() override;

private:
    struct Values
    {
        int type = BASIC;
        float walk_speed = 1.0f;
        float turn_speed = 3.14159274f;
        float animation_speed = 1.0f;
        double lifetime = 1.0;
        bool alive = true;
        vector3 healthbar_offset;
        int healthbar_frames = 0;
    };

    bool readType();
    // The sets of a list key, each of exactly `size` values; false after
    // "Mismatched parameters!" otherwise.
    bool readSets(int key, int size, const std::function<bool(const ZRV_DT_Parameter::List&)>& take);
    bool readLists();
    void addHolder(const ZRV_DT_Parameter::List& set);
    bool loadSkeleton();
    bool loadEditor();
    bool loadModel();

    Values m_values;
    nArray<Holder> m_arr_holders;
    nArray<AnimEntry> m_arr_track_states;
    nArray<AnimEntry> m_arr_time_scales;
    std::map<std::string, int> m_map_tensors;
    std::map<std::string, ZRV_DT_String> m_map_holded_objects;
    ZRV_PRM_ResourceRef<nAnimMixer> m_res_mixer;
    ZRV_PRM_ResourceRef<nAnimEditor> m_res_editor;
    ZRV_PRM_ResourceRef<ZRV_PRM_Creator> m_res_death_creator;
    ZRV_PRM_ResourceRef<ZRV_PRM_Creator> m_res_healthbar_creator;
    ZRV_PRM_ResourceRef<nRoot> m_res_model;
};

bool zrvprmactor_init(nClass* cl, nKernelServer* ks);

#endif
