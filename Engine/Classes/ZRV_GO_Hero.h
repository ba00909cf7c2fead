#ifndef ZRV_GO_HERO_H
#define ZRV_GO_HERO_H
// The player's character: an actor that walks by the player's keys relative
// to the aim point its camera gives it, faces that point, and reports what
// it is busy with to the user interface.
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_ModelContext.h"
#include "ZRV_ZorvanHand.h"
#include "ZRV_POW_ZorvanPower.h"
#include <array>
#include <memory>

class nAnimTrack;
class ZRV_GO_Camera;
class ZRV_GO_Trigger;
class RPG_Agent;
class RPG_Zorvan;

class ZRV_GO_Hero : public ZRV_GO_Actor
{
public:
    // Track numbers of the hero's editor.
    enum HERO_TRACK
    {
        H_IDLE = 0,
        H_WALK = 1,
        H_RUN = 9,
        H_TURN_LEFT = 17,
        H_TURN_RIGHT = 18,
        H_PICK = 23,
        H_WORK = 27,
        H_WORK_END = 28,
        H_WORKDOWN = 30,
        H_WORKDOWN_END = 31,
        H_HIT = 33,
        H_DEATH = 34,
        H_TALK = 36,
        H_IK = 37,
    };
    // Bits of the movement flags.
    enum MOVEMENT
    {
        M_WALK_MODE = 1,
        M_FORWARD = 2,
        M_BACK = 4,
        M_LEFT = 8,
        M_RIGHT = 16,
    };
    // What the hero is busy with; while not none it reads no input.
    enum SPECIAL_ACTION
    {
        S_NONE = 0,
        S_SINGLEANIM = 1,
        S_WORK = 2,
        S_WORKDOWN = 3,
        S_TALKING = 4,
        S_SHOPPING = 5,
        S_STOPTIME = 6,
    };

    ZRV_GO_Hero();

    void update(double time, double frame_time, int frame_number) override;
    void init(ZRV_PRM_Creator* creator) override;
    int getType() const override { return HERO; }
    bool SaveCmds(nPersistServer*) override { return true; }

    void hit(ZRV_GO_GameObject* attacker) override;
    void die() override;
    void setTalking(bool talking) override;
    void resetHolders() override;
    // The living enemy nearest to the aim direction, searched at most every 0.2 s.
    ZRV_GO_GameObject* getTarget(ZRV_GUN_Gun* gun) override;

    // The aim point is in world space; the object may be null.
    void setTarget(ZRV_GO_GameObject* object, const vector3& point);
    ZRV_GO_GameObject* getTargetObject() const { return m_ref_target.get_unsafe(); }
    const vector3& getAimPoint() const { return m_v_aim_point; }
    void setCamera(ZRV_GO_Camera* camera);
    ZRV_GO_Camera* getCamera() const;

    int getSpecialAction() const { return m_i_special_action; }
    void setSpecialAction(int action, nAnimTrack* track);
    static const char* specialActionName(int action);
    void work(bool on);
    void workDown(bool on);

    // Input, in the order handleInput runs it.
    void handleInput(float dt);
    void handleMovementInput();
    void handleHandSelection();
    void handleActionInput(float dt);
    void updateSpecialAction();
    int getMovementFlags() const { return m_i_movement_flags; }

    // The "act" interaction: talk to a character, open a merchant's shop,
    // use the use points at hand.
    void handleDialogInput();
    // Plays the character's dialogue with the hero as "Zorvan"; false when it does not start.
    bool startDialog(ZRV_GO_GameObject* character, const ZRV_DT_String& dialog);
    // Some hand picks, drops or reloads.
    bool isAnyHandBusy() const;

    // Movement and facing.
    void applyMovementFlags(int flags);
    void selectMovementTrack(int flags);
    void stopMovement();
    void selectTurnTrack();
    void updateFacing(float dt);
    void turnTowards(const vector3& forward, const vector3& wanted, float dt);

    // Hands.
    ZRV_ZorvanHand& getHand(int index);
    // The only active hand; -1 when none or several are.
    int getActiveHand() const;
    void deactivateAllHands();
    // Bit i set when hand i is active (or blocked).
    int getHandMask(bool blocked) const;
    const vector3& getLocalAimPoint() const { return m_v_local_aim_point; }
    const matrix44& getInverseWorldMatrix() const { return m_m_inverse_world; }
    float getSweepPeriod() const { return m_f_sweep_period; }
    float getFarRange() const { return 20.0f; }
    float getNearRange() const { return 10.0f; }

    // The per-hand timelines, the pose skeleton and the hands' bone masks.
    void createHandTimelines(ZRV_PRM_Creator* creator);
    static void createMemoryTimeline(nAnimMixer* mixer, const char* source, const char* base, const char* hand);
    void setupIK(ZRV_PRM_Creator* creator);
    void enableAllHandBones();
    void enableHandBones(int hand, bool aiming);
    nIKSkeleton* getIKSkeletonPre() const;

    // Surroundings on timers.
    void updateTimers(float dt);
    void scanNeighbours();
    void checkPickups();
    void checkTriggers();
    void renderPickupMarkers();
    void runPlants();
    int getPickupMarkersNumber() const { return int(m_arr_markers.size()); }
    ZRV_GO_GameObject* getPickupMarker(int i) const { return m_arr_markers[size_t(i)]->object.get_unsafe(); }
    void setTargetTimer(double seconds) { m_d_target_timer = seconds; }

    // The role-playing record and what the scripts set on it; null, 0 and
    // nothing without a role agent.
    RPG_Zorvan* getRpgRecord() const;
    bool hasItem(const ZRV_DT_String& item) const;
    void removeItem(const ZRV_DT_String& item);
    void setHealth(int health);
    int getHealth() const;
    void setAmmo(const ZRV_DT_String& gun_type, int count);
    int getAmmo(const ZRV_DT_String& gun_type) const;
    void setPowerLevel(const ZRV_DT_String& power, int level);
    int getPowerLevel(const ZRV_DT_String& power) const;
    void setAttackBonusLevel(int level);
    int getAttackBonusLevel() const;
    void setEnergyLevel(int level);
    int getEnergyLevel() const;
    void setCapsules(int count);
    int getCapsules() const;
    void setGadgets(const ZRV_DT_String& gadget_class, int count);
    int getGadgets(const ZRV_DT_String& gadget_class) const;

    // Powers: the nine power objects in index order, the selected one (NONE
    // when none) and the power key.
    typedef std::array<std::unique_ptr<ZRV_POW_ZorvanPower>, ZRV_POW_ZorvanPower::NUMBER> PowerArray;
    static PowerArray createPowers(ZRV_GO_Hero* hero);
    // Inits the powers with the hero's creator and selects the power that
    // its role block names (or the first owned one).
    void initPowers(ZRV_PRM_Creator* creator);
    void updatePowers(float dt);
    void stopPowers();
    void linkPowerRecords(RPG_Zorvan* record);
    void handlePowerInput();
    ZRV_POW_ZorvanPower* getPower(int index) const;
    int getSelectedPower() const { return m_i_selected_power; }
    void setSelectedPower(int index) { m_i_selected_power = index; }
    bool isPowerKeyHeld() const { return m_b_power_key; }
    // The record's level of a power; -1 when it is not owned.
    int powerLevel(int index) const;

protected:
    ~ZRV_GO_Hero() override;

private:
    struct PickupMarker
    {
        nRef<ZRV_GO_GameObject> object;
        ZRV_GO_ModelContext model;
    };

    bool isVisibleNow() const;
    void bindHandHolders();
    void applyRoleParams(ZRV_PRM_Creator* creator);
    void updateLocalAim();
    void updateHands(float dt);
    bool allActiveHandsAiming() const;
    bool worstAimingHand(vector3& forward, vector3& wanted) const;
    void addPickupMarker(ZRV_GO_GameObject* object);
    bool isNearby(const RPG_Agent* agent, float radius) const;
    int movementTrack(int flags) const;
    void stopTracks(int first, int last);

    int m_i_movement_flags = 0;
    nRef<ZRV_GO_GameObject> m_ref_target;
    vector3 m_v_aim_point;
    nRef<ZRV_GO_Camera> m_ref_camera;
    int m_i_special_action = S_NONE;
    nAnimTrack* m_ptr_special_track = nullptr;
    ZRV_ZorvanHand m_hands[ZRV_ZorvanHand::HANDS];
    float m_f_sweep_period = 4.0f;
    matrix44 m_m_inverse_world;
    vector3 m_v_local_aim_point;
    nRef<nIKSkeleton> m_ref_ik_skeleton_pre;
    nArray<RPG_Agent*> m_arr_neighbours;
    nArray<nRef<ZRV_GO_Trigger>> m_arr_active_triggers;
    nArray<nRef<ZRV_GO_GameObject>> m_arr_plants;
    std::vector<std::unique_ptr<PickupMarker>> m_arr_markers;
    double m_d_scan_timer = 0.2;
    double m_d_pickup_timer = 0.2;
    double m_d_trigger_timer = 1.0;
    double m_d_target_timer = 0.2;
    nRef<ZRV_GO_GameObject> m_ref_auto_target;
    // The clock of this frame, for the markers the scans draw.
    double m_d_time = 0.0;
    int m_i_frame = 0;
    PowerArray m_arr_powers = createPowers(this);
    int m_i_selected_power = ZRV_POW_ZorvanPower::NONE;
    bool m_b_power_key = false;
    nArray<RPG_Agent*> m_arr_act_scratch;
};

bool zrvgohero_init(nClass* cl, nKernelServer* ks);

#endif
