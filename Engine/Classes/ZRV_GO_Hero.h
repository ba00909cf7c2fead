#ifndef ZRV_GO_HERO_H
#define ZRV_GO_HERO_H
// The player's character: an actor that walks by the player's keys relative
// to the aim point its camera gives it, faces that point, and reports what
// it is busy with to the user interface.
#include "ZRV_GO_Actor.h"
#include "ZRV_POW_ZorvanPower.h"
#include <array>
#include <memory>

class nAnimTrack;
class ZRV_GO_Camera;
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
        H_WORK = 27,
        H_WORK_END = 28,
        H_WORKDOWN = 30,
        H_WORKDOWN_END = 31,
        H_HIT = 33,
        H_DEATH = 34,
        H_TALK = 36,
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

    ZRV_GO_Hero() = default;

    void update(double time, double frame_time, int frame_number) override;
    void init(ZRV_PRM_Creator* creator) override;
    int getType() const override { return HERO; }
    bool SaveCmds(nPersistServer*) override { return true; }

    void hit(ZRV_GO_GameObject* attacker) override;
    void die() override;
    void setTalking(bool talking) override;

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

    // Input.
    void handleInput(float dt);
    void handleMovementInput();
    void updateSpecialAction();
    int getMovementFlags() const { return m_i_movement_flags; }

    // The "act" interaction: talk to a character, open a merchant's shop,
    // use the use points at hand.
    void handleDialogInput();
    // Plays the character's dialogue with the hero as "Zorvan"; false when it does not start.
    bool startDialog(ZRV_GO_GameObject* character, const ZRV_DT_String& dialog);

    // Movement and facing.
    void applyMovementFlags(int flags);
    void selectMovementTrack(int flags);
    void stopMovement();
    void selectTurnTrack();
    void updateFacing(float dt);
    void turnTowards(const vector3& forward, const vector3& wanted, float dt);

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
    ~ZRV_GO_Hero() override = default;

private:
    bool isVisibleNow() const;
    int movementTrack(int flags) const;
    void stopTracks(int first, int last);

    int m_i_movement_flags = 0;
    nRef<ZRV_GO_GameObject> m_ref_target;
    vector3 m_v_aim_point;
    nRef<ZRV_GO_Camera> m_ref_camera;
    int m_i_special_action = S_NONE;
    nAnimTrack* m_ptr_special_track = nullptr;
    PowerArray m_arr_powers = createPowers(this);
    int m_i_selected_power = ZRV_POW_ZorvanPower::NONE;
    bool m_b_power_key = false;
    nArray<RPG_Agent*> m_arr_act_scratch;
};

bool zrvgohero_init(nClass* cl, nKernelServer* ks);

#endif
