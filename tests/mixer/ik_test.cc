// IK skeletons and the solver: reaching, iteration limits, angle limits,
// fixed axes, configurations and their object files.
#include "mixer_fixture.h"
#include "script/npersistserver.h"
#include <cmath>
#include <cstring>

namespace {

// Reads the position from the joint and not from the bone, so it shows whether the solver has
// written its result back.
vector3 JointPosition(nIKSkeleton* skel, int i)
{
    return skel->getJoint(i)->GetMatrix().pos_component();
}

// Provides a straight chain of joints, which keeps the expected positions easy to work out, and
// the text form of a skeleton for comparing object files. The solver and the kernel come from the
// base fixture.
class IKTest : public MixerTest
{
protected:
    // Own joints in a chain up y, one apart: 0 at the origin, 1, 2, 3.
    nIKSkeleton* Chain(const char* path, int joints = 4)
    {
        nIKSkeleton* skel = static_cast<nIKSkeleton*>(ks.New("nikskeleton", path));
        skel->beginJoints(joints, true);
        // Each joint hangs on the one before it; joint 0 gets the parent -1 and is the root.
        for (int i = 0; i < joints; i++)
            skel->setJoint(i, i - 1, vector3(0, i ? 1.0f : 0.0f, 0), quaternion(), vector3(1, 1, 1));
        // The caller has to call endJoints(), so a test can queue bone configurations before the
        // bones are set up.
        return skel;
    }

    static std::string SaveText(nRoot* obj)
    {
        std::string text;
        static_cast<nPersistServer*>(nKernelServer::Instance()->GetPersistence())->SaveToString(obj, text);
        return text;
    }
};

TEST_F(IKTest, BonesOverTheJoints)
{
    nIKSkeleton* skel = Chain("/ik");
    skel->endJoints();
    EXPECT_EQ(skel->getJointsNumber(), 4);
    // A bone joins a joint to its parent, so 4 joints make 3 bones and none ends at the root.
    // getBone() takes the index of the end joint, while getBoneAt() counts the bones from 0: bone
    // 1 is at position 0.
    ASSERT_EQ(skel->getBonesNumber(), 3);
    EXPECT_EQ(skel->getBone(0), nullptr);
    for (int i = 1; i < 4; i++) {
        nIKBone* bone = skel->getBone(i);
        EXPECT_EQ(bone, skel->getBoneAt(i - 1));
        EXPECT_EQ(bone->getEndJoint(), skel->getJoint(i));
        EXPECT_EQ(bone->getStartJoint(), skel->getJoint(i - 1));
        EXPECT_FALSE(bone->isEnabled());
        EXPECT_FALSE(bone->isLimited());
        EXPECT_EQ(bone->getParent(), i > 1 ? skel->getBone(i - 1) : nullptr);
    }
    EXPECT_EQ(skel->getJointExt(1)->getChildren().size(), 1u);
    // Joint 0 exists but has no bone, which is logged and survived. A negative index ends the
    // program.
    skel->setBoneEnabled(0, true);
    EXPECT_NE(TakeLog().find("no bone ends at joint 0"), std::string::npos);
    EXPECT_EXIT(skel->setBoneEnabled(-1, true), ::testing::ExitedWithCode(1), "i_child_joint_index >= 0");
    // With 4 joints the last index is 3.
    EXPECT_EXIT(skel->getJointExt(4), ::testing::ExitedWithCode(1), "joint index outside the IK skeleton");
    EXPECT_EXIT(skel->setJoint(4, 3, vector3(), quaternion(), vector3()), ::testing::ExitedWithCode(1),
                "No space for this internal joint!");
    EXPECT_EXIT(skel->beginJoints(0, true), ::testing::ExitedWithCode(1), "i_cnt > 0");
}

// Two enabled bones from joint 1 to joint 3 reach targets all round,
// and the joints follow.
TEST_F(IKTest, ReachesAReachableTargetWithItsJoints)
{
    // The chain turns about joint 1 at (0, 1, 0) and has two bones of length 1, so it reaches 2.
    // The first target is (1, 0.5, 1) away from there, a distance of 1.5, and the others are about
    // as far.
    const vector3 targets[] = {vector3(1, 1.5f, 1), vector3(0, 1, 1.5f), vector3(-1.2f, 0.4f, -0.6f), vector3(0.3f, 2.5f, 0.2f)};
    for (const vector3& target : targets) {
        nIKSkeleton* skel = Chain("/ik");
        // Mode 0 means that the bone has no angle limits, so the two vectors play no part.
        skel->setBoneConfiguration(2, true, 0, vector3(), vector3());
        skel->setBoneConfiguration(3, true, 0, vector3(), vector3());
        skel->endJoints();
        ik->moveBone(skel, 3, target);
        EXPECT_LE((JointPosition(skel, 3) - target).len(), 0.01f) << target.x << " " << target.y << " " << target.z;
        EXPECT_LE((skel->getBone(3)->getEndPosition() - target).len(), 0.01f);
        // Bone 1 was not enabled, so joint 1 has to stay where it was, at a height of 1.
        const vector3 base = JointPosition(skel, 1);
        EXPECT_NEAR(base.y, 1.0f, 1e-5f);
        EXPECT_NEAR((JointPosition(skel, 2) - base).len(), 1.0f, 1e-4f);  // bones keep their lengths
        // Frees the path, so that each target starts from a new straight chain.
        skel->Release();
    }
}

TEST_F(IKTest, StopsAtTheIterationLimitShortOfAnUnreachableTarget)
{
    nIKSkeleton* skel = Chain("/ik");
    skel->setBoneConfiguration(2, true, 0, vector3(), vector3());
    skel->setBoneConfiguration(3, true, 0, vector3(), vector3());
    skel->endJoints();
    skel->setIterationsNumber(7);
    // From joint 1 the target is (5, 2, 4) away, about 6.7, against a reach of 2. The solver
    // cannot get there and uses up its 7 iterations.
    const vector3 target(5, 3, 4);
    ik->moveBone(skel, 3, target);
    EXPECT_EQ(ik->getLastSteps(), 7);
    // stretched towards it as far as it goes
    const vector3 toTarget = (target - JointPosition(skel, 1)).normalized();
    const vector3 toEnd = (JointPosition(skel, 3) - JointPosition(skel, 1)).normalized();
    EXPECT_GT(toTarget.dot(toEnd), 0.99f);

    // one unlimited bone points at once; then a sweep turns nothing
    nIKSkeleton* one = Chain("/one");
    one->setBoneConfiguration(3, true, 0, vector3(), vector3());
    one->endJoints();
    ik->moveBone(one, 3, vector3(0, 2, 4));
    // The first sweep turns the bone to the target and the second finds nothing left to turn. The
    // target is beyond the bone's length, so being close enough cannot be what ends the run.
    EXPECT_EQ(ik->getLastSteps(), 2);
    EXPECT_GT((JointPosition(one, 3) - JointPosition(one, 2)).normalized().dot(vector3(0, 0, 1)), 0.9999f);
}

TEST_F(IKTest, TargetsThatNeedNoTurn)
{
    nIKSkeleton* skel = Chain("/ik");
    skel->setBoneConfiguration(2, true, 0, vector3(), vector3());
    skel->setBoneConfiguration(3, true, 0, vector3(), vector3());
    skel->endJoints();
    const matrix44 before = skel->getJoint(2)->GetLocalMatrix();
    // The chain ends at (0, 3, 0). The first target is 0.005 away, within the 0.01 the tests
    // accept as reached. The second is out of reach but straight ahead, so turning a bone brings
    // it no closer.
    for (const vector3& target : {vector3(0, 3.005f, 0), vector3(0, 7, 0)}) {
        ik->moveBone(skel, 3, target);
        // Compares the bytes, as the joint must not be written at all, not even with a nearly
        // equal rotation.
        EXPECT_EQ(std::memcmp(&before, &skel->getJoint(2)->GetLocalMatrix(), sizeof(matrix44)), 0);
        EXPECT_FALSE(skel->getJoint(2)->IsChanged());
    }

    // without the update flag the joints are left alone whatever the bones do
    skel->setUpdateFromJoints(false);
    // With the flag off the solver does not read the joints, so the bones are brought up to date
    // by hand first.
    skel->getBone(2)->updateFromJointsRecursive();
    const matrix44 world = skel->getJoint(3)->GetMatrix();
    ik->moveBone(skel, 3, vector3(1, 1, 1));
    EXPECT_EQ(std::memcmp(&world, &skel->getJoint(3)->GetMatrix(), sizeof(matrix44)), 0);
    EXPECT_LE((skel->getBone(3)->getEndPosition() - vector3(1, 1, 1)).len(), 0.01f);
    // the caller writes back and evaluates
    skel->getBone(3)->writeToJointsFromRoot();
    // Writing back sets the local rotations. The tree has to be evaluated before the joint
    // matrices show the new pose.
    skel->getJointExt(1)->evaluateTree();
    EXPECT_LE((JointPosition(skel, 3) - vector3(1, 1, 1)).len(), 0.01f);

    nIKSkeleton* off = Chain("/off");
    off->endJoints();
    // No bone of this chain is enabled, so the solver finds none to start from.
    EXPECT_EXIT(ik->moveBone(off, 3, vector3(1, 1, 1)), ::testing::ExitedWithCode(1), "ptr_start_bone");
}

TEST_F(IKTest, EulerAnglesAndLimits)
{
    // rotations inside their limits come back unchanged
    const vector3 angles(0.3f, 0.4f, 0.2f);
    const quaternion q = nIKBone::fromEulerAngles(angles);
    const vector3 back = nIKBone::getEulerAngles(q);
    EXPECT_NEAR(back.x, 0.3f, 1e-5f);
    EXPECT_NEAR(back.y, 0.4f, 1e-5f);
    EXPECT_NEAR(back.z, 0.2f, 1e-5f);

    nIKSkeleton* skel = Chain("/ik", 2);
    skel->setBoneConfiguration(1, true, 1, vector3(-1, -1, -1), vector3(1, 1, 1));
    skel->endJoints();
    nIKBone* bone = skel->getBone(1);
    bone->setLocalRotation(q);
    bone->applyLimits();
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared.
    EXPECT_NEAR(std::fabs(bone->getLocalRotation().dot(q)), 1.0f, 1e-6f);

    // 1 radian about x under a limit of 0.5 becomes 0.5
    skel->setBoneDOF(1, true, vector3(-0.5f, -1, -1), vector3(0.5f, 1, 1));
    quaternion rx;
    rx.set_rotate_x(1.0f);
    bone->setLocalRotation(rx);
    bone->applyLimits();
    EXPECT_NEAR(nIKBone::getEulerAngles(bone->getLocalRotation()).x, 0.5f, 1e-5f);

    // a limited bone stays within its limits while it turns towards a target out of range
    ik->moveBone(skel, 1, vector3(3, 0, 0));
    const vector3 limited = nIKBone::getEulerAngles(skel->getBone(1)->getLocalRotation());
    // 1.0 is the widest of the limits in force; x is held to 0.5 since the change above.
    for (float a : {limited.x, limited.y, limited.z})
        EXPECT_LE(std::fabs(a), 1.0f + 1e-5f);
}

TEST_F(IKTest, FixedAxesKeepTheirAngle)
{
    nIKSkeleton* skel = Chain("/ik", 3);
    skel->setBoneConfiguration(1, true, 0, vector3(), vector3());
    skel->setBoneConfiguration(2, true, 2, vector3(-3, -3, -3), vector3(3, 3, 3));  // fixed x
    skel->endJoints();
    // Turns the parent joint first, so that the bone has a changed pose to read before its axis is
    // fixed.
    skel->getJoint(1)->SetRotate(nIKBone::fromEulerAngles(vector3(0.25f, 0, 0)));
    skel->getJointExt(1)->evaluateTree();
    // Fixing an axis sets both of its limits to the angle the bone has at this moment. The limits
    // of the free axes stay as configured, as y shows with 3.0.
    skel->updateBonesAndFixAxes();
    vector3 minimum, maximum;
    skel->getBone(2)->getLimits(minimum, maximum);
    const float pinned = nIKBone::getEulerAngles(skel->getBone(2)->getLocalRotation()).x;
    EXPECT_EQ(minimum.x, pinned);
    EXPECT_EQ(maximum.x, pinned);
    EXPECT_EQ(maximum.y, 3.0f);
    // With the flag off the move starts from the bones as they were fixed here and does not read
    // the joints again.
    skel->setUpdateFromJoints(false);
    ik->moveBone(skel, 2, vector3(1, 0.5f, 1));
    EXPECT_NEAR(nIKBone::getEulerAngles(skel->getBone(2)->getLocalRotation()).x, pinned, 1e-4f);
}

TEST_F(IKTest, ConfigurationsModesAndObjectFiles)
{
    // The position of a word in this table is its mode number.
    static const char* const words[] = {"disabled", "enabled", "fixedx", "fixedy", "fixedz",
                                        "fixedxy", "fixedxz", "fixedyz", "fixedxyz"};
    nIKSkeleton* skel = static_cast<nIKSkeleton*>(ks.New("nikskeleton", "/ik"));
    for (int mode = 0; mode < 9; mode++) {
        EXPECT_EQ(nIKSkeleton::modeOfWord(words[mode]), mode);
        // The configurations start at bone 1, since no bone ends at joint 0. There are no joints
        // yet, so they are queued. Enabled and disabled alternate, so the flag is checked apart
        // from the mode.
        skel->setBoneConfiguration(mode + 1, mode % 2 == 0, mode, vector3(-0.5f, -1, 0), vector3(0.5f, 1, 0.25f));
    }
    EXPECT_EXIT(nIKSkeleton::modeOfWord("fixedzx"), ::testing::ExitedWithCode(1), "Invalid DOF parameter.");

    // queued configurations are written back unchanged before the set-up
    const std::string queued = SaveText(skel);
    for (int mode = 0; mode < 9; mode++)
        EXPECT_NE(queued.find(nString::Printf("call('setboneconfiguration', %d, %s, '%s', -0.5, -1, 0, 0.5, 1, 0.25)",
                                              mode + 1, mode % 2 == 0 ? "true" : "false", words[mode]).Std()),
                  std::string::npos) << queued;

    // and the set-up bones keep them in the file after endJoints
    skel->beginJoints(10, true);
    for (int i = 0; i < 10; i++)
        skel->setJoint(i, i - 1, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1));
    skel->endJoints();
    // endJoints() moves the queued configurations into the bones, and the saved text below must
    // not change because of it.
    EXPECT_EQ(skel->getQueuedConfigurationsNumber(), 0);
    EXPECT_EQ(SaveText(skel), queued);

    // Takes the text through a full round trip: loading queues the configurations, and endJoints()
    // applies them to the new bones.
    nIKSkeleton* loaded = static_cast<nIKSkeleton*>(Load(queued, "/loaded"));
    ASSERT_NE(loaded, nullptr);
    loaded->beginJoints(10, true);
    for (int i = 0; i < 10; i++)
        loaded->setJoint(i, i - 1, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1));
    loaded->endJoints();
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(loaded->getBoneAt(i)->getFlags(), skel->getBoneAt(i)->getFlags()) << i;

    // copies go from the skeleton called on into the argument
    nIKSkeleton* blank = Chain("/blank", 10);
    blank->endJoints();
    skel->copyConfiguration(blank);
    EXPECT_EQ(blank->getBoneAt(4)->getFlags(), skel->getBoneAt(4)->getFlags());
    EXPECT_EQ(SaveText(blank), queued);
    // Three joints give 2 bones against 9, and a copy between skeletons of different size is
    // refused.
    nIKSkeleton* small = Chain("/small", 3);
    EXPECT_EXIT(skel->copyConfiguration(small), ::testing::ExitedWithCode(1), "getBonesNumber");
}

// The IK skeleton of a mixer works on the mixer's own joints.
TEST_F(IKTest, SkeletonOverAMixersJoints)
{
    nAnimMixer* mixer = NewMixer("/mixer", 4);
    // The joints are evaluated once, so that the solver starts from a valid pose.
    mixer->Process();
    // The skeleton is loaded as a child of the mixer, where AttachIKSkeleton() finds it by its
    // plain name. Here 'disabled' refers to the limits; the bones themselves are enabled by the
    // true before it.
    nIKSkeleton* skel = static_cast<nIKSkeleton*>(
        Load(std::string("-- $parser:nluaserver$ $class:nikskeleton$\n") +
                 "call('setboneconfiguration', 2, true, 'disabled', 0, 0, 0, 0, 0, 0)\n"
                 "call('setboneconfiguration', 3, true, 'disabled', 0, 0, 0, 0, 0, 0)\n",
             "/mixer/ikskeleton"));
    ASSERT_NE(skel, nullptr);
    mixer->AttachIKSkeleton("ikskeleton");
    ASSERT_EQ(mixer->GetIKSkeleton(), skel);
    // The same address means that the joints are shared and not copied, so a solved pose is at
    // once the pose of the mixer.
    EXPECT_EQ(skel->getJoint(2), &mixer->GetCharSkeleton().GetJointAt(2));
    ik->moveBone(skel, 3, vector3(1, 1.5f, 1));
    EXPECT_LE((mixer->GetCharSkeleton().GetJointAt(3).GetMatrix().pos_component() - vector3(1, 1.5f, 1)).len(), 0.01f);

    nAnimMixer* bare = static_cast<nAnimMixer*>(ks.New("nanimmixer", "/bare"));
    {
        // Makes the mixer the current directory, so that the relative name "ik" creates a child of
        // it. The guard's scope ends before the attach.
        nCwdGuard guard(bare);
        ks.New("nikskeleton", "ik");
    }
    bare->AttachIKSkeleton("ik");
    // Attaching by name works on a mixer without joints; the check comes when the skeleton is
    // first asked for.
    EXPECT_EXIT(bare->GetIKSkeleton(), ::testing::ExitedWithCode(1),
                "Anim mixer must be configurated before IK skeleton is retrieved for the first time.");
}

}  // namespace
