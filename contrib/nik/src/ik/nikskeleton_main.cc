/*
 * Builds and keeps the bones of an IK skeleton over a set of joints. beginJoints makes the slots,
 * setJoint or addJointExt fills them with parents before children, and endJoints applies the bone
 * configurations queued by then. Each joint with a parent gets one bone that ends at it, so bones
 * are addressed by the index of their end joint. Afterwards updateBones reads the joints into the
 * bones and updateJoints writes them back.
 */
#include "ik/nikskeleton.h"
#include "kernel/nlog.h"

nIKSkeleton::nIKSkeleton() :
    m_arr_bone_configs(0, 16)
{
}

nIKSkeleton::~nIKSkeleton() = default;

void nIKSkeleton::beginJoints(int count, bool ownJoints)
{
    n_assert2(count > 0, "i_cnt > 0");
    // The queued configurations are not cleared, so those given before beginJoints still reach the
    // new bones.
    m_arr_bones.clear();
    m_arr_joint_exts.clear();
    // The slots start as null, which is how a joint not yet set up is recognised later.
    m_arr_joint_exts.resize(size_t(count));
    m_arr_joints.Clear();
    // The array gets its full size now because records and bones keep pointers to its elements.
    // Without own joints it stays empty and setJoint asserts.
    if (ownJoints)
        m_arr_joints.SetFixedSize(count);
}

void nIKSkeleton::setJoint(int index, int parentIndex, const vector3& translation, const quaternion& rotation,
                           const vector3& scale)
{
    n_assert2(index >= 0 && index < m_arr_joints.Size(), "No space for this internal joint!");
    nCharJoint joint;
    joint.SetParentJointIndex(parentIndex);
    if (parentIndex != -1) {
        nIKJointExt* parent = getJointExt(parentIndex);
        n_assert2(parent, "the parent joint is set before its child");
        joint.SetParentJoint(parent->getJoint());
    }
    joint.SetTranslate(translation);
    joint.SetRotate(rotation);
    joint.SetScale(scale);
    // Evaluated before the copy, so that the stored joint already has its matrix when children and
    // bones read it.
    joint.Evaluate();
    m_arr_joints[index] = joint;
    // The record must point at the array element, since the local joint is gone after the return.
    addJointExt(index, &m_arr_joints[index]);
}

// Adds the record of a joint and, below a root, its bone. Joints 0, 1 and 2 in a row give two
// bones: 0 to 1 without a parent bone, and 1 to 2 with the first as parent. Add an index only once
// after beginJoints, because the parent's child list holds raw pointers to the records.
void nIKSkeleton::addJointExt(int index, nCharJoint* joint)
{
    n_assert(index >= 0 && index < getJointsNumber());
    nIKBone* bone = nullptr;
    nIKJointExt* parent = nullptr;
    if (joint->GetParentJointIndex() >= 0) {
        parent = getJointExt(joint->GetParentJointIndex());
        n_assert2(parent, "the parent joint is added before its child");
        // Bones are held by pointer, so their addresses survive growth of the vector. Parents come
        // first in it, an order the loops over all bones rely on.
        m_arr_bones.push_back(std::make_unique<nIKBone>(parent->getJoint(), joint, parent->getBone()));
        bone = m_arr_bones.back().get();
    }
    m_arr_joint_exts[size_t(index)] = std::make_unique<nIKJointExt>(joint, index, bone);
    if (parent)
        parent->addChild(m_arr_joint_exts[size_t(index)].get());
}

void nIKSkeleton::endJoints()
{
    for (const BoneConfiguration& config : m_arr_bone_configs)
        applyConfiguration(config);
    // Emptied so that the next endJoints does not apply them again. Later calls to
    // setBoneConfiguration wait for that next endJoints.
    m_arr_bone_configs.Reset();
}

// Replaces all five flags and both limits of the bone. A configuration for a root joint asserts,
// as no bone ends there.
void nIKSkeleton::applyConfiguration(const BoneConfiguration& config)
{
    nIKJointExt* ptr_joint_ext = getJointExt(config.joint);
    n_assert(ptr_joint_ext);
    nIKBone* ptr_bone = ptr_joint_ext->getBone();
    n_assert(ptr_bone);
    ptr_bone->setFlag(nIKBone::ENABLED, config.enabled);
    ptr_bone->setFlag(nIKBone::LIMITED, config.limited);
    ptr_bone->setFlag(nIKBone::FIXED_X, config.fixedX);
    ptr_bone->setFlag(nIKBone::FIXED_Y, config.fixedY);
    ptr_bone->setFlag(nIKBone::FIXED_Z, config.fixedZ);
    ptr_bone->setLimits(config.minimum, config.maximum);
}

void nIKSkeleton::updateBones()
{
    for (const auto& bone : m_arr_bones)
        bone->updateFromJoints();
}

// Sets the rotations of the start joints of all bones, disabled ones included, but does not
// evaluate the joints.
void nIKSkeleton::updateJoints()
{
    for (const auto& bone : m_arr_bones)
        bone->writeToJoint();
}

// The angles to freeze are those of the current pose, so the bones are read from the joints first.
void nIKSkeleton::updateBonesAndFixAxes()
{
    updateBones();
    for (const auto& bone : m_arr_bones)
        if (bone->hasFixedAxis())
            bone->fixAxes();
}

// Pairs the bones by position, so both skeletons must have been built from the same joints in the
// same order. Configurations still queued are not copied.
void nIKSkeleton::copyConfiguration(nIKSkeleton* ptr_skeleton_other) const
{
    n_assert(getBonesNumber() == ptr_skeleton_other->getBonesNumber());
    for (int i = 0; i < getBonesNumber(); i++) {
        const nIKBone* from = getBoneAt(i);
        nIKBone* to = ptr_skeleton_other->getBoneAt(i);
        vector3 minimum, maximum;
        from->getLimits(minimum, maximum);
        to->setFlags(from->getFlags());
        to->setLimits(minimum, maximum);
    }
}

// An index out of range is fatal, while a slot not set up yet gives null, which callers have to
// check.
nIKJointExt* nIKSkeleton::getJointExt(int i) const
{
    n_assert2(i >= 0 && i < getJointsNumber(), "joint index outside the IK skeleton");
    return m_arr_joint_exts[size_t(i)].get();
}

nCharJoint* nIKSkeleton::getJoint(int i) const
{
    nIKJointExt* ext = getJointExt(i);
    return ext ? ext->getJoint() : nullptr;
}

nIKBone* nIKSkeleton::getBone(int i) const
{
    nIKJointExt* ext = getJointExt(i);
    return ext ? ext->getBone() : nullptr;
}

nIKBone* nIKSkeleton::findBone(int i_child_joint_index, const char* what) const
{
    n_assert(i_child_joint_index >= 0);
    nIKBone* bone = getBone(i_child_joint_index);
    if (!bone)
        n_printf("nIKSkeleton '%s': %s: no bone ends at joint %d (a root joint, or one not set up).\n",
                 GetFullName().Get(), what, i_child_joint_index);
    return bone;
}

void nIKSkeleton::setBoneEnabled(int childJointIndex, bool enabled)
{
    if (nIKBone* bone = findBone(childJointIndex, "setboneenabled"))
        bone->setFlag(nIKBone::ENABLED, enabled);
}

// The fixed-axis flags stay as they are; only setBoneConfiguration and copyConfiguration replace
// them along with the limits.
void nIKSkeleton::setBoneDOF(int childJointIndex, bool limited, const vector3& minimum, const vector3& maximum)
{
    if (nIKBone* bone = findBone(childJointIndex, "setbonedof")) {
        bone->setFlag(nIKBone::LIMITED, limited);
        bone->setLimits(minimum, maximum);
    }
}

void nIKSkeleton::setBoneConfiguration(int i_child_joint_index, bool enabled, int mode, const vector3& minimum,
                                       const vector3& maximum)
{
    n_assert(i_child_joint_index >= 0);
    n_assert(mode >= 0 && mode <= 8);
    // modes 2 to 8 fix x, y, z, xy, xz, yz, xyz
    static const uint8_t fixed[9] = {0, 0, 1, 2, 4, 3, 5, 6, 7};
    // Bit 1 stands for x, 2 for y and 4 for z: mode 6 looks up 5, which fixes x and z. Mode 0 is
    // the only one without limits.
    m_arr_bone_configs.Append(BoneConfiguration{i_child_joint_index, enabled, mode > 0, (fixed[mode] & 1) != 0,
                                                (fixed[mode] & 2) != 0, (fixed[mode] & 4) != 0, minimum, maximum});
}

// The position of a word is its mode number, so the order must agree with the tables of
// setBoneConfiguration and wordOfConfiguration.
static const char* const s_mode_words[9] = {"disabled", "enabled", "fixedx", "fixedy", "fixedz",
                                            "fixedxy", "fixedxz", "fixedyz", "fixedxyz"};

int nIKSkeleton::modeOfWord(const char* word)
{
    for (int mode = 0; mode < 9; mode++)
        if (nString(word) == s_mode_words[mode])
            return mode;
    n_error("Invalid DOF parameter.");
}

const char* nIKSkeleton::wordOfConfiguration(const BoneConfiguration& config)
{
    if (!config.limited)
        return s_mode_words[0];
    if (!config.fixedX && !config.fixedY && !config.fixedZ)
        return s_mode_words[1];
    const int axes = (config.fixedX ? 1 : 0) | (config.fixedY ? 2 : 0) | (config.fixedZ ? 4 : 0);
    // The reverse of the table in setBoneConfiguration: x and z fixed give 5, then mode 6, then
    // "fixedxz". Entry 0 is not reached, because no fixed axis has returned above.
    static const int mode_of_axes[8] = {1, 2, 3, 5, 4, 6, 7, 8};
    return s_mode_words[mode_of_axes[axes]];
}

nIKSkeleton::BoneConfiguration nIKSkeleton::configurationOf(int jointIndex, const nIKBone* bone) const
{
    BoneConfiguration config{jointIndex, bone->isEnabled(), bone->isLimited(),
                             (bone->getFlags() & nIKBone::FIXED_X) != 0, (bone->getFlags() & nIKBone::FIXED_Y) != 0,
                             (bone->getFlags() & nIKBone::FIXED_Z) != 0, vector3(), vector3()};
    bone->getLimits(config.minimum, config.maximum);
    return config;
}

// The state that needs no command in a saved file. One flag or one nonzero limit is enough to have
// the bone saved.
bool nIKSkeleton::isDefault(const BoneConfiguration& config)
{
    const vector3 zero;
    return !config.enabled && !config.limited && !config.fixedX && !config.fixedY && !config.fixedZ &&
           config.minimum == zero && config.maximum == zero;
}
