// Registration and script commands of ZRV_AI_StateMachine: every setstate
// command takes the entry index first and stores a new state there.
#include "ZRV_AI_StateMachine.h"
#include "ailib/AI_StateAct.h"
#include "ailib/AI_StateAttack.h"
#include "ailib/AI_StateChase.h"
#include "ailib/AI_StateIsAccessible.h"
#include "ailib/AI_StateIsAct.h"
#include "ailib/AI_StateIsFeedback.h"
#include "ailib/AI_StateIsHear.h"
#include "ailib/AI_StateIsInOptimum.h"
#include "ailib/AI_StateIsInRange.h"
#include "ailib/AI_StateIsSee.h"
#include "ailib/AI_StateIsTimePlan.h"
#include "ailib/AI_StateIsTouch.h"
#include "ailib/AI_StateStop.h"
#include "ailib/AI_StateTimePlan.h"
#include "ailib/AI_StateWander.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include <cstdint>

namespace {

// Every command handler receives its object as a bare pointer, and this cast is unchecked. It
// holds because the handlers are registered only on the ZRV_AI_StateMachine class below.
ZRV_AI_StateMachine* machine(void* slf)
{
    return static_cast<ZRV_AI_StateMachine*>(slf);
}

// Entry numbers are 16-bit.
std::uint16_t entry(nCmd* cmd)
{
    // Each call consumes one script argument. The cast wraps values beyond 16 bits, so 65537
    // becomes 1 and -1 becomes 65535.
    return std::uint16_t(cmd->In()->GetI());
}

// index, next
template <class State> void setFinal(void* slf, nCmd* cmd)
{
    // The arguments are read in separate statements because every In() takes the next one. Inside
    // the constructor call their order would not be guaranteed. The index stays an int, so
    // setState() sees it unwrapped.
    const int index = cmd->In()->GetI();
    const std::uint16_t next = entry(cmd);
    machine(slf)->setState(index, new State(next));
}

// index, yes, no
template <class State> void setCondition(void* slf, nCmd* cmd)
{
    // Same reading order as setFinal(), with the successor for a true test before the one for a
    // false test.
    const int index = cmd->In()->GetI();
    const std::uint16_t yes = entry(cmd);
    const std::uint16_t no = entry(cmd);
    machine(slf)->setState(index, new State(yes, no));
}

// Has to run before the setstate commands, since it creates the entries they fill.
void n_beginstates(void* slf, nCmd* cmd)
{
    machine(slf)->beginStates(cmd->In()->GetI());
}

// Nothing is left to finish here, because each setstate command has already stored its state.
// Scripts can still close the block with this command.
void n_endstates(void*, nCmd*)
{
}

// The script gives index, name, next, while the constructor wants the successor first and the
// looked-up code second.
void n_setstateact(void* slf, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    const int act = ZRV_AI_StateMachine::actOfStateAct(cmd->In()->GetS());
    const std::uint16_t next = entry(cmd);
    machine(slf)->setState(index, new AI_StateAct(next, act));
}

// Shared body of the two seeing tests, which differ only in the flag given to the new state.
void setSee(void* slf, nCmd* cmd, bool seesInvisible)
{
    const int index = cmd->In()->GetI();
    const std::uint16_t yes = entry(cmd);
    const std::uint16_t no = entry(cmd);
    machine(slf)->setState(index, new AI_StateIsSee(yes, no, seesInvisible));
}

void n_setstateissee(void* slf, nCmd* cmd)
{
    setSee(slf, cmd, false);
}

void n_setstateisseeinvisible(void* slf, nCmd* cmd)
{
    setSee(slf, cmd, true);
}

// The feedback name comes between the index and the two successors, and is turned into its code
// once, while the graph is being built.
void n_setstateisfeedback(void* slf, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    const int code = ZRV_AI_StateMachine::feedbackCode(cmd->In()->GetS());
    const std::uint16_t yes = entry(cmd);
    const std::uint16_t no = entry(cmd);
    machine(slf)->setState(index, new AI_StateIsFeedback(yes, no, code));
}

void n_setstateisact(void* slf, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    // Tested acts go through their own lookup, apart from the one n_setstateact uses, so a name
    // valid there need not be valid here.
    const int act = ZRV_AI_StateMachine::actOfIsAct(cmd->In()->GetS());
    const int actor = ZRV_AI_StateMachine::actorCode(cmd->In()->GetS());
    const std::uint16_t yes = entry(cmd);
    const std::uint16_t no = entry(cmd);
    machine(slf)->setState(index, new AI_StateIsAct(yes, no, act, actor));
}

// The two floats come before the successor in the script but after it in the constructor.
void n_setstatetimeplan(void* slf, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    const float minimum = cmd->In()->GetF();
    const float maximum = cmd->In()->GetF();
    const std::uint16_t next = entry(cmd);
    machine(slf)->setState(index, new AI_StateTimePlan(next, minimum, maximum));
}

}  // namespace

// Binds script names to the handlers above. A signature has the result type before the name and
// the argument types after it, and these must agree with what the handler reads: "isi" in
// v_setstateact_isi matches its GetI(), GetS(), GetI().
bool zrvaistatemachine_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_AI_StateMachine");
    cl->SetInstanceSize(sizeof(ZRV_AI_StateMachine));
    // Names the parent class, so the nroot commands are available on this class as well.
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The four-character codes in this list are all different, and a new command needs one that is
    // not taken yet.
    cl->AddCmd("v_beginstates_i", MAKE_FOURCC('B', 'S', 'T', 'A'), n_beginstates);
    cl->AddCmd("v_endstates_v", MAKE_FOURCC('E', 'S', 'T', 'A'), n_endstates);
    cl->AddCmd("v_setstateact_isi", MAKE_FOURCC('S', 'S', 'A', '_'), n_setstateact);
    // One template instance per state class, so a further state with a single successor needs just
    // a line here and no handler.
    cl->AddCmd("v_setstatestop_ii", MAKE_FOURCC('S', 'S', 'S', '_'), setFinal<AI_StateStop>);
    cl->AddCmd("v_setstatechase_ii", MAKE_FOURCC('S', 'S', 'C', '_'), setFinal<AI_StateChase>);
    cl->AddCmd("v_setstateattack_ii", MAKE_FOURCC('S', 'S', 'A', 'T'), setFinal<AI_StateAttack>);
    cl->AddCmd("v_setstatewander_ii", MAKE_FOURCC('S', 'S', 'W', 'A'), setFinal<AI_StateWander>);
    cl->AddCmd("v_setstateissee_iii", MAKE_FOURCC('S', 'S', 'I', 'S'), n_setstateissee);
    cl->AddCmd("v_setstateisseeinvisible_iii", MAKE_FOURCC('S', 'I', 'S', 'I'), n_setstateisseeinvisible);
    cl->AddCmd("v_setstateishear_iii", MAKE_FOURCC('S', 'S', 'I', 'H'), setCondition<AI_StateIsHear>);
    cl->AddCmd("v_setstateistouch_iii", MAKE_FOURCC('S', 'S', 'I', 'T'), setCondition<AI_StateIsTouch>);
    cl->AddCmd("v_setstateisaccessible_iii", MAKE_FOURCC('S', 'S', 'I', 'A'), setCondition<AI_StateIsAccessible>);
    cl->AddCmd("v_setstateisinoptimum_iii", MAKE_FOURCC('S', 'S', 'I', 'O'), setCondition<AI_StateIsInOptimum>);
    cl->AddCmd("v_setstateisfeedback_isii", MAKE_FOURCC('S', 'S', 'I', 'F'), n_setstateisfeedback);
    cl->AddCmd("v_setstateisinrange_iii", MAKE_FOURCC('S', 'S', 'I', 'R'), setCondition<AI_StateIsInRange>);
    cl->AddCmd("v_setstateisact_issii", MAKE_FOURCC('S', 'I', 'A', '_'), n_setstateisact);
    cl->AddCmd("v_setstatetimeplan_iffi", MAKE_FOURCC('S', 'S', 'T', 'P'), n_setstatetimeplan);
    // Takes no durations, unlike v_setstatetimeplan_iffi, only the two successors.
    cl->AddCmd("v_setstateistimeplan_iii", MAKE_FOURCC('S', 'I', 'T', 'P'), setCondition<AI_StateIsTimePlan>);
    cl->EndCmds();
    return true;
}
