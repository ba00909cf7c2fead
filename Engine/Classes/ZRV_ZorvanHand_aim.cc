// Aiming a hand's arm by inverse kinematics: blending the IK pose in and
// out on the pose skeleton, aiming on the hero's own IK skeleton, the
// smooth turn, the idle sweep and aiming at the aim target.
#include "ZRV_ZorvanHand.h"
#include "ZRV_GO_Gun.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_RPG_Server.h"
#include "animmixer/nanimeditor.h"
#include "ik/nikserver.h"
#include "ik/nikskeleton.h"
#include <algorithm>
#include <cmath>

namespace {

// The four corner points, the start of a reset sweep and the point used without a target all lie
// this far along the bone's x axis from the shoulder. resetSweep compares distances between such
// points, so they have to share one radius.
const float AIM_FRAME_DISTANCE = 10.0f;
const float SMOOTH_TURN_SPEED = 1.5707963f;  // a quarter turn per second

// Without a server the result is the constant 1, so randomSweepFraction then gives 0.7 for a lower
// hand and 0.1 for an upper one.
int randomNumber(int n)
{
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    return server ? server->random(n) : 1;
}

vector3 row(const matrix44& m, int i)
{
    return vector3(m.m[i][0], m.m[i][1], m.m[i][2]);
}

void setRow(matrix44& m, int i, const vector3& v)
{
    m.m[i][0] = v.x;
    m.m[i][1] = v.y;
    m.m[i][2] = v.z;
}

void moveBone(nIKSkeleton* skeleton, int joint, const vector3& point)
{
    if (nIKServer* server = nIKServer::Instance())
        server->moveBone(skeleton, joint, point);
}

}  // namespace

// ---- the aim frame and the sweep ----

vector3 ZRV_ZorvanHand::getShoulder() const
{
    return nIKBone::jointPosition(m_ptr_chain_root->getStartJoint());
}

void ZRV_ZorvanHand::getLimits(vector3& lo, vector3& hi) const
{
    m_ptr_chain_root->getLimits(lo, hi);
}

// The four corners of the arm's reach at 10 m from the shoulder.
void ZRV_ZorvanHand::setupAimFrame()
{
    vector3 lo, hi;
    getLimits(lo, hi);
    // x stays at its low limit, y is the yaw and z the pitch. Corner 0 is high yaw and high pitch,
    // 1 low yaw and high pitch, 2 high yaw and low pitch, 3 both low. edgePoint and resetSweep
    // pick corners by these indices.
    const vector3 angles[4] = {{lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}};
    const vector3 shoulder = getShoulder();
    for (int i = 0; i < 4; i++)
        m_v_corners[i] = shoulder + nIKBone::fromEulerAngles(angles[i]).rotate(vector3(AIM_FRAME_DISTANCE, 0, 0));
}

// f runs from the low pitch limit to the high one.
vector3 ZRV_ZorvanHand::edgePoint(bool low_yaw, float f) const
{
    // The interpolation is linear, so a point between two corners lies on the chord and a little
    // nearer to the shoulder than the corners. An f outside 0 to 1 is not clamped and goes past
    // the corner.
    const vector3& first = low_yaw ? m_v_corners[3] : m_v_corners[2];
    const vector3& second = low_yaw ? m_v_corners[1] : m_v_corners[0];
    return first + (second - first) * f;
}

// Lower hands mostly sweep near the high pitch limit, upper ones near the low one.
float ZRV_ZorvanHand::randomSweepFraction() const
{
    // The rare case can reach outside the usual band: a second draw of 0 gives -0.1, just below
    // the low pitch corner. In the usual case draws of 0, 1 and 2 give 0.6, 0.7 and 0.8 for a
    // lower hand, and 0, 0.1 and 0.2 for an upper one.
    if (randomNumber(10) > 8)
        return float(randomNumber(11)) * 0.1f - 0.1f;
    if (isLower())
        return float(randomNumber(3)) * 0.1f + 0.6f;
    return float(randomNumber(3)) * 0.1f;
}

void ZRV_ZorvanHand::setupSweep()
{
    // Rows alternate between low and high yaw, starting low, so the first segment runs from row 1
    // on the high edge to row 2 on the low one. Row 3 is high, hence the side flag is set to make
    // the next appended point low.
    for (int i = 0; i < 4; i++)
        setRow(m_m_sweep_points, i, edgePoint(i % 2 == 0, randomSweepFraction()));
    setFlag(F_SWEEP_SIDE, true);
    // The sweep starts part of the way through its first segment: a draw of 5 starts it at half
    // the period.
    m_f_sweep_timer = m_ptr_hero->getSweepPeriod() * float(randomNumber(10)) * 0.1f;
}

void ZRV_ZorvanHand::appendSweepPoint()
{
    // The oldest row drops out and the former P2 becomes P1, so the curve goes on from where the
    // last segment ended. The flag is read for the new point before it is flipped for the one
    // after.
    const vector3 point = edgePoint(testFlag(F_SWEEP_SIDE), randomSweepFraction());
    for (int i = 0; i < 3; i++)
        setRow(m_m_sweep_points, i, row(m_m_sweep_points, i + 1));
    setRow(m_m_sweep_points, 3, point);
    setFlag(F_SWEEP_SIDE, !testFlag(F_SWEEP_SIDE));
}

// From where the arm points now towards the farther yaw limit.
void ZRV_ZorvanHand::resetSweep()
{
    const vector3 along = getShoulder() + m_ptr_chain_root->getGlobalRotation().rotate(vector3(AIM_FRAME_DISTANCE, 0, 0));
    // True when the arm is nearer the low-yaw corner. Rows 0 and 2 then go on the high-yaw edge,
    // so the segment from row 1 to row 2 crosses to the far side, and row 3 leads back to the low
    // one.
    const bool towards_low = (along - m_v_corners[0]).len() > (along - m_v_corners[1]).len();
    setRow(m_m_sweep_points, 0, edgePoint(!towards_low, randomSweepFraction()));
    setRow(m_m_sweep_points, 1, along);
    setRow(m_m_sweep_points, 2, edgePoint(!towards_low, randomSweepFraction()));
    setRow(m_m_sweep_points, 3, edgePoint(towards_low, randomSweepFraction()));
    // Row 3 lies on the towards_low side, so the next appended point has to be on the other to
    // keep the sides alternating.
    setFlag(F_SWEEP_SIDE, !towards_low);
    // At time zero the curve is exactly at row 1, the present direction of the arm, so the sweep
    // starts without a jump.
    m_f_sweep_timer = 0.0f;
}

// A Catmull-Rom segment from P1 to P2.
void ZRV_ZorvanHand::sweepStep(float dt)
{
    const float period = m_ptr_hero->getSweepPeriod();
    m_f_sweep_timer += dt;
    // A long frame may pass several segments. With a period of 2, a timer of 1.5 and dt of 3, the
    // timer goes 4.5, 2.5, 0.5: two points are appended and t is 0.25. The period has to be above
    // zero for the loop to end.
    while (period < m_f_sweep_timer) {
        m_f_sweep_timer -= period;
        appendSweepPoint();
    }
    // Rows go with the powers of t, columns with the four points; the factor 0.5 comes in below.
    // At t = 0 the weights are 0, 1, 0, 0, at t = 1 they are 0, 0, 1, 0, and at t = 0.5 they are
    // -0.0625, 0.5625, 0.5625, -0.0625.
    static const float basis[4][4] = {{-1, 3, -3, 1}, {2, -5, 4, -1}, {-1, 0, 1, 0}, {0, 2, 0, 0}};
    const float t = m_f_sweep_timer / period;
    const float powers[4] = {t * t * t, t * t, t, 1.0f};
    vector3 point;
    for (int j = 0; j < 4; j++) {
        float w = 0.0f;
        for (int i = 0; i < 4; i++)
            w += powers[i] * basis[i][j];
        point += row(m_m_sweep_points, j) * (0.5f * w);
    }
    aimAt(point, dt);
}

void ZRV_ZorvanHand::targetStep(float dt)
{
    // The shoot target is stored as the aim target, not just used for this frame, so the arm stays
    // on it in later frames until it becomes invalid or another is set.
    if (!m_ref_aim_target.isvalid() && m_ref_shoot_target.isvalid())
        m_ref_aim_target = m_ref_shoot_target.get();
    if (m_ref_aim_target.isvalid()) {
        // The target's position is in world space, while the shoulder, the sweep points and the IK
        // step work in the hero's model space.
        aimAt(m_ptr_hero->getInverseWorldMatrix().transform_coord(m_ref_aim_target->getPosition()), dt);
        return;
    }
    // With no target left the arm holds the direction it had after the last IK step.
    aimAt(getShoulder() + m_q_last_root_rotation.rotate(vector3(AIM_FRAME_DISTANCE, 0, 0)), dt);
}

// ---- aiming on and off ----

void ZRV_ZorvanHand::showAimBeam(bool shown) const
{
    if (ZRV_GO_Gun* gun = getGun())
        gun->setAimBeam(shown);
}

void ZRV_ZorvanHand::setAiming(bool on)
{
    // Blending in counts as aiming and blending out does not. decide can therefore ask for the
    // same state in every frame without restarting a blend, while a change of mind in the middle
    // of a blend does take effect.
    const bool aiming = m_i_aiming == AIM_BLENDING_IN || m_i_aiming == AIM_ON;
    if (on == aiming)
        return;
    nAnimTrack* pose = ownTrack(T_IK_POSE);
    if (on) {
        if (pose)
            pose->play();
        m_i_aiming = AIM_BLENDING_IN;
        setFlag(F_COPY_POSE, false);
    } else {
        // aimAt took the arm's bones off the movement tracks once the blend in was done; they need
        // them back for the pose to fade into the animation.
        enableBonesOnOwnTracks(true);
        if (pose) {
            // On reaching AIM_ON the pose track was stopped, so it is brought back at once before
            // stop lets it fade out. A track still playing from the blend in is only stopped.
            if (!pose->isPlaying())
                pose->playInstantly();
            pose->stop();
        }
        m_i_aiming = AIM_BLENDING_OUT;
        // The next step on the pose skeleton copies the arm into the mixer once.
        setFlag(F_COPY_POSE, true);
        showAimBeam(false);
    }
    m_ptr_hero->enableHandBones(m_i_index, on);
}

void ZRV_ZorvanHand::enableBonesOnOwnTracks(bool on)
{
    // Only the movement tracks, 0 to 16, are changed; punch, strike, drop, reload and the IK pose
    // keep their bone masks.
    for (int i = 0; i <= T_MOVEMENT_LAST; i++) {
        nAnimTrack* track = ownTrack(i);
        if (!track || !track->hasTimeline())
            continue;
        for (int bone : m_arr_bone_indices)
            track->getTimeline()->SetBoneEnabled(bone, on);
    }
}

// ---- the IK step ----

void ZRV_ZorvanHand::aimAt(const vector3& point, float dt)
{
    nAnimTrack* pose = ownTrack(T_IK_POSE);
    // The blend in is over when the pose track no longer fades in, and also when there is no track
    // or timeline to fade, so such a hand goes to AIM_ON at its first step. As the track is
    // stopped here, this same call already aims on the IK skeleton.
    if (m_i_aiming == AIM_BLENDING_IN && !(pose && pose->hasTimeline() && pose->isFadingIn())) {
        showAimBeam(true);
        if (pose)
            pose->stopInstantly();
        enableBonesOnOwnTracks(false);
        m_i_aiming = AIM_ON;
    }
    // The fade has ended, so the animation has the arm again and nothing is aimed.
    if (m_i_aiming == AIM_BLENDING_OUT && !(pose && pose->isPlaying())) {
        m_i_aiming = AIM_OFF;
        return;
    }
    if (pose && pose->isPlaying())
        aimOnPoseSkeleton(point, dt);
    else
        aimOnIKSkeleton(point, dt);
}

void ZRV_ZorvanHand::restPose(nIKSkeleton* skeleton) const
{
    // Bone indices and rest pose are parallel arrays. Going back to the rest pose before each
    // solve keeps one frame's result from becoming the start of the next.
    for (int i = 0; i < m_arr_bone_indices.Size(); i++) {
        nCharJoint* joint = skeleton->getJoint(m_arr_bone_indices[i]);
        const RestJoint& rest = m_arr_rest_pose[i];
        joint->SetTranslate(rest.translation);
        joint->SetRotate(rest.rotation);
        joint->SetScale(rest.scale);
        joint->Evaluate();
    }
}

// The pose chain hangs where the animated body holds its shoulder: the
// shoulder's joint and its ancestors take the mixer's values.
void ZRV_ZorvanHand::hangOnBody() const
{
    nIKSkeleton* pose = m_ptr_hero->getIKSkeletonPre();
    nCharSkeleton& body = m_ptr_hero->getAnimMixer()->GetCharSkeleton();
    const int shoulder = m_ptr_chain_root->getEndJoint()->GetParentJointIndex();
    int chain[nAnimMixer::MaxJoints];
    int count = 0;
    for (int joint = shoulder; joint >= 0 && count < nAnimMixer::MaxJoints; joint = body.GetJointAt(joint).GetParentJointIndex())
        chain[count++] = joint;
    // The chain was gathered from the shoulder upwards and is copied from its end, so parents are
    // evaluated before their children. For a shoulder 7 with ancestors 3 and 0, the copy goes 0,
    // 3, 7.
    while (count > 0) {
        const nCharJoint& from = body.GetJointAt(chain[--count]);
        nCharJoint* to = pose->getJoint(chain[count]);
        to->SetTranslate(from.GetTranslate());
        to->SetRotate(from.GetRotate());
        to->SetScale(from.GetScale());
        to->Evaluate();
    }
}

void ZRV_ZorvanHand::aimOnPoseSkeleton(const vector3& point, float dt)
{
    nIKSkeleton* pose = m_ptr_hero->getIKSkeletonPre();
    // The body's joints come first, since the arm's rest pose is evaluated on top of them. The
    // bones then take the joints once by hand, while updating from joints is off, so that the
    // solved bones are not overwritten before they are written back.
    hangOnBody();
    restPose(pose);
    pose->setUpdateFromJoints(false);
    m_ptr_pose_chain_root->updateFromJointsRecursive();
    if (testFlag(F_SMOOTH_AIM)) {
        if (smoothAimStep(pose, m_ptr_pose_chain_root, point, dt))
            setFlag(F_SMOOTH_AIM, false);
    } else {
        moveBone(pose, m_i_tensor, point);
    }
    pose->getBone(m_i_tensor)->writeToJointsFromRoot();
    pose->setUpdateFromJoints(true);
    // Kept for the next frame: smoothAimStep turns on from this rotation and targetStep holds it
    // when there is no target.
    m_q_last_root_rotation = m_ptr_pose_chain_root->getGlobalRotation();
    if (testFlag(F_COPY_POSE))
        copyPoseIntoMixer();
}

void ZRV_ZorvanHand::copyPoseIntoMixer() const
{
    nIKSkeleton* pose = m_ptr_hero->getIKSkeletonPre();
    nCharSkeleton& body = m_ptr_hero->getAnimMixer()->GetCharSkeleton();
    for (int joint : m_arr_bone_indices) {
        const nCharJoint* from = pose->getJoint(joint);
        nCharJoint& to = body.GetJointAt(joint);
        to.SetTranslate(from->GetTranslate());
        to.SetRotate(from->GetRotate());
        to.SetScale(from->GetScale());
        to.Evaluate();
    }
    // Clearing the flag limits the copy to one frame of the blend out; the cast is needed because
    // the method is const.
    const_cast<ZRV_ZorvanHand*>(this)->setFlag(F_COPY_POSE, false);
}

// The written joints are evaluated from the shoulder down, since the
// chain root turns the shoulder's joint too.
void ZRV_ZorvanHand::aimOnIKSkeleton(const vector3& point, float dt)
{
    nIKSkeleton* skeleton = m_ptr_hero->getIKSkeleton();
    restPose(skeleton);
    if (testFlag(F_SMOOTH_AIM)) {
        skeleton->setUpdateFromJoints(false);
        m_ptr_chain_root->updateFromJointsRecursive();
        if (smoothAimStep(skeleton, m_ptr_chain_root, point, dt))
            setFlag(F_SMOOTH_AIM, false);
        skeleton->getBone(m_i_tensor)->writeToJointsFromRoot();
        skeleton->getJointExt(m_ptr_chain_root->getEndJoint()->GetParentJointIndex())->evaluateTree();
        skeleton->setUpdateFromJoints(true);
    } else {
        moveBone(skeleton, m_i_tensor, point);
    }
    m_q_last_root_rotation = m_ptr_chain_root->getGlobalRotation();
}

bool ZRV_ZorvanHand::smoothAimStep(nIKSkeleton* skeleton, nIKBone* root, const vector3& point, float dt)
{
    // Solves for the full turn first, then turns only the root back to within one step of its last
    // rotation. Bones below the root keep their solved local rotations and follow it. Both callers
    // switch off updating from joints beforehand and store the root's rotation afterwards, so the
    // turn goes on in the next frame.
    moveBone(skeleton, m_i_tensor, point);
    const vector3 x(1.0f, 0.0f, 0.0f);
    const float c = dot(m_q_last_root_rotation.rotate(x), root->getGlobalRotation().rotate(x));
    // Rounding can bring the dot product just above 1, where acos would give NaN.
    const float angle = std::acos(std::clamp(c, -1.0f, 1.0f));
    const float step = dt * SMOOTH_TURN_SPEED;
    if (angle == 0.0f || angle <= step)
        return true;
    // With dt of 0.1 the step is about 0.157 rad, so a quarter turn still to go is slerped by a
    // tenth. Smaller angles returned above, which also keeps a zero angle out of the division.
    root->setLocalRotation(slerp(m_q_last_root_rotation, root->getGlobalRotation(), step / angle));
    root->updateGlobalRecursive();
    return false;
}
