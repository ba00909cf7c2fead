#ifndef ZRV_GO_GAMEOBJECT_H
#define ZRV_GO_GAMEOBJECT_H
// Base of every live object of a level: its pose, the prototype it was made
// from, its level, the table of its agents, flags and time scale. A live
// object saves nothing itself; it is turned back into a creator.
#include "kernel/nroot.h"
#include "kernel/narray.h"
#include "math/matrix44.h"
#include "math/quaternion.h"
#include "math/vector3.h"
#include <cstdint>

class nKernelServer;
class ZRV_Agent;
class ZRV_LevelBase;
class ZRV_PRM_Creator;
class ZRV_PRM_Prototype;

class ZRV_GO_GameObject : public nRoot
{
public:
    // Agent kinds: indices into the agent table.
    enum AGENT
    {
        VISUAL = 0,
        PHYSICAL = 1,
        SOUND = 2,
        AI = 3,
        ROLE = 4,
        SCRIPT = 5,
        PICK = 6,
        NUMBER_AGENTS = 7,
        NO_AGENT = 255,
    };
    // Type codes.
    enum TYPE
    {
        GAMEOBJECT = 2,
        CAMERA = 3,
        LIGHT = 4,
        ACTOR = 5,
        HERO = 6,
        GUN = 7,
        PROJECTILE = 8,
        EXPLOSION = 9,
        GATE = 10,
        TRIGGER = 11,
    };

    ZRV_GO_GameObject();

    virtual void update(double time, double frame_time, int frame_number);
    virtual void init(ZRV_PRM_Creator* creator);
    virtual void pushTransformToAgents();
    virtual void takeTransformFromAgent(int kind);
    // The creator is made inside the current object; null when an agent
    // refuses to store its state.
    virtual ZRV_PRM_Creator* createCreator();
    virtual void updatePhysics(float step);
    virtual bool createPickGeoms(ZRV_Agent* pick_agent);
    virtual int getType() const { return GAMEOBJECT; }

    // Pose. Setting the Euler rotation enters Euler mode, setting the
    // quaternion leaves it; the other value is kept but ignored.
    void setTranslation(const vector3& translation);
    const vector3& getPosition() const { return m_v_translation; }
    void setRotation(const vector3& rotation);
    const vector3& getRotation() const { return m_v_rotation; }
    void setQuaternionRotation(const quaternion& rotation);
    const quaternion& getQuaternionRotation() const { return m_q_rotation; }
    bool isQuaternionRotation() const { return !m_b_euler; }
    void setScale(const vector3& scale);
    const vector3& getScale() const { return m_v_scale; }
    const matrix44& getTransformation() const;
    // The matrix is kept as given until the next setter; the scale stays.
    void setTransformation(const matrix44& matrix);

    ZRV_PRM_Prototype* getPrototype() const;
    ZRV_PRM_Prototype* getRootPrototype() const;
    ZRV_LevelBase* getLevel() const;
    void setTimeScale(double time_scale) { m_d_time_scale = time_scale; }
    double getTimeScale() const { return m_d_time_scale; }

    // Registers an agent of a kind, or removes it with null.
    void setAgent(int kind, ZRV_Agent* agent);
    ZRV_Agent* getAgent(int kind) const;
    bool hasAgent(int kind) const { return getAgent(kind) != nullptr; }
    int getAgentsNumber() const { return m_arr_agents.Size(); }
    // Index of a kind's agent in registration order, -1 without one.
    int getAgentIndex(int kind) const;
    void setVisualAgent(ZRV_Agent* agent) { setAgent(VISUAL, agent); }
    void setPhysicalAgent(ZRV_Agent* agent) { setAgent(PHYSICAL, agent); }
    void setSoundAgent(ZRV_Agent* agent) { setAgent(SOUND, agent); }
    void setScriptAgent(ZRV_Agent* agent) { setAgent(SCRIPT, agent); }
    void setPickAgent(ZRV_Agent* agent) { setAgent(PICK, agent); }
    ZRV_Agent* getVisualAgent() const { return getAgent(VISUAL); }
    ZRV_Agent* getPhysicalAgent() const { return getAgent(PHYSICAL); }
    ZRV_Agent* getSoundAgent() const { return getAgent(SOUND); }
    ZRV_Agent* getAIAgent() const { return getAgent(AI); }
    ZRV_Agent* getRoleAgent() const { return getAgent(ROLE); }
    ZRV_Agent* getScriptAgent() const { return getAgent(SCRIPT); }
    ZRV_Agent* getPickAgent() const { return getAgent(PICK); }
    bool isVisual() const { return hasAgent(VISUAL); }
    bool isPhysical() const { return hasAgent(PHYSICAL); }
    bool isSound() const { return hasAgent(SOUND); }
    bool isAI() const { return hasAgent(AI); }
    bool isRole() const { return hasAgent(ROLE); }
    bool isScript() const { return hasAgent(SCRIPT); }
    bool isPick() const { return hasAgent(PICK); }
    // Component slot of an agent kind below PICK.
    static int getComponentOfAgent(int agent);

    bool isLocked() const { return m_u_flags & F_LOCKED; }
    void lock() { m_u_flags |= F_LOCKED; }
    void unlock() { m_u_flags &= uint8_t(~F_LOCKED); }
    bool needsPoseCheck() const { return m_u_flags & F_POSE_CHECK; }
    bool isAuxiliary() const { return m_u_flags & F_AUXILIARY; }
    void setAuxiliary(bool auxiliary);
    bool isLevelUpdated() const { return m_u_flags & F_LEVEL_UPDATE; }
    // Puts the object on its level's update list, once.
    void enableLevelUpdate();

    // Writes the pose into a creator, only the values that differ from the defaults.
    void storeTransform(ZRV_PRM_Creator* creator) const;

protected:
    ~ZRV_GO_GameObject() override;

    enum FLAG : uint8_t
    {
        F_LOCKED = 1,
        F_POSE_CHECK = 4,
        F_AUXILIARY = 8,
        F_LEVEL_UPDATE = 16,
    };
    // For constructors of subclasses: pose check and level update.
    void setFlags(uint8_t flags) { m_u_flags |= flags; }
    // Once-per-frame guard of an update: false when this frame was handled.
    bool enterFrame(int frame_number);

private:
    void setPrototype(ZRV_PRM_Prototype* prototype);
    ZRV_PRM_Creator* newCreator() const;
    void createRemovedComponent(int kind) const;

    // what a frame's pose hand-off from an agent touches, side by side
    vector3 m_v_translation;
    quaternion m_q_rotation;
    mutable bool m_b_dirty = false;
    bool m_b_euler = false;
    int8_t m_agent_index[NUMBER_AGENTS];
    nArray<nRef<ZRV_Agent>> m_arr_agents;

    vector3 m_v_rotation;
    vector3 m_v_scale;
    mutable matrix44 m_m_matrix;
    nRef<ZRV_PRM_Prototype> m_ref_prototype;
    nRef<ZRV_LevelBase> m_ref_level;
    double m_d_time_scale = 1.0;
    uint8_t m_u_flags = 0;
    int m_i_last_frame = -1;
};

bool zrvgogameobject_init(nClass* cl, nKernelServer* ks);

#endif
