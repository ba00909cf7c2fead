#include "anim/ncharskeleton.h"
#include "math_test_util.h"

namespace {

quaternion RotZ(float a) { quaternion q; q.set_rotate_z(a); return q; }
quaternion RotX(float a) { quaternion q; q.set_rotate_x(a); return q; }

// root: at (0, 1, 0), turned 90 degrees about z
// arm:  1 along the root's x, scaled by 2
// hand: 1 along the arm's x, turned 90 degrees about x
struct Chain
{
    vector3 t[3] = {{0, 1, 0}, {1, 0, 0}, {1, 0, 0}};
    quaternion q[3] = {RotZ(N_HALF_PI), quaternion(), RotX(N_HALF_PI)};
    vector3 s[3] = {{1, 1, 1}, {2, 2, 2}, {1, 1, 1}};

    // Worked out by hand with row vectors, world = local x parent world.
    const matrix44 world[3] = {
        {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1},
        {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 0, 2, 0, 1},
        {0, 2, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 4, 0, 1},
    };

    nCharSkeleton Build() const
    {
        nCharSkeleton skeleton;
        skeleton.BeginJoints(3);
        for (int i = 0; i < 3; ++i)
            skeleton.SetJoint(i, i - 1, t[i], q[i], s[i]);
        return skeleton;
    }

    void Pose(nCharSkeleton& skeleton) const
    {
        for (int i = 0; i < 3; ++i) {
            nCharJoint& joint = skeleton.GetJointAt(i);
            joint.SetTranslate(t[i]);
            joint.SetRotate(q[i]);
            joint.SetScale(s[i]);
        }
    }
};

}  // namespace

TEST(AnimSkeletonTest, ChainPoseAndEvaluationMatchHandComputedMatrices)
{
    const Chain chain;
    nCharSkeleton skeleton = chain.Build();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(skeleton.GetJointAt(i).GetPoseMatrix(), chain.world[i])) << "pose of joint " << i;

    // A new joint's current values are a default joint's, not its pose.
    const nCharJoint& hand = skeleton.GetJointAt(2);
    EXPECT_EQ(hand.GetTranslate(), vector3(0, 0, 0));
    EXPECT_EQ(hand.GetScale(), vector3(1, 1, 1));
    EXPECT_EQ(hand.GetParentJointIndex(), 1);
    EXPECT_EQ(hand.GetParentJoint(), &skeleton.GetJointAt(1));

    chain.Pose(skeleton);
    skeleton.Evaluate();
    for (int i = 0; i < 3; ++i) {
        const nCharJoint& joint = skeleton.GetJointAt(i);
        EXPECT_TRUE(Near(joint.GetMatrix(), chain.world[i])) << "world of joint " << i;
        // In the bind pose the skin matrices leave the mesh where it is.
        EXPECT_TRUE(Near(joint.GetSkinMatrix44(), matrix44())) << "skin of joint " << i;
        EXPECT_FALSE(joint.IsChanged());
    }
}

TEST(AnimSkeletonTest, MovingAJointMovesItsChildrenAndTheirSkinMatrices)
{
    const Chain chain;
    nCharSkeleton skeleton = chain.Build();
    chain.Pose(skeleton);
    // Turn the arm by 90 degrees about z: the hand swings from (0, 4, 0) to (-2, 2, 0).
    skeleton.GetJointAt(1).SetRotate(RotZ(N_HALF_PI));
    EXPECT_TRUE(skeleton.GetJointAt(1).IsChanged());
    skeleton.Evaluate();
    const nCharJoint& hand = skeleton.GetJointAt(2);
    EXPECT_TRUE(Near(hand.GetMatrix().pos_component(), vector3(-2, 2, 0)));
    // A point one unit along the hand's x (two in model space: the arm's
    // scale) follows the turn of the arm.
    const vector3 bound(0, 6, 0);
    EXPECT_TRUE(Near(hand.GetSkinMatrix44().transform_coord(bound), vector3(-4, 2, 0)));
    EXPECT_TRUE(Near(hand.GetSkinMatrix33().transform(vector3(0, 1, 0)), vector3(-1, 0, 0)));
}

TEST(AnimSkeletonTest, CopiesEvaluateAgainstTheirOwnJoints)
{
    const Chain chain;
    nCharSkeleton original = chain.Build();
    chain.Pose(original);
    nCharSkeleton copy(original);
    nCharSkeleton assigned;
    assigned = original;
    original.GetJointAt(0).SetTranslate(vector3(100, 0, 0));
    original.Evaluate();
    copy.Evaluate();
    assigned.Evaluate();
    EXPECT_TRUE(Near(copy.GetJointAt(2).GetMatrix(), chain.world[2]));
    EXPECT_TRUE(Near(assigned.GetJointAt(2).GetMatrix(), chain.world[2]));
    EXPECT_EQ(copy.GetJointAt(2).GetParentJoint(), &copy.GetJointAt(1));
}

TEST(AnimSkeletonTest, BadJointSetupIsFatal)
{
    nCharSkeleton skeleton;
    EXPECT_EXIT(skeleton.BeginJoints(0), ::testing::ExitedWithCode(1), "num > 0");
    skeleton.BeginJoints(2);
    const vector3 zero, one(1, 1, 1);
    EXPECT_EXIT(skeleton.SetJoint(2, -1, zero, quaternion(), one), ::testing::ExitedWithCode(1), "ASSERTION");
    EXPECT_EXIT(skeleton.SetJoint(1, 5, zero, quaternion(), one), ::testing::ExitedWithCode(1), "lower index");
    EXPECT_EXIT(skeleton.SetJoint(0, 0, zero, quaternion(), one), ::testing::ExitedWithCode(1), "lower index");
    EXPECT_EXIT(skeleton.SetJoint(1, -2, zero, quaternion(), one), ::testing::ExitedWithCode(1), "ASSERTION");
}
