#ifndef ZRV_GO_ACTOR_H
#define ZRV_GO_ACTOR_H
// An animated character: its own copy of its block's mixer and editor,
// walking and turning by speeds that its controller sets, carrying objects
// at joints of its skeleton, dying into a corpse or death objects, and an
// optional health bar above it.
#include "ZRV_GO_GameObject.h"
#include "ZRV_GO_ActorHolder.h"
#include "ZRV_DT_String.h"
#include "kernel/nref.h"
#include <functional>

class nAnimEditor;
class nAnimMixer;
class nIKSkeleton;
class RPG_Agent;
class ZRV_AI_Brain;
class ZRV_GUN_Gun;
class ZRV_Level;
class ZRV_PRM_Actor;
class ZRV_PHY_Agent;
class ZRV_VIS_Agent;

class ZRV_GO_Actor : public ZRV_GO_GameObject
{
public:
    // Track numbers of an actor's editor.
    enum TRACK
    {
        T_IDLE = 0,
        T_WALK = 1,
        T_TURN_LEFT = 2,
        T_TURN_RIGHT = 3,
        T_ATTACK = 4,
        T_HIT = 5,
        T_DEATH = 6,
        T_DEATH2 = 7,
        T_TALK = 8,
    };
    // Codes of the animation events the actor answers.
    enum EVENT
    {
        E_USE = 0,
        E_START_USING = 1,
        E_STOP_USING = 2,
        E_PLAY_SOUND = 3,
        E_STOP_SOUND = 4,
        E_PICK = 5,
        E_DROP = 6,
        E_SCRIPT = 7,
    };

    ZRV_GO_Actor();

    void update(double time, double frame_time, int frame_number) override;
    void init(ZRV_PRM_Creator* creator) override;
    void pushTransformToAgents() override;
    void takeTransformFromAgent(int kind) override;
    ZRV_PRM_Creator* createCreator() override;
    int getType() const override { return ACTOR; }

    // Character operations.
    virtual void hit(ZRV_GO_GameObject* attacker);
    virtual void die();
    virtual void setTalking(bool talking);
    virtual void resetHolders();
    // The brain's current enemy; null without a brain.
    virtual ZRV_GO_GameObject* getTarget(ZRV_GUN_Gun* gun);

    // Stores the brain the AI space made and binds it to this actor.
    void setBrain(ZRV_AI_Brain* brain);
    ZRV_AI_Brain* getBrain() const;

    // Refresh the walk, turn and attack tracks from the speeds.
    void walk();
    void turn();
    void attack();
    bool isAttacking() const { return isTrackPlaying(T_ATTACK); }
    void playAnimation(const char* name);
    void onAnimEvent(int ignored, int code, const char* text);

    void setWalkSpeed(float speed) { m_f_walk_speed = speed; }
    float getWalkSpeed() const { return m_f_walk_speed; }
    bool isWalking() const { return m_f_walk_speed > 0.0f; }
    void setWalkDirection(const vector3& direction) { m_v_walk_direction = direction; }
    const vector3& getWalkDirection() const { return m_v_walk_direction; }
    void setTurnSpeed(float speed) { m_f_turn_speed = speed; }
    float getTurnSpeed() const { return m_f_turn_speed; }
    bool isTurning() const { return m_f_turn_speed > 0.0f; }
    void setTurnDirection(const vector3& direction) { m_v_turn_direction = direction; }
    const vector3& getTurnDirection() const { return m_v_turn_direction; }
    bool isAlive() const { return m_u_actor_flags & A_ALIVE; }

    nAnimMixer* getAnimMixer() const;
    nAnimEditor* getAnimEditor() const;
    nIKSkeleton* getIKSkeleton() const;
    ZRV_PRM_Actor* getActorParams() const;

    // Movement.
    void updateMovement(float dt);
    void wrapHeading();
    bool isFalling() const;
    bool isTouchingActor() const;

    // Holders.
    int getHoldersNumber() const { return m_arr_holders.Size(); }
    ZRV_GO_ActorHolder& getHolder(int index);
    ZRV_GO_ActorHolder* findHolder(const ZRV_DT_String& name);
    // The holder of that name when it holds a gun object or a built-in gun.
    ZRV_GO_ActorHolder* findGunHolder(const ZRV_DT_String& name);
    // The nearest loose gun within reach, or null.
    ZRV_GO_GameObject* findPickTarget();
    void setHeldObject(ZRV_GO_ActorHolder& holder, ZRV_GO_GameObject* object);
    void holdObject(ZRV_GO_ActorHolder& holder, ZRV_GO_GameObject* object);
    void pickGameObject(const ZRV_DT_String& holder_name, const ZRV_DT_String& object_name);
    void dropGameObject(const ZRV_DT_String& holder_name);
    void dropHeldObject(ZRV_GO_ActorHolder& holder);
    void setDirtyHolders(bool dirty);
    matrix44 getHolderMatrix(const ZRV_GO_ActorHolder& holder) const;
    void updateHolders(double time, double frame_time, int frame_number);
    void updateHeldObjects();
    void layDown(ZRV_GO_GameObject* object);

    // Death and the health bar.
    void updateDeath(float dt);
    // Lays the actor's loot from the level's enemy pool around it.
    void dropItems();
    // Loot lands this far away: the radius of an AI obstacle or agent, else 1.
    float getDropDistance() const;
    void showHealthBar(bool show);
    void updateHealthBar();
    // The texture frame of frames that shows health out of max_health.
    static int getHealthBarFrame(int health, int max_health, int frames);

protected:
    ~ZRV_GO_Actor() override;

    enum ACTOR_FLAG : uint8_t
    {
        A_ALIVE = 1,
        A_HOLDERS_DIRTY = 2,
        A_DEATH_ANIMATED = 4,
        A_HEALTHBAR_SHOWN = 8,
        A_HEALTH_CHANGED = 16,
        A_MODEL_SCALED = 32,
        A_SKIP_TRACK_STATES = 64,
        A_STANDING = 128,
    };
    void setActorFlag(uint8_t flag, bool on);
    bool testActorFlag(uint8_t flag) const { return (m_u_actor_flags & flag) != 0; }
    ZRV_Level* level() const;
    ZRV_VIS_Agent* visualAgent() const;
    ZRV_PHY_Agent* physicalAgent() const;
    // Editors without a track of that number do nothing for it.
    void playTrack(int track);
    void stopTrack(int track);
    bool isTrackPlaying(int track) const;
    // The creator's own actor block when it wrote one, else the prototype's.
    ZRV_PRM_Actor* workingParams(ZRV_PRM_Creator* creator) const;
    // The stored track states; with step, the editor then advances 0.01 s.
    void restoreTrackStates(ZRV_PRM_Actor* params, bool step);

private:
    void cloneAnimation(ZRV_PRM_Actor* params);
    void setTimeScales(ZRV_PRM_Actor* params);
    void createHolders(ZRV_PRM_Actor* params, ZRV_PRM_Creator* creator);
    void createBuiltInGun(ZRV_GO_ActorHolder& holder, ZRV_PRM_Creator* creator);
    // The holder's gun fires once at the actor's target.
    void fireHolderGun(ZRV_GO_ActorHolder& holder);
    void useHolderGuns(double time, double frame_time, int frame_number);
    void pickInto(const char* holder_name);
    void checkModelScale();
    void createHealthBar();
    bool needsAnimation() const;
    bool holdersChanged() const;
    bool anyTrackPlaying() const;
    void storeActorState(ZRV_PRM_Creator* creator) const;
    void writeHolders(ZRV_PRM_Actor* block) const;
    void writeTrackStates(ZRV_PRM_Actor* block) const;
    void runScriptCommand(const char* name) const;
    void playSound(const char* name, bool play) const;
    typedef std::function<void(ZRV_GO_GameObject* object, ZRV_VIS_Agent* visual, bool visible)> HeldObjectStep;
    void placeHeldObjects(const HeldObjectStep& handle);
    void reAim(ZRV_PHY_Agent* agent, float speed, float capped, float dt) const;
    void pullDown(ZRV_PHY_Agent* agent, float dt);
    void createDeathObjects();
    void updateHealthBarFrame(ZRV_VIS_Agent* visual);
    void fadeOut(float dt);

    nRef<nAnimMixer> m_ref_anim_mixer;
    nRef<nAnimEditor> m_ref_anim_editor;
    nRef<ZRV_AI_Brain> m_ref_brain;
    nRef<ZRV_PRM_Actor> m_ref_actor_params;
    nRef<ZRV_GO_GameObject> m_ref_healthbar;
    float m_f_walk_speed = 0.0f;
    float m_f_turn_speed = 0.0f;
    vector3 m_v_walk_direction;
    vector3 m_v_turn_direction;
    nArray<ZRV_GO_ActorHolder> m_arr_holders;
    nRef<nIKSkeleton> m_ref_ik_skeleton;
    nArray<RPG_Agent*> m_arr_pick_scratch;
    double m_d_death_timer = 0.0;
    int m_i_airborne = 0;
    uint8_t m_u_actor_flags = A_ALIVE | A_HOLDERS_DIRTY | A_HEALTH_CHANGED | A_STANDING;
};

bool zrvgoactor_init(nClass* cl, nKernelServer* ks);

#endif
