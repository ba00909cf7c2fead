// Registration and script commands of ZRV_PHY_Agent. The commands go
// through the agent's pose and body operations.
#include "ZRV_PHY_Agent.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

// Commands arrive with an untyped object pointer and the cast isn't checked, so these handlers may
// be registered only for this class or classes derived from it.
static ZRV_PHY_Agent* self(void* slf) { return static_cast<ZRV_PHY_Agent*>(slf); }

// Each call to In() takes the next argument, so the reads stand in separate statements. As
// arguments of one constructor call, C++ would not fix their order and x, y and z could change
// places.
static vector3 inVector3(nCmd* cmd)
{
    vector3 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    return v;
}

static void outVector3(nCmd* cmd, const vector3& v)
{
    cmd->Out()->SetF(v.x);
    cmd->Out()->SetF(v.y);
    cmd->Out()->SetF(v.z);
}

// The setter is virtual, so a subclass that overrides it also gets the script's call.
static void n_settranslation(void* slf, nCmd* cmd) { self(slf)->setTranslation(inVector3(cmd)); }
static void n_setlinearvelocity(void* slf, nCmd* cmd) { self(slf)->setLinearVelocity(inVector3(cmd)); }
static void n_setangularvelocity(void* slf, nCmd* cmd) { self(slf)->setAngularVelocity(inVector3(cmd)); }
// Returns the pose stored in the agent, not the body's own. While a body moves, that is the
// blended pose shown last, which can trail the simulation by up to one step.
static void n_gettranslation(void* slf, nCmd* cmd) { outVector3(cmd, self(slf)->getTranslation()); }
static void n_getlinearvelocity(void* slf, nCmd* cmd) { outVector3(cmd, self(slf)->getLinearVelocity()); }
static void n_getangularvelocity(void* slf, nCmd* cmd) { outVector3(cmd, self(slf)->getAngularVelocity()); }

// Scripts give the scalar part last, so no rotation is 0 0 0 1. The values pass on as given,
// without being normalised here.
static void n_setquaternionrotation(void* slf, nCmd* cmd)
{
    quaternion q;
    q.x = cmd->In()->GetF();
    q.y = cmd->In()->GetF();
    q.z = cmd->In()->GetF();
    q.w = cmd->In()->GetF();
    self(slf)->setQuaternionRotation(q);
}

static void n_getquaternionrotation(void* slf, nCmd* cmd)
{
    const quaternion q = self(slf)->getQuaternionRotation();
    cmd->Out()->SetF(q.x);
    cmd->Out()->SetF(q.y);
    cmd->Out()->SetF(q.z);
    cmd->Out()->SetF(q.w);
}

// In each prototype the letters before the name are results and those after it are arguments. They
// must match the handler's Out() and In() calls, and each four-character code must stay unique
// within the class.
bool zrvphyagent_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PHY_Agent");
    cl->SetInstanceSize(sizeof(ZRV_PHY_Agent));
    ks->AddClass("zrvagent", cl);
    cl->BeginCmds();
    cl->AddCmd("v_settranslation_fff", MAKE_FOURCC('S', 'T', 'R', 'A'), n_settranslation);
    cl->AddCmd("v_setquaternionrotation_ffff", MAKE_FOURCC('S', 'Q', 'R', 'O'), n_setquaternionrotation);
    cl->AddCmd("v_setlinearvelocity_fff", MAKE_FOURCC('S', 'L', 'I', 'V'), n_setlinearvelocity);
    cl->AddCmd("v_setangularvelocity_fff", MAKE_FOURCC('S', 'A', 'N', 'V'), n_setangularvelocity);
    cl->AddCmd("fff_gettranslation_v", MAKE_FOURCC('G', 'T', 'R', 'A'), n_gettranslation);
    cl->AddCmd("ffff_getquaternionrotation_v", MAKE_FOURCC('G', 'Q', 'R', 'O'), n_getquaternionrotation);
    cl->AddCmd("fff_getlinearvelocity_v", MAKE_FOURCC('G', 'L', 'I', 'V'), n_getlinearvelocity);
    cl->AddCmd("fff_getangularvelocity_v", MAKE_FOURCC('G', 'A', 'N', 'V'), n_getangularvelocity);
    cl->EndCmds();
    return true;
}
