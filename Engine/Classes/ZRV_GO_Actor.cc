/*
 * Runs an animated character from creation to saving. Initialisation clones the mixer and editor
 * from parameter templates, restores track states and then builds the holders for carried objects
 * and guns. Each frame, a living actor triggers its brain, animates and moves, while a dead one
 * only advances its death; holders and health bar follow in both cases. Animation drives behaviour
 * too: mixer events come back through onAnimEvent() and start sounds, guns, pick-ups, drops and
 * script commands. Saving writes a parameter block on the creator, which initialisation prefers to
 * the prototype's.
 */
#include "ZRV_GO_Actor.h"
#include "ZRV_Check.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_AI_Brain.h"
#include "ZRV_Level.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Gun.h"
#include "ZRV_GUN_Gun.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Visual.h"
#include "ZRV_SCR_Agent.h"
#include "ZRV_SND_Agent.h"
#include "ZRV_VIS_Agent.h"
#include "ZRV_PHY_Agent.h"
#include "ailib/AI_Agent.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimmixer.h"
#include "animmixer/nanimtimeline.h"
#include "animmixer/nanimtrack.h"
#include "ik/nikskeleton.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "scene/ntransformnode.h"

ZRV_GO_Actor::ZRV_GO_Actor() = default;

ZRV_GO_Actor::~ZRV_GO_Actor()
{
    // May be null, in which case held objects and the health bar are left alone and only the guns
    // are freed.
    ZRV_Level* my_level = level();
    for (ZRV_GO_ActorHolder& holder : m_arr_holders) {
        if (holder.object.isvalid() && my_level)
            my_level->releaseGameObject(holder.object.get());
        // The actor owns the guns its holders point to; deleting is harmless for a holder without
        // one.
        delete holder.gun;
    }
    // The health bar is handed to the level instead of being deleted here.
    if (m_ref_healthbar.isvalid() && my_level)
        my_level->addZombie(m_ref_healthbar.get());
}

void ZRV_GO_Actor::setActorFlag(uint8_t flag, bool on)
{
    // Only the given bit changes: with flags 5, switching off 4 leaves 1. The casts are needed
    // because the bit operators yield an int.
    m_u_actor_flags = on ? uint8_t(m_u_actor_flags | flag) : uint8_t(m_u_actor_flags & ~flag);
}

ZRV_Level* ZRV_GO_Actor::level() const
{
    // The class is tested before the cast, so a level object of another class gives null, just
    // like no level.
    nRoot* my_level = getLevel();
    return my_level && my_level->IsA("zrvlevel") ? static_cast<ZRV_Level*>(my_level) : nullptr;
}

ZRV_VIS_Agent* ZRV_GO_Actor::visualAgent() const
{
    return static_cast<ZRV_VIS_Agent*>(getVisualAgent());
}

ZRV_PHY_Agent* ZRV_GO_Actor::physicalAgent() const
{
    return static_cast<ZRV_PHY_Agent*>(getPhysicalAgent());
}

nAnimMixer* ZRV_GO_Actor::getAnimMixer() const
{
    // This getter and the similar ones below use get_unsafe(), so they can be called before init()
    // has set the reference.
    return m_ref_anim_mixer.get_unsafe();
}

nAnimEditor* ZRV_GO_Actor::getAnimEditor() const
{
    return m_ref_anim_editor.get_unsafe();
}

nIKSkeleton* ZRV_GO_Actor::getIKSkeleton() const
{
    return m_ref_ik_skeleton.get_unsafe();
}

ZRV_PRM_Actor* ZRV_GO_Actor::getActorParams() const
{
    return m_ref_actor_params.get_unsafe();
}

void ZRV_GO_Actor::setBrain(ZRV_AI_Brain* brain)
{
    // The link is made in both directions here, so callers must not set only one side. The brain
    // must not be null.
    m_ref_brain = brain;
    brain->setActor(this);
}

ZRV_AI_Brain* ZRV_GO_Actor::getBrain() const
{
    return m_ref_brain.get_unsafe();
}

ZRV_GO_GameObject* ZRV_GO_Actor::getTarget(ZRV_GUN_Gun*)
{
    // The gun asking makes no difference: every gun gets the brain's enemy, and an actor without a
    // brain has no target.
    return m_ref_brain.isvalid() ? m_ref_brain->getEnemy() : nullptr;
}

// ---- initialisation ----

ZRV_PRM_Actor* ZRV_GO_Actor::workingParams(ZRV_PRM_Creator* creator) const
{
    // The creator's block wins as a whole over the prototype's. The fallback needs
    // m_ref_actor_params, so init() sets that first.
    ZRV_PRM_Parameters* block = creator->getActorParams();
    return block ? static_cast<ZRV_PRM_Actor*>(block) : getActorParams();
}

void ZRV_GO_Actor::init(ZRV_PRM_Creator* creator)
{
    ZRV_GO_GameObject::init(creator);
    // Always the prototype's block, which remains the reference for holder definitions and for
    // what counts as changed when saving.
    m_ref_actor_params = static_cast<ZRV_PRM_Actor*>(getPrototype()->getActorParams());
    ZRV_PRM_Actor* params = workingParams(creator);
    cloneAnimation(params);
    // Restoring needs the cloned editor, so it cannot move above cloneAnimation().
    if (!testActorFlag(A_SKIP_TRACK_STATES))
        restoreTrackStates(params, true);
    createHolders(params, creator);
    checkModelScale();
    // An actor created dead already has its tracks restored at this point. It only loses the alive
    // flag and gets no health bar.
    if (!params->isAlive()) {
        setActorFlag(A_ALIVE, false);
        return;
    }
    if (getActorParams()->getHealthBarCreator())
        createHealthBar();
}

// The block's templates; a creator's own block loads none of its own.
void ZRV_GO_Actor::cloneAnimation(ZRV_PRM_Actor* params)
{
    // The choice rests on the mixer alone, and the editor below is then taken from the same block,
    // so the two belong together.
    ZRV_PRM_Actor* templates = params->getAnimMixer() ? params : getActorParams();
    n_assert(templates->getAnimMixer());
    const nString mixer_path = GetFullName() + "/anim_mixer";
    m_ref_anim_mixer = templates->getAnimMixer()->CloneMixer(mixer_path.Get());
    // Uses the working block, not the templates, so a creator can change the speeds of animations
    // that come from the prototype.
    setTimeScales(params);
    m_ref_ik_skeleton = m_ref_anim_mixer->GetIKSkeleton();
    const nString editor_path = GetFullName() + "/anim_editor";
    // The copy is attached to the mixer by its path, so the cloned mixer has to exist by now.
    m_ref_anim_editor = templates->getAnimEditor()->copyAndAttach(editor_path.Get(), mixer_path.Get());
    // the binding dies with the actor, so the handler never outlives it
    m_ref_anim_mixer->bindEvents(this, [this](nCmd* args) {
        // Event arguments arrive as index, code and text, and must be taken in that order.
        const int index = args->In()->GetI();
        const int code = args->In()->GetI();
        onAnimEvent(index, code, args->In()->GetS());
    });
}

// Applies the general speed to the timelines first and the named entries second. With a speed of 2
// and an entry of 0.5 for one timeline, that timeline is last set to 0.5, not to their product.
void ZRV_GO_Actor::setTimeScales(ZRV_PRM_Actor* params)
{
    nAnimMixer* mixer = m_ref_anim_mixer.get();
    if (params->getAnimationSpeed() != 1.0f)
        for (nRoot* child = mixer->GetHead(); child; child = child->GetSucc())
            if (child->IsA("nanimtimeline"))
                static_cast<nAnimTimeline*>(child)->SetTimeScale(params->getAnimationSpeed());
    for (int i = 0; i < params->getTimeScalesNumber(); i++) {
        const ZRV_PRM_Actor::AnimEntry& entry = params->getTimeScale(i);
        // Entries are authored by name, so one that matches no timeline is reported and skipped.
        nRoot* child = mixer->Find(entry.name.Get());
        if (child && child->IsA("nanimtimeline"))
            static_cast<nAnimTimeline*>(child)->SetTimeScale(entry.value);
        else
            n_printf("ZRV_GO_Actor '%s': no timeline '%s' to scale\n", GetName(), entry.name.Get());
    }
}

void ZRV_GO_Actor::restoreTrackStates(ZRV_PRM_Actor* params, bool step)
{
    nAnimEditor* editor = m_ref_anim_editor.get();
    for (int i = 0; i < params->getTrackStatesNumber(); i++) {
        const ZRV_PRM_Actor::AnimEntry& state = params->getTrackState(i);
        nAnimTrack* track = editor->findTrack(state.name.Get());
        // The track has to be started before its time is set, and started at once rather than
        // faded in, to resume where it was saved.
        track->playInstantly();
        track->setCurTime(state.value);
        // The flag marks a track that was fading out when saved, so it is stopped again after
        // being started.
        if (state.flag)
            track->stop();
    }
    // A small step makes the editor process the restored tracks right away instead of at the first
    // animated frame.
    if (step)
        editor->animate(0.01);
}

void ZRV_GO_Actor::createHolders(ZRV_PRM_Actor* params, ZRV_PRM_Creator* creator)
{
    // The prototype decides which holders exist; the working block only says what each one holds.
    ZRV_PRM_Actor* definitions = getActorParams();
    for (int i = 0; i < definitions->getHoldersNumber(); i++) {
        ZRV_GO_ActorHolder holder;
        // Points into the prototype's block, which therefore has to outlive the actor with its
        // holder list unchanged.
        holder.definition = &definitions->getHolder(i);
        holder.held_name = params->getHoldedObject(*holder.definition);
        createBuiltInGun(holder, creator);
        // Appending copies the gun pointer as well, so the local holder must not free it.
        m_arr_holders.Append(holder);
    }
}

// A container gun block gives each holder the child of its name; a single
// block belongs to the holder of its own name.
void ZRV_GO_Actor::createBuiltInGun(ZRV_GO_ActorHolder& holder, ZRV_PRM_Creator* creator)
{
    ZRV_PRM_Parameters* block = creator->getGunParams();
    if (!block)
        return;
    const ZRV_DT_String& name = holder.definition->name;
    // With a single block named "hand", the holder "hand" gets a gun and a holder "back" gets
    // none.
    nRoot* gun_block = block->isContainer() ? block->Find(name.Get()) : (name == block->GetName() ? block : nullptr);
    if (gun_block)
        holder.gun = static_cast<ZRV_PRM_Gun*>(gun_block)->createGun(level());
}

void ZRV_GO_Actor::checkModelScale()
{
    ZRV_PRM_Visual* visual = static_cast<ZRV_PRM_Visual*>(getPrototype()->getVisualParams());
    ZRV_CHECK(visual, "ptr_visual");
    nSceneNode* model = visual->getCurrentSceneNode();
    ZRV_CHECK(model, "ptr_model");
    // A model without a transform leaves the flag as it was.
    if (!model->HasTransform())
        return;
    const vector3& scale = static_cast<nTransformNode*>(model)->GetScale();
    // Differences up to 0.00001 count as unscaled, so rounding in the model data does not set the
    // flag.
    setActorFlag(A_MODEL_SCALED, !scale.isequal(vector3(1.0f, 1.0f, 1.0f), 0.00001f));
}

// ---- the creator ----

ZRV_PRM_Creator* ZRV_GO_Actor::createCreator()
{
    ZRV_PRM_Creator* creator = ZRV_GO_GameObject::createCreator();
    // The base may return null, and then there is nothing to add the actor's state to.
    if (creator)
        storeActorState(creator);
    return creator;
}

bool ZRV_GO_Actor::holdersChanged() const
{
    // Compares with the prototype rather than the creator the actor came from, so a change
    // restored from a save is written again at the next one.
    for (const ZRV_GO_ActorHolder& holder : m_arr_holders)
        if (holder.held_name != getActorParams()->getHoldedObject(*holder.definition))
            return true;
    return false;
}

bool ZRV_GO_Actor::anyTrackPlaying() const
{
    nAnimEditor* editor = getAnimEditor();
    // Without an editor the loop does not run and no track counts as playing.
    for (int i = 0; editor && i < editor->getTrackNumber(); i++)
        if (editor->getTrack(i)->isPlaying())
            return true;
    return false;
}

void ZRV_GO_Actor::storeActorState(ZRV_PRM_Creator* creator) const
{
    const bool holders = holdersChanged();
    const bool tracks = anyTrackPlaying();
    // A living actor with its original holdings and no playing track gets no block, so init()
    // falls back to the prototype's.
    if (!holders && !tracks && isAlive())
        return;
    // Makes the creator the current object, so the block created by its relative name ends up
    // beneath it.
    nCwdGuard guard(creator);
    nRoot* object = nKernelServer::Instance()->NewNoFail("zrvprmactor", getActorParams()->GetName());
    ZRV_PRM_Actor* block = static_cast<ZRV_PRM_Actor*>(object);
    if (holders)
        writeHolders(block);
    if (tracks)
        writeTrackStates(block);
    // Only death is recorded; a living actor writes no entry for it.
    if (!isAlive())
        block->setParam(ZRV_PRM_Parameters::P_ACT, ZRV_DT_Parameter(false));
}

void ZRV_GO_Actor::writeHolders(ZRV_PRM_Actor* block) const
{
    block->beginList(ZRV_PRM_Parameters::P_GAMEOBJECT);
    // Writes all holders once one has changed, including those that still match the prototype.
    for (const ZRV_GO_ActorHolder& holder : m_arr_holders) {
        block->beginSet();
        block->addParam(ZRV_DT_Parameter(holder.definition->name.Get()));
        block->addParam(ZRV_DT_Parameter(holder.held_name.Get()));
        block->endSet();
    }
    block->endList();
}

void ZRV_GO_Actor::writeTrackStates(ZRV_PRM_Actor* block) const
{
    nAnimEditor* editor = getAnimEditor();
    block->beginList(ZRV_PRM_Parameters::P_STATE);
    for (int i = 0; i < editor->getTrackNumber(); i++) {
        nAnimTrack* track = editor->getTrack(i);
        if (!track->isPlaying())
            continue;
        // Each set is name, time and fading flag, the three things restoreTrackStates() uses.
        block->beginSet();
        // A track with a timeline is stored under the timeline's name and with its time; one
        // without uses its own name and time 0.
        block->addParam(ZRV_DT_Parameter(track->hasTimeline() ? track->getTimeline()->GetName() : track->getName()));
        block->addParam(ZRV_DT_Parameter(track->hasTimeline() ? track->getTimeline()->GetCurTime() : 0.0f));
        block->addParam(ZRV_DT_Parameter(track->isFadingOut()));
        block->endSet();
    }
    block->endList();
}

// ---- the frame ----

void ZRV_GO_Actor::update(double time, double frame_time, int frame_number)
{
    // When enterFrame() refuses the frame number, the whole update is skipped, base class
    // included.
    if (!enterFrame(frame_number))
        return;
    ZRV_GO_GameObject::update(time, frame_time, frame_number);
    // The actor's own time scale applies from here on: a frame time of 0.02 at scale 0.5 gives
    // 0.01. The base update above gets the unscaled time.
    const float dt = float(frame_time * getTimeScale());
    if (isAlive()) {
        // The brain acts before the animation, so tracks it starts can already advance in this
        // frame.
        if (m_ref_brain.isvalid())
            m_ref_brain->trigger();
        ZRV_VIS_Agent* visual = visualAgent();
        // Animation is skipped for an actor that is neither drawn nor in need of it, but movement
        // still runs.
        if ((visual && visual->isRendering()) || needsAnimation())
            m_ref_anim_editor->animate(dt);
        updateMovement(dt);
    } else {
        updateDeath(dt);
    }
    updateHolders(time, dt, frame_number);
    updateHealthBar();
}

// An unseen actor that only stands idle (or lies in its second death pose) needs no animation.
bool ZRV_GO_Actor::needsAnimation() const
{
    // An attack must animate even unseen, because the events of its animation are what fire the
    // guns.
    const AI_Agent* agent = m_ref_brain.isvalid() ? m_ref_brain->getAgent() : nullptr;
    if (agent && agent->getAct() == AI_Agent::ATTACK)
        return true;
    // Two or more active tracks mean that something plays besides a single resting pose, such as a
    // blend between tracks.
    if (getAnimEditor()->getActiveTracksNumber() >= 2)
        return true;
    if (isTrackPlaying(T_IDLE))
        return false;
    return !isTrackPlaying(T_DEATH2);
}

void ZRV_GO_Actor::playTrack(int track)
{
    // Track numbers are fixed in the code but an editor may have fewer tracks. With five tracks,
    // number 5 is ignored instead of read past the end.
    if (track < getAnimEditor()->getTrackNumber())
        getAnimEditor()->getTrack(track)->play();
}

void ZRV_GO_Actor::stopTrack(int track)
{
    if (track < getAnimEditor()->getTrackNumber())
        getAnimEditor()->getTrack(track)->stop();
}

bool ZRV_GO_Actor::isTrackPlaying(int track) const
{
    // The bound is tested first, so a track the editor lacks counts as not playing.
    return track < getAnimEditor()->getTrackNumber() && getAnimEditor()->getTrack(track)->isPlaying();
}

void ZRV_GO_Actor::walk()
{
    isWalking() ? playTrack(T_WALK) : stopTrack(T_WALK);
}

void ZRV_GO_Actor::turn()
{
    if (isTurning()) {
        // The sign of the turn direction's y picks the side: positive is left, anything else
        // right.
        playTrack(m_v_turn_direction.y > 0.0f ? T_TURN_LEFT : T_TURN_RIGHT);
    } else {
        stopTrack(T_TURN_LEFT);
        stopTrack(T_TURN_RIGHT);
    }
}

void ZRV_GO_Actor::attack()
{
    playTrack(T_ATTACK);
}

void ZRV_GO_Actor::playAnimation(const char* name)
{
    // Looks the track up by name, which has to exist in the editor, as the result is used
    // directly.
    getAnimEditor()->findTrack(name)->play();
}

// The AI agent's behaviour may answer a hit by an intelligent attacker.
void ZRV_GO_Actor::hit(ZRV_GO_GameObject* attacker)
{
    // Animation and health flag apply to every hit, even with a null attacker. The feedback below
    // needs an AI agent on both sides.
    playTrack(T_HIT);
    setActorFlag(A_HEALTH_CHANGED, true);
    auto* own = static_cast<ZRV_AI_Agent*>(getAIAgent());
    auto* other = attacker ? static_cast<ZRV_AI_Agent*>(attacker->getAIAgent()) : nullptr;
    AI_Agent* agent = own ? own->getAIAgent() : nullptr;
    AI_Agent* attacking = other ? other->getAIAgent() : nullptr;
    if (!agent || !attacking)
        return;
    agent->addFeedback(AI_Agent::HIT);
    // Stored along with the HIT feedback, so a behaviour that reacts to the hit can also find who
    // caused it.
    agent->setAttacker(attacking);
}

void ZRV_GO_Actor::setTalking(bool talking)
{
    talking ? playTrack(T_TALK) : stopTrack(T_TALK);
}

// ---- animation events ----

void ZRV_GO_Actor::onAnimEvent(int, int code, const char* text)
{
    switch (code) {
        case E_PLAY_SOUND: playSound(text, true); break;
        case E_STOP_SOUND: playSound(text, false); break;
        case E_USE:
            // A gun fires only for a living actor, and a text that names no gun holder is ignored.
            if (ZRV_GO_ActorHolder* holder = findGunHolder(ZRV_DT_String(text)); holder && isAlive())
                fireHolderGun(*holder);
            break;
        case E_START_USING:
            if (ZRV_GO_ActorHolder* holder = findGunHolder(ZRV_DT_String(text)); holder && isAlive())
                holder->using_flag = true;
            break;
        case E_STOP_USING:
            // Unlike starting, stopping does not require a living actor, so one that dies during
            // use can still have its flag cleared.
            if (ZRV_GO_ActorHolder* holder = findGunHolder(ZRV_DT_String(text)))
                holder->using_flag = false;
            break;
        case E_PICK: pickInto(text); break;
        case E_DROP:
            // Dropping works for a dead actor too, and looks among all holders, not through the
            // gun lookup.
            if (ZRV_GO_ActorHolder* holder = findHolder(ZRV_DT_String(text)))
                dropHeldObject(*holder);
            break;
        case E_SCRIPT: runScriptCommand(text); break;
        default: break;
    }
}

void ZRV_GO_Actor::playSound(const char* name, bool play) const
{
    ZRV_SND_Agent* agent = static_cast<ZRV_SND_Agent*>(getSoundAgent());
    if (!agent)
        return;
    const int index = agent->getSoundIndexByName(ZRV_DT_String(name));
    // Index 0 is a valid sound; only a negative one means the name is unknown, and the event is
    // then ignored.
    if (index < 0)
        return;
    play ? agent->play(index) : agent->stop(index);
}

void ZRV_GO_Actor::runScriptCommand(const char* name) const
{
    ZRV_SCR_Agent* agent = static_cast<ZRV_SCR_Agent*>(getScriptAgent());
    if (!agent)
        return;
    // Same pattern as for sounds: a missing agent or an unknown name silently does nothing.
    const int index = agent->findCommandIndexByName(ZRV_DT_String(name));
    if (index >= 0)
        agent->runCommand(index);
}
