/*
 * Polls a shape in the physics space at a fixed rate and turns what it finds into a triggered or
 * released state with actions attached. The action list comes from the creator's block in init or
 * from script commands, and target names become references at the first active update. From then
 * on update counts time, queries the space and calls trigger or release; trigger passes its
 * actions to execute, which reaches scripts, gates or the next level. Settings such as rate, hold
 * time and shape are read from the prototype's block, so createCreator stores just what differs
 * from it.
 */
#include "ZRV_GO_Trigger.h"
#include "ZRV_Check.h"
#include "ZRV_Game.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Gate.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Trigger.h"
#include "ZRV_SCR_Agent.h"
#include "ZRV_SND_Agent.h"
#include "ZRV_VIS_Agent.h"
#include "kernel/nkernelserver.h"

ZRV_GO_Trigger::ZRV_GO_Trigger()
{
    setFlags(F_LEVEL_UPDATE);
}

void ZRV_GO_Trigger::setTriggerFlag(uint8_t flag, bool on)
{
    // The operands are promoted to int, hence the casts back to eight bits. With flags 5 (active
    // and triggered), clearing T_TRIGGERED gives 5 & ~4 = 1, so the active bit survives.
    m_u_trigger_flags = on ? uint8_t(m_u_trigger_flags | flag) : uint8_t(m_u_trigger_flags & ~flag);
}

ZRV_PRM_Trigger* ZRV_GO_Trigger::params() const
{
    // The result is used without a null test by the callers, so the prototype must have a trigger
    // block.
    return static_cast<ZRV_PRM_Trigger*>(getPrototype()->getTriggerParams());
}

ZRV_Level* ZRV_GO_Trigger::level() const
{
    nRoot* my_level = getLevel();
    // The class is tested before the cast; a level of another class gives null, as does no level
    // at all, and the callers must handle that.
    return my_level && my_level->IsA("zrvlevel") ? static_cast<ZRV_Level*>(my_level) : nullptr;
}

// ---- initialisation ----

void ZRV_GO_Trigger::init(ZRV_PRM_Creator* creator)
{
    ZRV_GO_GameObject::init(creator);
    // This is the creator's own block, not the prototype's one that params() returns, so a stored
    // object can bring back changed actions and its triggered state.
    ZRV_PRM_Trigger* block = static_cast<ZRV_PRM_Trigger*>(creator->getTriggerParams());
    n_assert(block);
    // Emptying the list first keeps a second init from adding the actions twice.
    m_arr_actions.Clear();
    for (int i = 0; i < block->getActionsNumber(); i++) {
        const ZRV_PRM_Trigger::Action& source = block->getAction(i);
        Action& action = m_arr_actions.Append(Action());
        action.action = source.kind;
        action.target_name = source.target;
        action.argument = source.argument;
    }
    if (block->isTriggered()) {
        // The flag is set directly instead of through trigger(), so a restored trigger neither
        // fades, plays its sound nor runs its actions here.
        setTriggerFlag(T_TRIGGERED, true);
        m_f_absence = block->getHoldTime();
    }
}

void ZRV_GO_Trigger::activate()
{
    setTriggerFlag(T_ACTIVE, true);
    // The timer starts full: with a rate of 0.3 it already holds 0.3, so the first update passes
    // the rate test whatever its frame time.
    m_f_query_timer = params()->getRate();
}

void ZRV_GO_Trigger::deactivate()
{
    // Just the active bit goes. A triggered object stays triggered and its absence time stands
    // still, because update returns before counting; both go on after the next activation.
    setTriggerFlag(T_ACTIVE, false);
}

// ---- actions ----

void ZRV_GO_Trigger::checkAction(int i) const
{
    ZRV_CHECK(i >= 0 && i < m_arr_actions.Size(), "i<m_arr_actions.Size()");
}

void ZRV_GO_Trigger::beginActions(int n)
{
    m_arr_actions.Clear();
    // The new entries have action 0, empty strings and no target until setAction fills them. Zero
    // or a negative n leaves the list empty.
    for (int i = 0; i < n; i++)
        m_arr_actions.Append(Action());
}

void ZRV_GO_Trigger::setAction(int i, const ZRV_DT_String& word, const ZRV_DT_String& target,
                               const ZRV_DT_String& argument)
{
    checkAction(i);
    // The word is translated before anything is written, so a refused word cannot leave an action
    // half changed.
    const int kind = ZRV_PRM_Trigger::findAction(word);
    if (kind < 0)
        return;
    Action& action = m_arr_actions[i];
    action.action = kind;
    action.target_name = target;
    action.argument = argument;
}

const ZRV_GO_Trigger::Action& ZRV_GO_Trigger::getAction(int i) const
{
    checkAction(i);
    return m_arr_actions[i];
}

// Once, at the first update: actions set later keep the targets they have.
void ZRV_GO_Trigger::resolveTargets()
{
    // The flag is set before the level is tested, so the search is not repeated in later updates,
    // even when there was no level to search.
    setTriggerFlag(T_RESOLVED, true);
    ZRV_Level* my_level = level();
    if (!my_level)
        return;
    if (!params()->getFilterName().IsEmpty())
        m_ref_filter = my_level->findGameObject(params()->getFilterName());
    for (Action& action : m_arr_actions) {
        // References that are already valid are kept, so just the open ones cost a search by name.
        if (action.target.isvalid())
            continue;
        // The trigger's own name is matched first and needs no search in the level. A name that is
        // not found is reported, and the action keeps an empty target.
        if (action.target_name == GetName())
            action.target = this;
        else if (ZRV_GO_GameObject* object = my_level->findGameObject(action.target_name))
            action.target = object;
        else
            n_printf("Trigger '%s' can't find game object '%s' of the action./n", GetName(), action.target_name.Get());
    }
}

// ---- the frame ----

void ZRV_GO_Trigger::update(double time, double frame_time, int frame_number)
{
    if (!isActive() || !enterFrame(frame_number))
        return;
    ZRV_GO_GameObject::update(time, frame_time, frame_number);
    // Names are resolved here and not in init, at the first update that gets past the active and
    // frame tests.
    if (!testTriggerFlag(T_RESOLVED))
        resolveTargets();
    // Both timers run in the object's scaled time, so a time scale of 0.5 doubles the real time
    // between looks and the real hold time.
    const float dt = float(frame_time * getTimeScale());
    m_f_absence += dt;
    m_f_query_timer += dt;
    if (params()->getRate() > m_f_query_timer)
        return;
    // The timer restarts from zero and drops any excess, so a long frame leads to one look, not to
    // several in a row.
    m_f_query_timer = 0.0f;
    ZRV_PHY_Server::HitArray hits;
    query(hits);
    if (isWantedObjectInside(hits)) {
        // Absence is measured from the last look that found a wanted body, not from the moment the
        // body left.
        m_f_absence = 0.0f;
        trigger();
    } else if (isTriggered()) {
        // With a rate of 0.25 and a hold time of 0.6, the looks after the last sighting see an
        // absence of about 0.25 and 0.5, which run the actions again, and then 0.75, which
        // releases. A hold time of 0 releases at the first look that finds nothing.
        if (params()->getHoldTime() > m_f_absence)
            trigger();
        else
            release();
    }
}

void ZRV_GO_Trigger::query(ZRV_PHY_Server::HitArray& hits) const
{
    ZRV_Level* my_level = level();
    ZRV_PHY_Space* space = my_level ? my_level->getPhysicalSpace() : nullptr;
    ZRV_PHY_Server* server = ZRV_PHY_Server::getInstance();
    // Without a space or server the hits stay empty, which update treats like an empty shape, so a
    // triggered object can still run out its hold time and release.
    if (!space || !server)
        return;
    const ZRV_PRM_Trigger* block = params();
    switch (block->getShape()) {
        case ZRV_PRM_Trigger::S_SPHERE:
            server->getSphereCollisions(space, getPosition(), block->getRadius(), hits);
            break;
        case ZRV_PRM_Trigger::S_BOX:
            server->getBoxCollisions(space, getTransformation(), block->getBoxSize(), hits);
            break;
        case ZRV_PRM_Trigger::S_RAY: {
            // The ray is kept in the trigger's local space, so both ends are transformed and the
            // ray moves and turns with the object. The server gets the start and the difference of
            // the ends, and at most one hit is added.
            const vector3 start = getTransformation().transform_coord(block->getRay().start());
            const vector3 end = getTransformation().transform_coord(block->getRay().end());
            vector3 contact;
            if (ZRV_GO_GameObject* object = server->getRayCollision(space, start, end - start, contact, nullptr, 0))
                hits.Append(ZRV_PHY_Server::Hit{object, (contact - start).len()});
            break;
        }
        default: break;
    }
}

bool ZRV_GO_Trigger::isWantedObjectInside(const ZRV_PHY_Server::HitArray& hits) const
{
    for (const ZRV_PHY_Server::Hit& hit : hits) {
        ZRV_PHY_Agent* agent = hit.object ? static_cast<ZRV_PHY_Agent*>(hit.object->getPhysicalAgent()) : nullptr;
        // Objects without a physical agent or a body are passed over, even when they are the one
        // waited for.
        if (!agent || !agent->hasBody())
            continue;
        // Without a valid filter reference the first hit with a body is enough; with one, the hit
        // must be that very object.
        if (!m_ref_filter.isvalid() || m_ref_filter.get() == hit.object)
            return true;
    }
    return false;
}

void ZRV_GO_Trigger::trigger()
{
    // The fade and sound belong to the change of state and are skipped while already triggered;
    // the actions below run at every call.
    if (!isTriggered()) {
        fade(true);
        playSound("trigger");
        setTriggerFlag(T_TRIGGERED, true);
    }
    for (const Action& action : m_arr_actions)
        execute(action);
}

void ZRV_GO_Trigger::release()
{
    // A release without an earlier trigger does nothing, so the backward fade and the sound play
    // once for each triggered period.
    if (!isTriggered())
        return;
    fade(false);
    playSound("release");
    setTriggerFlag(T_TRIGGERED, false);
}

void ZRV_GO_Trigger::execute(const Action& action)
{
    // The target may have died since it was resolved. Script and gate actions then do nothing,
    // while a level change goes on without an object to carry.
    ZRV_GO_GameObject* target = action.target.get_unsafe();
    switch (action.action) {
        case ZRV_PRM_Trigger::A_SCRIPT:
            if (ZRV_SCR_Agent* agent = target ? static_cast<ZRV_SCR_Agent*>(target->getScriptAgent()) : nullptr) {
                const int index = agent->findCommandIndexByName(action.argument);
                if (index >= 0)
                    agent->runCommand(index);
            }
            break;
        case ZRV_PRM_Trigger::A_OPENGATE:
        case ZRV_PRM_Trigger::A_CLOSEGATE:
            if (target) {
                // The type is checked before the static cast, which itself would accept any
                // object.
                ZRV_CHECK(target->getType() == GATE, "action.m_ref_game_object->getType()==GATE");
                ZRV_GO_Gate* gate = static_cast<ZRV_GO_Gate*>(target);
                const int lock = action.argument.AsInt();
                action.action == ZRV_PRM_Trigger::A_OPENGATE ? gate->open(lock) : gate->close(lock);
            }
            break;
        case ZRV_PRM_Trigger::A_CHANGELEVEL: changeLevel(action.argument, target); break;
        default: break;
    }
}

void ZRV_GO_Trigger::fade(bool forward) const
{
    ZRV_VIS_Agent* visual = static_cast<ZRV_VIS_Agent*>(getVisualAgent());
    const float length = params()->getFadeTime();
    // A fade time of zero turns the fade off.
    if (visual && length > 0.0f)
        visual->startTime(true, length, forward);
}

void ZRV_GO_Trigger::playSound(const char* name) const
{
    ZRV_SND_Agent* agent = static_cast<ZRV_SND_Agent*>(getSoundAgent());
    // A missing agent is mapped to -1, so it ends in the same silent way as a negative index from
    // the lookup.
    const int index = agent ? agent->getSoundIndexByName(ZRV_DT_String(name)) : -1;
    if (index >= 0)
        agent->play(index);
}

// ---- changing the level ----

ZRV_DT_String ZRV_GO_Trigger::levelFile(const ZRV_DT_String& level_name)
{
    // Both "arena" and "levels:arena.n2" are reduced to "arena" and then become "levels:arena.n2",
    // so neither the assign nor the extension is doubled.
    nString name = level_name.Substitute("levels:", "");
    name.StripExtension();
    return ZRV_DT_String("levels:" + name + ".n2");
}

void ZRV_GO_Trigger::changeLevel(const ZRV_DT_String& level_name, ZRV_GO_GameObject* object)
{
    nArray<ZRV_Game::CarryEntry> carry;
    // The object itself is the first entry, with mode 0; what it holds follows with mode 2.
    if (object) {
        ZRV_Game::CarryEntry entry;
        entry.object = object;
        entry.mode = 0;
        carry.Append(entry);
    }
    if (object && (object->getType() == ACTOR || object->getType() == HERO)) {
        ZRV_GO_Actor* actor = static_cast<ZRV_GO_Actor*>(object);
        // This return comes before the level is requested, so the entry already added for a dead
        // actor has no effect.
        if (!actor->isAlive())
            return;
        for (int i = 0; i < actor->getHoldersNumber(); i++) {
            // Empty holders are skipped, so no entry with an invalid object reaches the game.
            if (!actor->getHolder(i).object.isvalid())
                continue;
            ZRV_Game::CarryEntry held;
            held.object = actor->getHolder(i).object;
            held.mode = 2;
            carry.Append(held);
        }
    }
    if (ZRV_Game* game = ZRV_Game::getInstance())
        game->activateLevel(levelFile(level_name), &carry);
}

// ---- the creator ----

ZRV_PRM_Creator* ZRV_GO_Trigger::createCreator()
{
    ZRV_PRM_Creator* creator = ZRV_GO_GameObject::createCreator();
    // An untouched trigger at rest gets no block of its own in the creator. The base may return
    // null, which is passed on.
    if (creator && (actionsChanged() || isTriggered()))
        writeState(creator);
    return creator;
}

bool ZRV_GO_Trigger::actionsChanged() const
{
    const ZRV_PRM_Trigger* block = params();
    // Comparing the sizes first keeps the index in the loop valid for both lists.
    if (block->getActionsNumber() != m_arr_actions.Size())
        return true;
    for (int i = 0; i < m_arr_actions.Size(); i++) {
        const ZRV_PRM_Trigger::Action& original = block->getAction(i);
        const Action& action = m_arr_actions[i];
        // The comparison goes by position, so the same actions in another order count as changed.
        // Resolved references are not compared, just the names.
        if (action.action != original.kind || action.target_name != original.target ||
            action.argument != original.argument)
            return true;
    }
    return false;
}

void ZRV_GO_Trigger::writeState(ZRV_PRM_Creator* creator) const
{
    // New objects are created in the current directory, so the guard makes the block a child of
    // the creator and restores the old directory at the end.
    nCwdGuard guard(creator);
    nRoot* object = nKernelServer::Instance()->NewNoFail("zrvprmtrigger", params()->GetName());
    ZRV_PRM_Parameters* block = static_cast<ZRV_PRM_Parameters*>(object);
    // A trigger that is merely triggered writes its state without the list. Each action is a set
    // of three values in a fixed order: word, target name, argument.
    if (actionsChanged()) {
        block->beginList(ZRV_PRM_Parameters::P_ACT);
        for (const Action& action : m_arr_actions) {
            block->beginSet();
            block->addParam(ZRV_DT_Parameter(ZRV_PRM_Trigger::actionToString(action.action)));
            block->addParam(ZRV_DT_Parameter(action.target_name.Get()));
            block->addParam(ZRV_DT_Parameter(action.argument.Get()));
            block->endSet();
        }
        block->endList();
    }
    if (isTriggered()) {
        block->setParam(ZRV_PRM_Parameters::P_STATE, ZRV_DT_Parameter(true));
        block->setParam(ZRV_PRM_Parameters::P_LIFETIME, ZRV_DT_Parameter(m_f_absence));
    }
}
