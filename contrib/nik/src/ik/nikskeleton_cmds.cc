// Registration, script commands and save commands of nIKSkeleton.
#include "ik/nikskeleton.h"
#include "ncmdvalues.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"

namespace {

nIKSkeleton* skel(void* slf) { return static_cast<nIKSkeleton*>(slf); }

// Passing true makes the skeleton allocate its own joints, which setJoint needs as the place to
// store them.
void n_beginjoints(void* slf, nCmd* cmd) { skel(slf)->beginJoints(cmd->In()->GetI(), true); }

void n_setjoint(void* slf, nCmd* cmd)
{
    // Each read takes the next argument, and C++ leaves the order of evaluation within a call
    // open, so the values are read into locals first. The ten floats are translation (3), rotation
    // as x, y, z, w (4) and scale (3).
    const int index = cmd->In()->GetI();
    const int parent = cmd->In()->GetI();
    const vector3 t = nCmdValues::inVector3(cmd);
    const quaternion q = nCmdValues::inQuaternion(cmd);
    const vector3 s = nCmdValues::inVector3(cmd);
    skel(slf)->setJoint(index, parent, t, q, s);
}

void n_endjoints(void* slf, nCmd*) { skel(slf)->endJoints(); }
void n_updatebones(void* slf, nCmd*) { skel(slf)->updateBones(); }
void n_updatejoints(void* slf, nCmd*) { skel(slf)->updateJoints(); }

void n_setboneenabled(void* slf, nCmd* cmd)
{
    // The joint has to be read in a statement of its own, before the flag that follows it.
    const int joint = cmd->In()->GetI();
    skel(slf)->setBoneEnabled(joint, cmd->In()->GetB());
}

// Acts at once on a bone that already exists, unlike setboneconfiguration, which waits for
// endjoints.
void n_setbonedof(void* slf, nCmd* cmd)
{
    const int joint = cmd->In()->GetI();
    const bool limited = cmd->In()->GetB();
    const vector3 minimum = nCmdValues::inVector3(cmd);
    const vector3 maximum = nCmdValues::inVector3(cmd);
    skel(slf)->setBoneDOF(joint, limited, minimum, maximum);
}

// A root joint has no bone: its bone getters answer the origin and the identity.
const nIKBone* boneOf(void* slf, nCmd* cmd)
{
    const int joint = cmd->In()->GetI();
    n_assert(joint >= 0);
    // Null for a root joint and for one not set up yet; both are logged and the getter still
    // answers. An index past the last joint stops in getJointExt instead.
    const nIKBone* bone = skel(slf)->getBone(joint);
    if (!bone)
        n_printf("nIKSkeleton '%s': no bone ends at joint %d.\n", skel(slf)->GetFullName().Get(), joint);
    return bone;
}

void n_getboneglobalposition(void* slf, nCmd* cmd)
{
    const nIKBone* bone = boneOf(slf, cmd);
    nCmdValues::outVector3(cmd, bone ? bone->getGlobalPosition() : vector3());
}

void n_getboneglobalrotation(void* slf, nCmd* cmd)
{
    const nIKBone* bone = boneOf(slf, cmd);
    nCmdValues::outQuaternion(cmd, bone ? bone->getGlobalRotation() : quaternion());
}

// Unlike a missing bone, a missing joint is fatal here, so the callers use the result without a
// check.
const nCharJoint* jointOf(void* slf, nCmd* cmd)
{
    const nCharJoint* joint = skel(slf)->getJoint(cmd->In()->GetI());
    n_assert2(joint, "the joint is set up");
    return joint;
}

void n_getjointglobalposition(void* slf, nCmd* cmd)
{
    nCmdValues::outVector3(cmd, nIKBone::jointPosition(jointOf(slf, cmd)));
}

void n_getjointglobalrotation(void* slf, nCmd* cmd)
{
    nCmdValues::outQuaternion(cmd, nIKBone::jointRotation(jointOf(slf, cmd)));
}

void n_setboneconfiguration(void* slf, nCmd* cmd)
{
    const int joint = cmd->In()->GetI();
    const bool enabled = cmd->In()->GetB();
    // Turns the word into a mode number from 0 to 8; an unknown word ends in n_error.
    const int mode = nIKSkeleton::modeOfWord(cmd->In()->GetS());
    const vector3 minimum = nCmdValues::inVector3(cmd);
    const vector3 maximum = nCmdValues::inVector3(cmd);
    skel(slf)->setBoneConfiguration(joint, enabled, mode, minimum, maximum);
}

void n_setiterationsnumber(void* slf, nCmd* cmd) { skel(slf)->setIterationsNumber(cmd->In()->GetI()); }

}  // namespace

bool nikskeleton_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nIKSkeleton");
    cl->SetInstanceSize(sizeof(nIKSkeleton));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The letters after the last underscore are the input types and must match the handler's reads
    // in number and order: the six f of setbonedof are the two limit vectors.
    cl->AddCmd("v_beginjoints_i", MAKE_FOURCC('B', 'J', 'N', 'T'), n_beginjoints);
    cl->AddCmd("v_setjoint_iiffffffffff", MAKE_FOURCC('S', 'J', 'N', 'T'), n_setjoint);
    cl->AddCmd("v_endjoints_v", MAKE_FOURCC('E', 'J', 'N', 'T'), n_endjoints);
    cl->AddCmd("v_updatebones_v", MAKE_FOURCC('U', 'B', 'O', 'N'), n_updatebones);
    cl->AddCmd("v_updatejoints_v", MAKE_FOURCC('U', 'J', 'O', 'I'), n_updatejoints);
    cl->AddCmd("v_setboneenabled_ib", MAKE_FOURCC('S', 'B', 'E', 'N'), n_setboneenabled);
    cl->AddCmd("v_setbonedof_ibffffff", MAKE_FOURCC('S', 'B', 'D', 'F'), n_setbonedof);
    cl->AddCmd("fff_getboneglobalposition_i", MAKE_FOURCC('G', 'B', 'G', 'P'), n_getboneglobalposition);
    cl->AddCmd("ffff_getboneglobalrotation_i", MAKE_FOURCC('G', 'B', 'G', 'R'), n_getboneglobalrotation);
    cl->AddCmd("fff_getjointglobalposition_i", MAKE_FOURCC('G', 'J', 'G', 'P'), n_getjointglobalposition);
    cl->AddCmd("ffff_getjointglobalrotation_i", MAKE_FOURCC('G', 'J', 'G', 'R'), n_getjointglobalrotation);
    // saveConfiguration looks this command up by the same four-character code, so the two must
    // change together.
    cl->AddCmd("v_setboneconfiguration_ibsffffff", MAKE_FOURCC('S', 'B', 'C', 'F'), n_setboneconfiguration);
    cl->AddCmd("v_setiterationsnumber_i", MAKE_FOURCC('S', 'I', 'N', 'U'), n_setiterationsnumber);
    cl->EndCmds();
    return true;
}

// Writes the arguments in the order in which n_setboneconfiguration reads them: joint, enabled,
// word, minimum, maximum. A change to one side needs the same change on the other, or saved files
// load wrongly.
void nIKSkeleton::saveConfiguration(nPersistServer* ps, const BoneConfiguration& config)
{
    nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'B', 'C', 'F'));
    cmd->In()->SetI(config.joint);
    cmd->In()->SetB(config.enabled);
    cmd->In()->SetS(wordOfConfiguration(config));
    nCmdValues::putVector3(cmd, config.minimum);
    nCmdValues::putVector3(cmd, config.maximum);
    ps->PutCmd(cmd);
}

// The bones already set up come first, so that configurations queued after
// the set-up still win when the file is applied.
bool nIKSkeleton::SaveCmds(nPersistServer* ps)
{
    if (!nRoot::SaveCmds(ps))
        return false;
    for (int i = 0; i < getJointsNumber(); i++) {
        const nIKJointExt* ext = m_arr_joint_exts[size_t(i)].get();
        // Slots not set up and root joints have no bone to save.
        if (!ext || !ext->getBone())
            continue;
        const BoneConfiguration config = configurationOf(i, ext->getBone());
        // Bones still in the default state are left out, which keeps the file short.
        if (!isDefault(config))
            saveConfiguration(ps, config);
    }
    // These are still waiting for endJoints. They keep their order, because for two entries on the
    // same joint the later one wins.
    for (const BoneConfiguration& config : m_arr_bone_configs)
        saveConfiguration(ps, config);
    return true;
}
