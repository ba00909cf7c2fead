// The hand's set-up, its frame, firing, reloading, picking, dropping and
// activation.
#include "ZRV_ZorvanHand.h"
#include "ZRV_GO_Gun.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_GUN_Gun.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_SND_Agent.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nposeanimtimeline.h"
#include "ik/nikskeleton.h"
#include "kernel/nkernelserver.h"
#include "rpgcore/RPG_Gun.h"
#include "rpgcore/RPG_Zorvan.h"

const char* const ZRV_ZorvanHand::NAMES[HANDS] = {"lu", "ru", "lb", "rb"};
const float ZRV_ZorvanHand::DECISION_PERIOD = 0.2f;

ZRV_ZorvanHand::ZRV_ZorvanHand()
{
    // The cursor points back at this very object, so a hand that was copied or moved would leave
    // it pointing at the old one.
    m_graph_cursor.hand = this;
}

void ZRV_ZorvanHand::setFlag(uint8_t flag, bool on)
{
    m_u_flags = on ? uint8_t(m_u_flags | flag) : uint8_t(m_u_flags & ~flag);
}

// ---- set-up ----

void ZRV_ZorvanHand::init(ZRV_GO_Hero* hero, int index, ZRV_PRM_Creator* creator)
{
    // The order of the steps matters: the tensor gives the chain, the chain gives the bone
    // indices, and the rest pose and the track masks are built from those indices.
    n_assert2(hero, "ptr_hero");
    m_ptr_hero = hero;
    m_i_index = index;
    auto* params = static_cast<ZRV_PRM_Actor*>(creator->getInstancePrototype()->getActorParams());
    m_i_tensor = params ? params->getTensor(ZRV_DT_String(getName())) : -1;
    // Refuses 0 as well as negative numbers, so an actor without parameters, which yields -1,
    // stops here too.
    n_assert2(m_i_tensor > 0, "Invalid hand tensor!");
    nIKSkeleton* skeleton = hero->getIKSkeleton();
    n_assert2(skeleton, "ptr_ik_skeleton");
    setupChain(skeleton, m_ptr_chain_root);
    setupAimFrame();
    setupSweep();
    collectBoneIndices(skeleton);
    m_ref_anim_editor = hero->getAnimEditor()->findEditor(getName());
    n_assert2(m_ref_anim_editor.isvalid(), "m_ref_anim_editor.isvalid()");
    nCharSkeleton& joints = hero->getAnimMixer()->GetCharSkeleton();
    // The rest pose follows the order of m_arr_bone_indices, so one position in both arrays means
    // the same joint.
    for (int joint : m_arr_bone_indices) {
        const nCharJoint& j = joints.GetJointAt(joint);
        m_arr_rest_pose.Append({j.GetTranslate(), j.GetRotate(), j.GetScale()});
    }
    maskOwnTracks();
    // The same tensor is looked up in the hero's second skeleton, the one whose name the pose
    // timeline is given below.
    setupChain(hero->getIKSkeletonPre(), m_ptr_pose_chain_root);
    m_q_last_root_rotation = m_ptr_chain_root->getGlobalRotation();
    // The pose track is optional: a missing track, one without a timeline or one of another
    // timeline class is passed over.
    if (nAnimTrack* pose = ownTrack(T_IK_POSE); pose && pose->hasTimeline() && pose->getTimeline()->IsA("nposeanimtimeline"))
        static_cast<nPoseAnimTimeline*>(pose->getTimeline())->SetIKSkeleton(hero->getIKSkeletonPre()->GetFullName().Get());
    decisionGraph();
}

// The bone ending at the tensor, then up while the parent bone is enabled.
void ZRV_ZorvanHand::setupChain(nIKSkeleton* skeleton, nIKBone*& root) const
{
    // The climb ends at the first bone without an enabled parent, so which bones are enabled in
    // the skeleton decides how long the hand's chain is.
    root = skeleton->getBone(m_i_tensor);
    n_assert2(root, "the tensor ends a bone");
    while (nIKBone* parent = root->getEnabledParent())
        root = parent;
}

// The end joint of the chain root and every joint below it, depth first.
void ZRV_ZorvanHand::collectBoneIndices(nIKSkeleton* skeleton)
{
    // The search has no upper bound and ends only if the chain root belongs to this same skeleton.
    int top = 0;
    while (skeleton->getJoint(top) != m_ptr_chain_root->getEndJoint())
        top++;
    nArray<const nIKJointExt*> stack;
    stack.Append(skeleton->getJointExt(top));
    while (stack.Size() > 0) {
        const nIKJointExt* record = stack.Back();
        stack.Erase(stack.Size() - 1);
        m_arr_bone_indices.Append(record->getJointIndex());
        const std::vector<nIKJointExt*>& children = record->getChildren();
        // Pushed in reverse so that the first child is popped first: for children a and b, b goes
        // on the stack before a, and everything below a is listed before b.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.Append(*child);
    }
}

// The own editor's tracks move only this hand's bones.
void ZRV_ZorvanHand::maskOwnTracks()
{
    nAnimEditor* editor = m_ref_anim_editor.get();
    for (int i = 0; i < editor->getTrackNumber(); i++) {
        nAnimTrack* track = editor->getTrack(i);
        if (!track->hasTimeline())
            continue;
        nAnimTimeline* timeline = track->getTimeline();
        // Clearing all bones first makes the result independent of what the timeline had enabled
        // before.
        for (int bone = 0; bone < timeline->GetNumBones(); bone++)
            timeline->SetBoneEnabled(bone, false);
        for (int bone : m_arr_bone_indices)
            timeline->SetBoneEnabled(bone, true);
    }
}

nAnimTrack* ZRV_ZorvanHand::ownTrack(int track) const
{
    nAnimEditor* editor = m_ref_anim_editor.get_unsafe();
    // Gives null without an editor or for a number past its last track, which lets callers treat
    // each track as optional.
    return editor && track < editor->getTrackNumber() ? editor->getTrack(track) : nullptr;
}

void ZRV_ZorvanHand::playOwnTrack(int track) const
{
    if (nAnimTrack* t = ownTrack(track))
        t->play();
}

// ---- what the hand holds ----

ZRV_GO_ActorHolder* ZRV_ZorvanHand::getHolder() const
{
    // A negative holder index means that the hand has no holder, and getHeldObject and getGun then
    // answer null as well.
    return m_ptr_hero && m_i_holder >= 0 ? &m_ptr_hero->getHolder(m_i_holder) : nullptr;
}

ZRV_GO_GameObject* ZRV_ZorvanHand::getHeldObject() const
{
    ZRV_GO_ActorHolder* holder = getHolder();
    return holder ? holder->object.get_unsafe() : nullptr;
}

ZRV_GO_Gun* ZRV_ZorvanHand::getGun() const
{
    ZRV_GO_GameObject* object = getHeldObject();
    return object && object->getType() == ZRV_GO_GameObject::GUN ? static_cast<ZRV_GO_Gun*>(object) : nullptr;
}

ZRV_GO_Gun* ZRV_ZorvanHand::getShootingGun() const
{
    ZRV_GO_Gun* gun = getGun();
    // A gun of the CLOSE kind is struck with, not shot, so aiming, reloading and the ammunition
    // checks treat a hand holding one as having no gun.
    return gun && gun->getBehaviour()->getKind() != ZRV_GUN_Gun::CLOSE ? gun : nullptr;
}

// The role-playing gun of a gun object, null without a role agent.
static RPG_Gun* roleGun(ZRV_GO_Gun* gun)
{
    // A null gun gives null too, so the result of getShootingGun can be passed in untested.
    auto* agent = gun ? static_cast<ZRV_RPG_Agent*>(gun->getRoleAgent()) : nullptr;
    if (!agent)
        return nullptr;
    RPG_Agent* rpg = agent->getAgent();
    n_assert2(rpg->getType() == RPG_Agent::GUN, "ptr_rpg_gun->getType()==RPG_Agent::GUN");
    return static_cast<RPG_Gun*>(rpg);
}

// ---- the frame ----

void ZRV_ZorvanHand::update(float dt)
{
    // A disabled hand skips reloading, targets and decisions, yet the aim step at the end still
    // runs until m_i_aiming is AIM_OFF.
    if (isEnabled()) {
        // Stands before the busy test, so a reload that starts here is already handled as a busy
        // action in this frame. While the gun stays empty this is asked every frame, and reload
        // itself turns down a busy hand.
        if (RPG_Gun* ammo = roleGun(getShootingGun()); ammo && ammo->getAmmo() < 1)
            reload();
        if (isBusy()) {
            updateBusy();
        } else if (isActive()) {
            // The hero's target comes first. The gun's beam is asked only when that left no valid
            // target, which is also the case when the hero's target is not an actor.
            setTarget(m_ptr_hero->getTargetObject());
            if (!m_ref_target.isvalid())
                if (ZRV_GO_Gun* gun = getShootingGun())
                    setTarget(gun->getBeamTarget());
        } else {
            // An inactive hand follows its own decision instead of the hero's target, so decide
            // has to run before the switch reads the result.
            decide(dt);
            switch (m_i_decision) {
                case D_SWEEP:
                case D_AIM:
                case D_SHOOT: setTarget(getShootTarget()); break;
                case D_STRIKE: setTarget(getStrikeTarget()); break;
                default: setTarget(nullptr); break;
            }
        }
    }
    if (m_i_aiming == AIM_OFF)
        return;
    switch (m_i_aim_mode) {
        case AT_HERO_POINT: aimAt(m_ptr_hero->getLocalAimPoint(), dt); break;
        case SWEEPING: sweepStep(dt); break;
        default: targetStep(dt); break;
    }
}

// ---- targets ----

ZRV_GO_Actor* ZRV_ZorvanHand::getTarget() const
{
    return m_ref_target.get_unsafe();
}

void ZRV_ZorvanHand::setTarget(ZRV_GO_GameObject* object)
{
    // Only an actor becomes the target; null and every other type fall through to the clearing
    // below, which also hides the old health bar.
    if (object && object->getType() == ZRV_GO_GameObject::ACTOR) {
        auto* actor = static_cast<ZRV_GO_Actor*>(object);
        // The old bar is hidden only when the target changes, since update may set the same actor
        // frame after frame.
        if (m_ref_target.isvalid() && m_ref_target.get() != actor)
            m_ref_target->showHealthBar(false);
        m_ref_target = actor;
        actor->showHealthBar(true);
        return;
    }
    if (m_ref_target.isvalid())
        m_ref_target->showHealthBar(false);
    m_ref_target.invalidate();
}

static void setReference(nRef<ZRV_GO_GameObject>& ref, ZRV_GO_GameObject* object)
{
    if (object)
        ref = object;
    else
        ref.invalidate();
}

void ZRV_ZorvanHand::setShootTarget(ZRV_GO_GameObject* object) { setReference(m_ref_shoot_target, object); }
void ZRV_ZorvanHand::setAimTarget(ZRV_GO_GameObject* object) { setReference(m_ref_aim_target, object); }
void ZRV_ZorvanHand::setStrikeTarget(ZRV_GO_GameObject* object) { setReference(m_ref_strike_target, object); }

// ---- firing ----

void ZRV_ZorvanHand::fire()
{
    ZRV_GO_GameObject* held = getHeldObject();
    // Only an empty hand punches; one that holds something other than a gun does nothing.
    if (!held) {
        playPunch();
        return;
    }
    ZRV_GO_Gun* gun = getGun();
    if (!gun)
        return;
    if (gun->getBehaviour()->getKind() == ZRV_GUN_Gun::CLOSE)
        playStrike();
    else
        shoot();
}

void ZRV_ZorvanHand::playPunch()
{
    // A punch that is still playing is not restarted, so repeated fire calls let it run to its
    // end.
    if (nAnimTrack* track = ownTrack(T_PUNCH); track && !track->isPlaying())
        track->play();
}

void ZRV_ZorvanHand::playStrike()
{
    if (nAnimTrack* track = ownTrack(T_STRIKE); track && !track->isPlaying())
        track->play();
}

// Only an arm that is fully in its aim shoots.
void ZRV_ZorvanHand::shoot()
{
    if (isBusy() || m_i_aiming != AIM_ON)
        return;
    ZRV_GO_Gun* gun = getShootingGun();
    if (!gun)
        return;
    ZRV_GO_GameObject* beam = gun->getBeamTarget();
    // The beam decides only when it rests on an actor; otherwise the hero chooses a target to suit
    // the gun's behaviour.
    ZRV_GO_GameObject* target = beam && beam->getType() == ZRV_GO_GameObject::ACTOR
                                    ? beam
                                    : m_ptr_hero->getTarget(gun->getBehaviour());
    RPG_Gun* ammo = roleGun(gun);
    // Without a role gun there is no ammunition to count, so the shot is neither limited nor
    // charged.
    if (!ammo) {
        gun->fire(target);
        return;
    }
    if (ammo->getAmmo() < 1)
        return;
    // A round is spent only when the gun reports a shot: from 5 rounds a successful shot leaves 4,
    // a refused one leaves 5.
    if (gun->fire(target)) {
        ammo->setAmmo(n_max(ammo->getAmmo() - 1, 0));
        setChanged(true);
    }
}

// ---- busy actions ----

// A reload takes two hands: the first free active one, else the first free one.
ZRV_ZorvanHand* ZRV_ZorvanHand::findReloadPartner()
{
    // If hand 0 asks while hand 1 is free but inactive and hand 2 is free and active, hand 1 is
    // kept first and then replaced by hand 2, which ends the search. The result is null when all
    // the other hands are busy.
    ZRV_ZorvanHand* partner = nullptr;
    for (int i = 0; i < HANDS; i++) {
        ZRV_ZorvanHand& other = m_ptr_hero->getHand(i);
        if (&other == this || other.isBusy())
            continue;
        if (!partner || (!partner->isActive() && other.isActive()))
            partner = &other;
        if (partner->isActive())
            break;
    }
    return partner;
}

static RPG_Zorvan* heroRecord(ZRV_GO_Hero* hero)
{
    auto* agent = static_cast<ZRV_RPG_Agent*>(hero->getRoleAgent());
    n_assert2(agent && agent->getAgent()->getType() == RPG_Agent::ZORVAN,
              "m_ptr_hero->isRole() && m_ptr_hero->getRoleAgent()->getAgent()->getType()==RPG_Agent::ZORVAN");
    return static_cast<RPG_Zorvan*>(agent->getAgent());
}

void ZRV_ZorvanHand::reload()
{
    ZRV_GO_Gun* gun = getShootingGun();
    // A busy hand is treated as having no role gun, so it returns below with the other refusals.
    // Every test comes before the first change, so a refused reload leaves both hands as they
    // were.
    RPG_Gun* ammo = isBusy() ? nullptr : roleGun(gun);
    if (!ammo || ammo->getAmmo() >= ammo->getMaxAmmo())
        return;
    if (heroRecord(m_ptr_hero)->getAmmo(ammo->getGunType()) < 1)
        return;
    ZRV_ZorvanHand* partner = findReloadPartner();
    if (!partner)
        return;
    setAiming(false);
    partner->setAiming(false);
    // Both hands become busy and play their own reload track, but only this one stores the track
    // and the partner below. That makes it the one hand that can finish the reload.
    for (ZRV_ZorvanHand* hand : {this, partner}) {
        hand->setFlag(F_BUSY, true);
        hand->m_i_busy_action = B_RELOAD;
        hand->playOwnTrack(T_RELOAD);
    }
    m_ptr_busy_track = ownTrack(T_RELOAD);
    m_ptr_reload_partner = partner;
    if (auto* sound = static_cast<ZRV_SND_Agent*>(gun->getSoundAgent())) {
        const int index = sound->getSoundIndexByName(ZRV_DT_String("reload"));
        if (index >= 0)
            sound->play(index);
    }
}

void ZRV_ZorvanHand::pick()
{
    if (getHeldObject() || isBusy())
        return;
    nAnimEditor* editor = m_ptr_hero->getAnimEditor();
    // The track comes from the hero's editor, not the hand's own, with one track per hand: hand 2
    // uses HERO_PICK_TRACK + 2.
    const int number = HERO_PICK_TRACK + m_i_index;
    nAnimTrack* track = number < editor->getTrackNumber() ? editor->getTrack(number) : nullptr;
    if (track)
        track->play();
    // The hand becomes busy even without a track; updateBusy then finds nothing playing and ends
    // the action at its next call.
    setFlag(F_BUSY, true);
    m_i_busy_action = B_PICK;
    m_ptr_busy_track = track;
    m_ptr_hero->stopMovement();
    m_ptr_hero->setSpecialAction(ZRV_GO_Hero::S_SINGLEANIM, track);
}

void ZRV_ZorvanHand::drop()
{
    if (!getHeldObject() || isBusy())
        return;
    // Starts only the animation and the busy state; the holder is not emptied here.
    setAiming(false);
    setFlag(F_BUSY, true);
    m_i_busy_action = B_DROP;
    playOwnTrack(T_DROP);
    m_ptr_busy_track = ownTrack(T_DROP);
}

void ZRV_ZorvanHand::aimShootingGun()
{
    setAiming(getShootingGun() != nullptr);
}

// A reload also ends when its track stops without fading out (or has no
// timeline), so the two hands are never kept busy for good.
void ZRV_ZorvanHand::updateBusy()
{
    const bool playing = m_ptr_busy_track && m_ptr_busy_track->isPlaying();
    if (m_i_busy_action != B_RELOAD) {
        if (playing)
            return;
        // The aim is chosen anew from what the hand holds now, because that may have changed
        // during the action.
        setAiming(isActive() && getShootingGun());
        m_ptr_busy_track = nullptr;
        setFlag(F_BUSY, false);
        return;
    }
    if (!m_ptr_reload_partner)
        return;  // the partner waits for the hand that started the reload
    // A track that is fading out counts as finished, so the ammunition is filled and both hands
    // are freed before the fade is over.
    if (playing && !m_ptr_busy_track->isFadingOut())
        return;
    finishReload();
}

void ZRV_ZorvanHand::finishReload()
{
    RPG_Zorvan* hero = heroRecord(m_ptr_hero);
    // If the gun is gone by now, no ammunition moves, but both hands are still released below.
    if (ZRV_GO_Gun* gun = getShootingGun()) {
        n_assert2(gun->isRole(), "ptr_go_gun->isRole()");
        RPG_Gun* ammo = roleGun(gun);
        const int type = ammo->getGunType();
        const int room = ammo->getMaxAmmo() - ammo->getAmmo();
        // Moves the smaller of the free room and the hero's supply. With 3 of 12 rounds in the gun
        // and 5 carried, the room is 9 and n is 5, leaving 8 in the gun and none carried.
        const int n = room < hero->getAmmo(type) ? room : hero->getAmmo(type);
        ammo->setAmmo(ammo->getAmmo() + n);
        hero->setAmmo(type, n_min(n_max(hero->getAmmo(type) - n, 0), hero->getMaxAmmo(type)));
        setChanged(true);
    }
    ZRV_ZorvanHand* partner = m_ptr_reload_partner;
    // An active partner aims again if it holds a shooting gun, while an inactive one starts over
    // from the rest decision.
    if (partner->isActive())
        partner->aimShootingGun();
    else
        partner->resetAim();
    partner->setFlag(F_BUSY, false);
    setAiming(true);
    m_ptr_busy_track = nullptr;
    m_ptr_reload_partner = nullptr;
    setFlag(F_BUSY, false);
}

// ---- activation and blocking ----

void ZRV_ZorvanHand::activate()
{
    if (isActive())
        return;
    // A busy hand only becomes active here; its aim is left to the end of the running action,
    // which would otherwise be disturbed.
    if (!isBusy()) {
        // Has to be read before aimShootingGun, which may change m_i_aiming: it records whether
        // the arm was already in its aim or moving into it.
        setFlag(F_SMOOTH_AIM, m_i_aiming == AIM_BLENDING_IN || m_i_aiming == AIM_ON);
        aimShootingGun();
    }
    m_i_aim_mode = AT_HERO_POINT;
    setFlag(F_ACTIVE, true);
    setChanged(true);
}

void ZRV_ZorvanHand::deactivate()
{
    if (!isActive())
        return;
    resetSweep();
    // Drops any decision left from before the activation, so the inactive hand begins again at
    // rest.
    resetAim();
    setFlag(F_ACTIVE, false);
    setChanged(true);
}

void ZRV_ZorvanHand::setBlocked(bool blocked)
{
    setFlag(F_BLOCKED, blocked);
    setChanged(true);
}

void ZRV_ZorvanHand::disable()
{
    setAiming(false);
    // Has to be done here, because update sets no targets for a disabled hand and the health bar
    // of the last one would stay visible.
    setTarget(nullptr);
    setFlag(F_ENABLED, false);
}

void ZRV_ZorvanHand::refreshAim()
{
    if (isActive())
        aimShootingGun();
    else
        resetAim();
}

void ZRV_ZorvanHand::resetAim()
{
    // Both decisions, the graph position and the timer go back together, so nothing from an
    // earlier run of the graph carries over.
    m_i_decision = D_REST;
    m_i_previous_decision = D_REST;
    m_graph_cursor.currentIndex = m_graph_cursor.startIndex;
    m_f_decision_timer = DECISION_PERIOD;
}
