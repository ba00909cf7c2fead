#include "anim/nanimfileparser.h"
#include "anim/nanimfilewriter.h"
#include "humanoidclips.h"
#include "humanoidrig.h"
#include <gtest/gtest.h>

namespace {

// The generated clips as read back from their text form.
nArray<nAnimGroup> ReadClips(const HumanoidRig& rig)
{
    nArray<nAnimGroup> groups;
    nString error;
    EXPECT_TRUE(nAnimFileParser::Parse(nAnimFileWriter::Write(HumanoidClips(rig).Build()), "humanoid.anim",
                                       groups, error)) << error.Get();
    return groups;
}

// The rig posed by a group at a time, evaluated in model space.
nCharSkeleton PoseAt(const HumanoidRig& rig, const nAnimGroup& group, float time)
{
    nCharSkeleton skeleton = rig.BuildSkeleton();
    std::vector<vector4> pose(size_t(group.GetNumCurves()));
    group.Sample(time, 0, group.GetNumCurves(), pose.data());
    for (int j = 0; j < skeleton.GetNumJoints(); ++j) {
        const vector4& t = pose[size_t(3 * j)];
        const vector4& r = pose[size_t(3 * j + 1)];
        const vector4& s = pose[size_t(3 * j + 2)];
        nCharJoint& joint = skeleton.GetJointAt(j);
        joint.SetTranslate(t.xyz());
        joint.SetRotate(quaternion(r.x, r.y, r.z, r.w));
        joint.SetScale(s.xyz());
    }
    skeleton.Evaluate();
    return skeleton;
}

vector3 Position(const HumanoidRig& rig, const nCharSkeleton& skeleton, const char* joint)
{
    return skeleton.GetJointAt(rig.Index(joint)).GetMatrix().pos_component();
}

}  // namespace

TEST(AnimHumanoidTest, RigHasTheHumanoidsJoints)
{
    const HumanoidRig rig;
    EXPECT_GE(rig.GetNumJoints(), 20);
    EXPECT_LE(rig.GetNumJoints(), 30);
    for (const char* name : {"hips", "spine", "chest", "neck", "head", "shoulder_l", "upperarm_r", "forearm_l",
                             "hand_r", "thigh_l", "shin_r", "foot_l"})
        EXPECT_GE(rig.Index(name), 0) << name;
    for (int i = 1; i < rig.GetNumJoints(); ++i)
        EXPECT_LT(rig.GetJoint(i).parent, i) << rig.GetJoint(i).name;
}

TEST(AnimHumanoidTest, ClipsStandOnTheGroundAndSwingLimbsAgainstEachOther)
{
    const HumanoidRig rig;
    const nArray<nAnimGroup> clips = ReadClips(rig);
    ASSERT_EQ(clips.Size(), 3);
    const char* names[] = {"idle", "walk", "run"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(clips[i].GetName(), names[i]);
        EXPECT_EQ(clips[i].GetNumCurves(), 3 * rig.GetNumJoints());
    }

    const nCharSkeleton idle = PoseAt(rig, clips[0], 0.3f);
    EXPECT_NEAR(Position(rig, idle, "toe_l").y, 0.0f, 0.03f);
    EXPECT_GT(Position(rig, idle, "head").y, 1.4f);

    // A quarter into the cycle the left leg is furthest forward (+z) and the
    // left arm furthest back; running strides further than walking.
    float strides[2];
    for (int i = 0; i < 2; ++i) {
        const nAnimGroup& clip = clips[i + 1];
        const nCharSkeleton pose = PoseAt(rig, clip, 0.25f * clip.GetDuration());
        strides[i] = Position(rig, pose, "foot_l").z - Position(rig, pose, "foot_r").z;
        EXPECT_GT(strides[i], 0.2f) << clip.GetName();
        EXPECT_LT(Position(rig, pose, "hand_l").z, Position(rig, pose, "hand_r").z) << clip.GetName();
    }
    EXPECT_GT(strides[1], strides[0] * 1.3f);
}
