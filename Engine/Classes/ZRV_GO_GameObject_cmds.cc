// Registration and script commands of ZRV_GO_GameObject, inherited by every
// game object. Vectors travel as their components, a matrix as its 16
// elements row by row.
#include "ZRV_GO_GameObject.h"
#include "ZRV_Agent.h"
#include "ZRV_PRM_Creator.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

// The cast is unchecked, so the handlers here may be registered only on this class or on classes
// derived from it.
static ZRV_GO_GameObject* self(void* slf) { return static_cast<ZRV_GO_GameObject*>(slf); }

static vector3 inVector3(nCmd* cmd)
{
    // One statement per component keeps the order x, y, z. Reading all three as arguments of a
    // single constructor call would leave the order to the compiler, since C++ does not fix the
    // order in which arguments are evaluated.
    vector3 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    return v;
}

static void outVector3(nCmd* cmd, const vector3& v)
{
    // The order has to match inVector3, so that the three results of a getter can be passed to the
    // matching setter as they are.
    cmd->Out()->SetF(v.x);
    cmd->Out()->SetF(v.y);
    cmd->Out()->SetF(v.z);
}

static void outObject(nCmd* cmd, nRoot* object) { cmd->Out()->SetO(object); }

static void n_createcreator(void* slf, nCmd* cmd) { outObject(cmd, self(slf)->createCreator()); }
static void n_settranslation(void* slf, nCmd* cmd) { self(slf)->setTranslation(inVector3(cmd)); }
static void n_setrotation(void* slf, nCmd* cmd) { self(slf)->setRotation(inVector3(cmd)); }
static void n_setquaternionrotation(void* slf, nCmd* cmd)
{
    // The scalar part comes last: a script passes the identity rotation as 0, 0, 0, 1.
    // n_getquaternionrotation returns the parts in the same order.
    quaternion q;
    q.x = cmd->In()->GetF();
    q.y = cmd->In()->GetF();
    q.z = cmd->In()->GetF();
    q.w = cmd->In()->GetF();
    self(slf)->setQuaternionRotation(q);
}
static void n_setscale(void* slf, nCmd* cmd) { self(slf)->setScale(inVector3(cmd)); }
// Takes no target position: it hands the transform the object already has on to its agents. A
// script sets the transform first and calls this afterwards, the order the gate uses for its state
// objects.
static void n_move(void* slf, nCmd*) { self(slf)->pushTransformToAgents(); }
static void n_gettranslation(void* slf, nCmd* cmd) { outVector3(cmd, self(slf)->getPosition()); }
static void n_getrotation(void* slf, nCmd* cmd) { outVector3(cmd, self(slf)->getRotation()); }
static void n_getquaternionrotation(void* slf, nCmd* cmd)
{
    const quaternion& q = self(slf)->getQuaternionRotation();
    cmd->Out()->SetF(q.x);
    cmd->Out()->SetF(q.y);
    cmd->Out()->SetF(q.z);
    cmd->Out()->SetF(q.w);
}
static void n_getscale(void* slf, nCmd* cmd) { outVector3(cmd, self(slf)->getScale()); }
static void n_gettransformation(void* slf, nCmd* cmd)
{
    const matrix44& m = self(slf)->getTransformation();
    // Element m[row][col] is result number row * 4 + col, counted from 0, so m[1][2] comes out as
    // number 6, the seventh value.
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 4; col++)
            cmd->Out()->SetF(m.m[row][col]);
}
static void n_settransformation(void* slf, nCmd* cmd)
{
    // The loops below fill all 16 elements, so nothing of the matrix's initial content survives.
    // They run in the order n_gettransformation writes, which lets a script feed the result of one
    // command to the other.
    matrix44 m;
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 4; col++)
            m.m[row][col] = cmd->In()->GetF();
    self(slf)->setTransformation(m);
}
// This is the lock of the object as a whole. A gate's numbered locks are asked for with a command
// of their own.
static void n_islocked(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->isLocked()); }
static void n_getvisualagent(void* slf, nCmd* cmd) { outObject(cmd, self(slf)->getVisualAgent()); }
static void n_getphysicalagent(void* slf, nCmd* cmd) { outObject(cmd, self(slf)->getPhysicalAgent()); }
static void n_getsoundagent(void* slf, nCmd* cmd) { outObject(cmd, self(slf)->getSoundAgent()); }
static void n_getroleagent(void* slf, nCmd* cmd) { outObject(cmd, self(slf)->getRoleAgent()); }
static void n_getscriptagent(void* slf, nCmd* cmd) { outObject(cmd, self(slf)->getScriptAgent()); }

// Describes the class to the kernel: name and instance size first, then the parent class, then the
// command table, which has to stand between BeginCmds and EndCmds.
bool zrvgogameobject_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GO_GameObject");
    // A derived class has more members and must give its own size in its own init function, as the
    // gate and the gun do.
    cl->SetInstanceSize(sizeof(ZRV_GO_GameObject));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The letters before the first underscore are the results and those after the last one the
    // arguments: o an object, f a float, b a bool, v nothing. They must agree with what the
    // handler reads and writes, so a change to one needs a change to the other. The four-character
    // codes have to stay distinct.
    cl->AddCmd("o_createcreator_v", MAKE_FOURCC('C', 'R', 'C', 'R'), n_createcreator);
    cl->AddCmd("v_settranslation_fff", MAKE_FOURCC('S', 'T', 'R', 'A'), n_settranslation);
    cl->AddCmd("v_setrotation_fff", MAKE_FOURCC('S', 'R', 'O', 'T'), n_setrotation);
    cl->AddCmd("v_setquaternionrotation_ffff", MAKE_FOURCC('S', 'Q', 'R', 'O'), n_setquaternionrotation);
    cl->AddCmd("v_setscale_fff", MAKE_FOURCC('S', 'S', 'C', 'A'), n_setscale);
    cl->AddCmd("v_move_v", MAKE_FOURCC('M', 'O', 'V', 'E'), n_move);
    cl->AddCmd("fff_gettranslation_v", MAKE_FOURCC('G', 'T', 'R', 'A'), n_gettranslation);
    cl->AddCmd("fff_getrotation_v", MAKE_FOURCC('G', 'R', 'O', 'T'), n_getrotation);
    cl->AddCmd("ffff_getquaternionrotation_v", MAKE_FOURCC('G', 'Q', 'R', 'O'), n_getquaternionrotation);
    cl->AddCmd("fff_getscale_v", MAKE_FOURCC('G', 'S', 'C', 'A'), n_getscale);
    // Sixteen letters f for the 4 by 4 loop of the handler.
    cl->AddCmd("ffffffffffffffff_gettransformation_v", MAKE_FOURCC('G', 'M', 'A', 'T'), n_gettransformation);
    cl->AddCmd("v_settransformation_ffffffffffffffff", MAKE_FOURCC('S', 'M', 'A', 'T'), n_settransformation);
    cl->AddCmd("b_islocked_v", MAKE_FOURCC('I', 'L', 'O', 'C'), n_islocked);
    cl->AddCmd("o_getvisualagent_v", MAKE_FOURCC('G', 'V', 'I', 'A'), n_getvisualagent);
    cl->AddCmd("o_getphysicalagent_v", MAKE_FOURCC('G', 'P', 'H', 'A'), n_getphysicalagent);
    cl->AddCmd("o_getsoundagent_v", MAKE_FOURCC('G', 'S', 'N', 'A'), n_getsoundagent);
    cl->AddCmd("o_getroleagent_v", MAKE_FOURCC('G', 'R', 'O', 'A'), n_getroleagent);
    cl->AddCmd("o_getscriptagent_v", MAKE_FOURCC('G', 'S', 'R', 'A'), n_getscriptagent);
    cl->EndCmds();
    return true;
}
