// Registration and script commands of ZRV_SCR_Agent. A getter of a variable
// the agent lacks, or holds with another type, logs and answers zeros.
#include "ZRV_SCR_Agent.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static ZRV_SCR_Agent* self(void* slf) { return static_cast<ZRV_SCR_Agent*>(slf); }

// Shared end of the typed setters below; the type of the stored variable follows from the
// ZRV_DT_Parameter each one builds, so a setter of another type changes the type of an existing
// variable.
static void setVariable(void* slf, const char* name, const ZRV_DT_Parameter& value)
{
    self(slf)->setVariable(name, value);
}

// The named variable when it has the type, else null after a log line.
static const ZRV_DT_Parameter* typed(void* slf, const char* name, int type)
{
    ZRV_SCR_Agent* agent = self(slf);
    // isVariable is asked first because getVariable logs a missing name itself; this way a failed
    // lookup gives just the one line below.
    if (agent->isVariable(name) && agent->getVariable(name).getType() == type)
        return &agent->getVariable(name);
    n_printf("ZRV_SCR_Agent: '%s' has no %s variable '%s'.\n", agent->GetName(),
             ZRV_PRM_Script::typeToString(type).Get(), name);
    return nullptr;
}

static void n_setvariablebool(void* slf, nCmd* cmd)
{
    // The name is read in a statement of its own because the arguments must be taken in order, and
    // C++ does not fix the order in which the arguments of one call are evaluated.
    const char* name = cmd->In()->GetS();
    setVariable(slf, name, ZRV_DT_Parameter(cmd->In()->GetB()));
}
static void n_setvariablefloat(void* slf, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    setVariable(slf, name, ZRV_DT_Parameter(cmd->In()->GetF()));
}
static void n_setvariableint(void* slf, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    setVariable(slf, name, ZRV_DT_Parameter(cmd->In()->GetI()));
}
static void n_setvariablestring(void* slf, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    setVariable(slf, name, ZRV_DT_Parameter(cmd->In()->GetS()));
}
static void n_setvariablevector3(void* slf, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    vector3 v;
    // One statement per component keeps the reads in the order x, y, z, which is how the caller
    // passes them.
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    setVariable(slf, name, ZRV_DT_Parameter(v));
}
static void n_setvariablevector4(void* slf, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    vector4 v;
    // Read in the order x, y, z, w, matching the four floats in the command's signature.
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    v.w = cmd->In()->GetF();
    setVariable(slf, name, ZRV_DT_Parameter(v));
}

static void n_getvariablebool(void* slf, nCmd* cmd)
{
    // The type must match exactly, with no conversion: a variable set as int and asked for here
    // logs a line and gives false.
    const ZRV_DT_Parameter* value = typed(slf, cmd->In()->GetS(), ZRV_DT_Parameter::T_BOOL);
    cmd->Out()->SetB(value ? value->getBool() : false);
}
static void n_getvariablefloat(void* slf, nCmd* cmd)
{
    // An int variable is not widened to float; asking for it here gives 0.0.
    const ZRV_DT_Parameter* value = typed(slf, cmd->In()->GetS(), ZRV_DT_Parameter::T_FLOAT);
    cmd->Out()->SetF(value ? value->getFloat() : 0.0f);
}
static void n_getvariableint(void* slf, nCmd* cmd)
{
    // A script cannot tell a missing variable from one holding 0 by this result alone;
    // b_isvariable_s tells whether the name exists.
    const ZRV_DT_Parameter* value = typed(slf, cmd->In()->GetS(), ZRV_DT_Parameter::T_INT);
    cmd->Out()->SetI(value ? value->getInt() : 0);
}
static void n_getvariablestring(void* slf, nCmd* cmd)
{
    const ZRV_DT_Parameter* value = typed(slf, cmd->In()->GetS(), ZRV_DT_Parameter::T_STRING);
    // The fallback is an empty string rather than null, so the script gets a string in either
    // case.
    cmd->Out()->SetS(value ? value->getString().Get() : "");
}
static void n_getvariablevector3(void* slf, nCmd* cmd)
{
    const ZRV_DT_Parameter* value = typed(slf, cmd->In()->GetS(), ZRV_DT_Parameter::T_VECTOR3);
    // The fallback vector keeps the number of results the same: three floats go out whether or not
    // the variable was found.
    const vector3 v = value ? value->getVector3() : vector3();
    cmd->Out()->SetF(v.x);
    cmd->Out()->SetF(v.y);
    cmd->Out()->SetF(v.z);
}
static void n_getvariablevector4(void* slf, nCmd* cmd)
{
    const ZRV_DT_Parameter* value = typed(slf, cmd->In()->GetS(), ZRV_DT_Parameter::T_VECTOR4);
    // As with vector3, a failed lookup still sends out all the components, here four.
    const vector4 v = value ? value->getVector4() : vector4();
    cmd->Out()->SetF(v.x);
    cmd->Out()->SetF(v.y);
    cmd->Out()->SetF(v.z);
    cmd->Out()->SetF(v.w);
}

static void n_findcommandindexbyname(void* slf, nCmd* cmd)
{
    // Answers -1 for an unknown name. Test for it before passing the result to v_runcommand_i,
    // whose index check accepts only 0 up to the number of acts less one.
    cmd->Out()->SetI(self(slf)->findCommandIndexByName(cmd->In()->GetS()));
}
// Only queues the act; its text runs when the script server next works through the space's lists.
static void n_runcommand(void* slf, nCmd* cmd) { self(slf)->runCommand(cmd->In()->GetI()); }
static void n_stopcommand(void* slf, nCmd* cmd) { self(slf)->stopCommand(cmd->In()->GetI()); }
static void n_isvariable(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->isVariable(cmd->In()->GetS())); }

// Registers the class below "zrvagent" and adds its script commands. In each signature the letters
// before the name are the results and those after it the arguments, so "v_setvariablevector3_sfff"
// returns nothing and takes a string and three floats. The handler must read and write in exactly
// that order, and each four-character id must stay unique within the class.
bool zrvscragent_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_SCR_Agent");
    cl->SetInstanceSize(sizeof(ZRV_SCR_Agent));
    ks->AddClass("zrvagent", cl);
    cl->BeginCmds();
    cl->AddCmd("v_setvariablebool_sb", MAKE_FOURCC('S', 'P', 'B', '_'), n_setvariablebool);
    cl->AddCmd("v_setvariablefloat_sf", MAKE_FOURCC('S', 'P', 'F', '_'), n_setvariablefloat);
    cl->AddCmd("v_setvariableint_si", MAKE_FOURCC('S', 'P', 'I', '_'), n_setvariableint);
    cl->AddCmd("v_setvariablestring_ss", MAKE_FOURCC('S', 'P', 'S', '_'), n_setvariablestring);
    cl->AddCmd("v_setvariablevector3_sfff", MAKE_FOURCC('S', 'P', 'V', '3'), n_setvariablevector3);
    cl->AddCmd("v_setvariablevector4_sffff", MAKE_FOURCC('S', 'P', 'V', '4'), n_setvariablevector4);
    cl->AddCmd("b_getvariablebool_s", MAKE_FOURCC('G', 'P', 'B', '_'), n_getvariablebool);
    cl->AddCmd("f_getvariablefloat_s", MAKE_FOURCC('G', 'P', 'F', '_'), n_getvariablefloat);
    cl->AddCmd("i_getvariableint_s", MAKE_FOURCC('G', 'P', 'I', '_'), n_getvariableint);
    cl->AddCmd("s_getvariablestring_s", MAKE_FOURCC('G', 'P', 'S', '_'), n_getvariablestring);
    cl->AddCmd("fff_getvariablevector3_s", MAKE_FOURCC('G', 'P', 'V', '3'), n_getvariablevector3);
    cl->AddCmd("ffff_getvariablevector4_s", MAKE_FOURCC('G', 'P', 'V', '4'), n_getvariablevector4);
    cl->AddCmd("i_findcommandindexbyname_s", MAKE_FOURCC('F', 'C', 'M', 'D'), n_findcommandindexbyname);
    cl->AddCmd("v_runcommand_i", MAKE_FOURCC('R', 'C', 'M', 'D'), n_runcommand);
    cl->AddCmd("v_stopcommand_i", MAKE_FOURCC('S', 'C', 'M', 'D'), n_stopcommand);
    cl->AddCmd("b_isvariable_s", MAKE_FOURCC('I', 'P', 'B', '_'), n_isvariable);
    cl->EndCmds();
    return true;
}
