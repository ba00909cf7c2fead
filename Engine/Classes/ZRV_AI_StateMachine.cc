/*
 * Translates the words used in state machine scripts into the numeric codes of the AI library.
 * Each of the four lookups searches its own table, reports an unknown word through n_error and
 * otherwise returns the code found.
 */
#include "ZRV_AI_StateMachine.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateIsAct.h"
#include <cstring>

namespace {

// The codes in the tables must not be negative, because the callers take a value below zero as an
// unknown name.
struct NameCode
{
    const char* name;
    int code;
};

// -1 when the name is not in the table.
template <size_t N> int findCode(const NameCode (&table)[N], const char* name)
{
    // The comparison is exact and case-sensitive, so "Wait" does not match "wait".
    for (const NameCode& entry : table)
        if (std::strcmp(entry.name, name) == 0)
            return entry.code;
    return -1;
}

// Wandering is entered through the wander state, so the act state refuses it.
const NameCode kStateActs[] = {{"wait", AI_Agent::WAIT}, {"walk", AI_Agent::WALK}, {"turn", AI_Agent::TURN},
                               {"attack", AI_Agent::ATTACK}, {"death", AI_Agent::DEATH}};
// Unlike the table above, this one includes "wander": an agent's act can be tested for it,
// although the act state cannot start it.
const NameCode kTestedActs[] = {{"wait", AI_Agent::WAIT},     {"walk", AI_Agent::WALK},
                                {"wander", AI_Agent::WANDER}, {"turn", AI_Agent::TURN},
                                {"attack", AI_Agent::ATTACK}, {"death", AI_Agent::DEATH}};
const NameCode kActors[] = {{"me", AI_StateIsAct::ME}, {"enemy", AI_StateIsAct::ENEMY}, {"chased", AI_StateIsAct::CHASED}};
const NameCode kFeedbacks[] = {{"attackfinished", AI_Agent::ATTACKFINISHED}, {"hit", AI_Agent::HIT}};

}  // namespace

int ZRV_AI_StateMachine::actOfStateAct(const char* name)
{
    const int code = findCode(kStateActs, name);
    if (code < 0)
        n_error("Unknown state in script command \"setstateact\"!");
    return code;
}

int ZRV_AI_StateMachine::actOfIsAct(const char* name)
{
    const int code = findCode(kTestedActs, name);
    if (code < 0)
        n_error("Unknown act '%s'!", name);
    return code;
}

int ZRV_AI_StateMachine::actorCode(const char* name)
{
    const int code = findCode(kActors, name);
    if (code < 0)
        n_error("Unknown actor '%s'!", name);
    return code;
}

int ZRV_AI_StateMachine::feedbackCode(const char* name)
{
    const int code = findCode(kFeedbacks, name);
    if (code < 0)
        n_error("Unknown feedback '%s'!", name);
    return code;
}
