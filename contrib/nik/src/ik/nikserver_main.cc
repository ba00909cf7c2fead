/*
 * Bends a chain of bones so that its end reaches a target, by cyclic coordinate descent. moveBone
 * starts at the end bone and climbs through the enabled parents; at each one turnBone swings the
 * bone so that the chain's end points at the target, and after the topmost bone it starts again at
 * the end. If the skeleton updates from joints, the bones are read from them first and written
 * back afterwards; otherwise only the bones change.
 */
#include "ik/nikserver.h"
#include "kernel/nlog.h"
#include <cmath>

nIKServer* nIKServer::s_ptr_instance = nullptr;

nIKServer::nIKServer()
{
    s_ptr_instance = this;
}

nIKServer::~nIKServer()
{
    // A newer server may have taken over the pointer, and destroying an older one must not clear
    // it.
    if (s_ptr_instance == this)
        s_ptr_instance = nullptr;
}

// Climbs to the topmost bone reached through enabled bones only; null if the end bone is itself
// missing or disabled.
nIKBone* nIKServer::chainStart(nIKBone* end)
{
    nIKBone* start = nullptr;
    for (nIKBone* bone = end; bone && bone->isEnabled(); bone = bone->getParent())
        start = bone;
    return start;
}

namespace {

// Normalised unless too short to have a direction.
vector3 direction(const vector3& v)
{
    return v.len() > 1e-7f ? v.normalized() : v;
}

bool sameDirection(const vector3& a, const vector3& b)
{
    return std::fabs(a.x - b.x) <= 0.00001f && std::fabs(a.y - b.y) <= 0.00001f && std::fabs(a.z - b.z) <= 0.00001f;
}

float distance(const vector3& a, const vector3& b)
{
    const float d2 = (a - b).lensquared();
    return std::sqrt(d2 > 0.0f ? d2 : 0.0f);
}

}  // namespace

bool nIKServer::turnBone(nIKBone* bone, const vector3& target, const vector3& effector)
{
    const vector3 to_target = direction(target - bone->getGlobalPosition());
    const vector3 to_effector = direction(effector - bone->getGlobalPosition());
    if (sameDirection(to_target, to_effector))
        return false;
    const nIKBone* parent = bone->getEnabledParent();
    const vector3 local_target = parent ? parent->getGlobalRotation().conjugated().rotate(to_target) : to_target;
    // The effector is taken in the bone's own frame and the target in the parent's, so the arc
    // between them is the complete new local rotation, not an increment to the old one.
    const vector3 local_effector = bone->getGlobalRotation().conjugated().rotate(to_effector);
    bone->setLocalRotation(nIKBone::arc(local_effector, local_target));
    if (bone->isLimited())
        bone->applyLimits();
    bone->updateGlobal();
    for (nIKBone* child : bone->getChildren())
        child->updateGlobalRecursive();
    // Also true when the limits undid the turn, so the step maximum is what ends a chain held by
    // its limits.
    return true;
}

void nIKServer::moveBone(nIKSkeleton* skeleton, int jointIndex, const vector3& target) const
{
    const nIKJointExt* record = skeleton->getJointExt(jointIndex);
    n_assert2(record, "the joint is set up");
    nIKBone* end = record->getBone();
    const int maximum = skeleton->getIterationsNumber();
    nIKBone* ptr_start_bone = nullptr;
    if (skeleton->isUpdateFromJoints()) {
        ptr_start_bone = chainStart(end);
        n_assert(ptr_start_bone);
        ptr_start_bone->updateFromJointsRecursive();
    }
    n_assert2(end, "a bone ends at the joint");
    vector3 effector = end->getEndPosition();
    int step = 0;
    int rotations = 0;
    int rotations_at_last_sweep = 0;
    bool changed = true;
    nIKBone* current = end;
    while (distance(target, effector) > 0.01f && step < maximum && changed) {
        if (turnBone(current, target, effector)) {
            effector = end->getEndPosition();
            rotations++;
        }
        if (nIKBone* parent = current->getEnabledParent()) {
            current = parent;
        } else {
            // A whole sweep without a turn means that more sweeps would change nothing.
            changed = rotations != rotations_at_last_sweep;
            rotations_at_last_sweep = rotations;
            current = end;
        }
        // A step is one bone, not one sweep: a maximum of 30 gives a chain of three bones ten
        // sweeps.
        step++;
    }
    m_i_last_steps = step;
    if (skeleton->isUpdateFromJoints() && rotations > 0)
        writeBack(skeleton, end, ptr_start_bone);
}

// The chain's bones top down into their start joints, then the joint tree
// from the chain's start joint down.
void nIKServer::writeBack(nIKSkeleton* skeleton, nIKBone* end, nIKBone* start)
{
    if (nIKBone* parent = end->getEnabledParent())
        parent->writeToJointsFromRoot();
    end->writeToJoint();
    // The parent of the start bone's end joint is the joint where that bone begins, the highest
    // one whose rotation was written.
    const int start_joint = start->getEndJoint()->GetParentJointIndex();
    skeleton->getJointExt(start_joint)->evaluateTree();
}
