// Registration, script commands and save commands of nAnimMixer.
#include "animmixer/nanimmixer.h"
#include "ncmdvalues.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/nvariableserver.h"
#include "script/npersistserver.h"

namespace {

nAnimMixer* mixer(void* slf) { return static_cast<nAnimMixer*>(slf); }

void n_beginjoints(void* slf, nCmd* cmd) { mixer(slf)->BeginJoints(cmd->In()->GetI()); }

// The arguments leave the command in signature order: index, parent, three translation floats,
// four rotation floats, three scale floats, name. Each goes into a local first because C++ does
// not fix the order in which call arguments are evaluated; only the last read may stay inside the
// call.
void n_setjoint(void* slf, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    const int parent = cmd->In()->GetI();
    const vector3 t = nCmdValues::inVector3(cmd);
    const quaternion q = nCmdValues::inQuaternion(cmd);
    const vector3 s = nCmdValues::inVector3(cmd);
    mixer(slf)->SetJoint(index, parent, t, q, s, cmd->In()->GetS());
}

// Nothing is left to close, since BeginJoints and SetJoint take effect at once. The command still
// has to exist because SaveCmds writes it after the joints.
void n_endjoints(void*, nCmd*) {}
void n_getnumjoints(void* slf, nCmd* cmd) { cmd->Out()->SetI(mixer(slf)->GetNumJoints()); }

// Gives back the setup pose of a joint, not its blended state, in the order its signature
// promises. The stored name handle is turned back into text.
void n_getjoint(void* slf, nCmd* cmd)
{
    int parent;
    vector3 t, s;
    quaternion q;
    nVariable::Handle name;
    mixer(slf)->GetJoint(cmd->In()->GetI(), parent, t, q, s, name);
    cmd->Out()->SetI(parent);
    nCmdValues::outVector3(cmd, t);
    nCmdValues::outQuaternion(cmd, q);
    nCmdValues::outVector3(cmd, s);
    cmd->Out()->SetS(nVariableServer::Instance()->GetVariableName(name));
}

void n_addtimeline(void* slf, nCmd* cmd) { mixer(slf)->AddTimeline(cmd->In()->GetS()); }
void n_remtimeline(void* slf, nCmd* cmd) { mixer(slf)->RemTimeline(cmd->In()->GetS()); }

// The timeline name is taken out first so that the two string reads cannot swap.
void n_settimevariable(void* slf, nCmd* cmd)
{
    const char* timeline = cmd->In()->GetS();
    mixer(slf)->SetTimeVariable(timeline, cmd->In()->GetS());
}

void n_addtime(void* slf, nCmd* cmd) { mixer(slf)->AddTime(cmd->In()->GetF()); }
void n_process(void* slf, nCmd*) { mixer(slf)->Process(); }
void n_attachikskeleton(void* slf, nCmd* cmd) { mixer(slf)->AttachIKSkeleton(cmd->In()->GetS()); }
// Lets a script keep joints that an IK skeleton bends out of the blend.
void n_setanimatedjointsonly(void* slf, nCmd* cmd) { mixer(slf)->SetAnimatedJointsOnly(cmd->In()->GetB()); }

}  // namespace

// In the signatures the letters before the command name are the results and those after it the
// arguments, with v for none. SaveCmds finds its commands by the four-character codes, so a code
// changed here must change there too.
bool nanimmixer_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nAnimMixer");
    cl->SetInstanceSize(sizeof(nAnimMixer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_beginjoints_i", MAKE_FOURCC('B', 'J', 'N', 'T'), n_beginjoints);
    cl->AddCmd("v_setjoint_iiffffffffffs", MAKE_FOURCC('S', 'J', 'N', 'T'), n_setjoint);
    cl->AddCmd("v_endjoints_v", MAKE_FOURCC('E', 'J', 'N', 'T'), n_endjoints);
    cl->AddCmd("i_getnumjoints_v", MAKE_FOURCC('G', 'N', 'J', 'T'), n_getnumjoints);
    cl->AddCmd("iffffffffffs_getjoint_i", MAKE_FOURCC('G', 'J', 'N', 'T'), n_getjoint);
    cl->AddCmd("v_addtimeline_s", MAKE_FOURCC('A', 'D', 'T', 'L'), n_addtimeline);
    cl->AddCmd("v_remtimeline_s", MAKE_FOURCC('R', 'M', 'T', 'M'), n_remtimeline);
    cl->AddCmd("v_settimevariable_ss", MAKE_FOURCC('S', 'T', 'T', 'V'), n_settimevariable);
    cl->AddCmd("v_addtime_f", MAKE_FOURCC('A', 'D', 'T', 'M'), n_addtime);
    cl->AddCmd("v_process_v", MAKE_FOURCC('P', 'R', 'C', 'S'), n_process);
    cl->AddCmd("v_attachikskeleton_s", MAKE_FOURCC('A', 'I', 'K', 'S'), n_attachikskeleton);
    cl->AddCmd("v_setanimatedjointsonly_b", MAKE_FOURCC('S', 'A', 'J', 'O'), n_setanimatedjointsonly);
    cl->EndCmds();
    return true;
}

// The order written is the order needed on replay: the joint count makes room for the joints, and
// a timeline must be added before its time variable can be set on it.
bool nAnimMixer::SaveCmds(nPersistServer* ps)
{
    if (!nRoot::SaveCmds(ps))
        return false;
    nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('B', 'J', 'N', 'T'));
    cmd->In()->SetI(GetNumJoints());
    ps->PutCmd(cmd);
    for (int i = 0; i < GetNumJoints(); i++) {
        const nCharJoint& joint = skeleton.GetJointAt(i);
        cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'J', 'N', 'T'));
        cmd->In()->SetI(i);
        cmd->In()->SetI(joint.GetParentJointIndex());
        // The pose values are saved rather than the current ones, which Process overwrites with
        // the blend.
        nCmdValues::putVector3(cmd, joint.GetPoseTranslate());
        nCmdValues::putQuaternion(cmd, joint.GetPoseRotate());
        nCmdValues::putVector3(cmd, joint.GetPoseScale());
        cmd->In()->SetS(nVariableServer::Instance()->GetVariableName(jointNames[i]));
        ps->PutCmd(cmd);
    }
    ps->PutCmd(ps->GetCmd(this, MAKE_FOURCC('E', 'J', 'N', 'T')));
    for (int i = 0; i < entries.Size(); i++) {
        nAnimTimeline* timeline = GetTimelineAt(i);
        // An entry whose timeline cannot be resolved now is left out, together with its time
        // variable.
        if (!timeline)
            continue;
        cmd = ps->GetCmd(this, MAKE_FOURCC('A', 'D', 'T', 'L'));
        // The bare name is enough, because AddTimeline puts the mixer's own path in front of it.
        cmd->In()->SetS(timeline->GetName());
        ps->PutCmd(cmd);
        // An entry without a time variable needs no command, since a new entry is not given one by
        // AddTimeline.
        if (entries[i].timeVariable == nVariable::InvalidHandle)
            continue;
        cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'T', 'T', 'V'));
        cmd->In()->SetS(timeline->GetName());
        cmd->In()->SetS(nVariableServer::Instance()->GetVariableName(entries[i].timeVariable));
        ps->PutCmd(cmd);
    }
    return true;
}
