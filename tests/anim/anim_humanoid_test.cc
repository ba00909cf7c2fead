/*
 * Checks a generated humanoid: its joints, its clips and the body skinned to it. Clips go through
 * the text writer and parser before use, so a fault in either shows up here too. ReadClips()
 * supplies the groups, PoseAt() turns one group at one time into an evaluated skeleton, and
 * Position() reads a joint's place from that. The tests then compare places, with y up, +z forward
 * and the ground at 0.
 */
#include "anim/nanimfileparser.h"
#include "anim/nanimfilewriter.h"
#include "anim/ncharskinning.h"
#include "humanoidbody.h"
#include "humanoidclips.h"
#include "humanoidrig.h"
#include <gtest/gtest.h>

namespace {

// The generated clips as read back from their text form.
nArray<nAnimGroup> ReadClips(const HumanoidRig& rig)
{
    nArray<nAnimGroup> groups;
    nString error;
    // A failed parse is reported with the parser's message but does not stop the caller, so tests
    // check the number of clips before indexing far into them.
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
        // Each joint owns three curves in a row, translation, rotation and scale, so joint 4 reads
        // curves 12, 13 and 14. The group therefore needs three curves for every joint of the rig,
        // in joint order.
        const vector4& t = pose[size_t(3 * j)];
        const vector4& r = pose[size_t(3 * j + 1)];
        const vector4& s = pose[size_t(3 * j + 2)];
        nCharJoint& joint = skeleton.GetJointAt(j);
        joint.SetTranslate(t.xyz());
        joint.SetRotate(quaternion(r.x, r.y, r.z, r.w));
        joint.SetScale(s.xyz());
    }
    // Joint matrices are in model space only after this; Position() and the skin matrices read
    // them.
    skeleton.Evaluate();
    return skeleton;
}

// Expects an evaluated skeleton and a joint name the rig knows, since the index is used unchecked.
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
    // Parents come before their children, so a single pass in index order can build on finished
    // parents. The root at 0 is left out.
    for (int i = 1; i < rig.GetNumJoints(); ++i)
        EXPECT_LT(rig.GetJoint(i).parent, i) << rig.GetJoint(i).name;
}

TEST(AnimHumanoidTest, ClipsStandOnTheGroundAndSwingLimbsAgainstEachOther)
{
    const HumanoidRig rig;
    const nArray<nAnimGroup> clips = ReadClips(rig);
    // The order matters as well as the names, because the tests pick clips by index: 1 is the
    // walk, 2 the run and 7 the fall.
    const char* names[] = {"idle", "walk", "run", "turn_l", "turn_r", "attack", "hit", "death", "death2", "talk"};
    ASSERT_GE(clips.Size(), 10);
    for (int i = 0; i < 10; ++i) {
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
        // Skips the idle clip, so strides[0] is the walk and strides[1] the run.
        const nAnimGroup& clip = clips[i + 1];
        const nCharSkeleton pose = PoseAt(rig, clip, 0.25f * clip.GetDuration());
        strides[i] = Position(rig, pose, "foot_l").z - Position(rig, pose, "foot_r").z;
        EXPECT_GT(strides[i], 0.2f) << clip.GetName();
        EXPECT_LT(Position(rig, pose, "hand_l").z, Position(rig, pose, "hand_r").z) << clip.GetName();
    }
    // A walking stride of 0.5, for example, asks for more than 0.65 when running.
    EXPECT_GT(strides[1], strides[0] * 1.3f);
}

TEST(AnimHumanoidTest, BodyIsBoundToTheRigAndFollowsItsPose)
{
    const HumanoidRig rig;
    const HumanoidBody body(rig);
    const std::vector<HumanoidBody::Vertex>& vertices = body.GetVertices();
    const std::vector<uint16_t>& indices = body.GetIndices();
    ASSERT_FALSE(vertices.empty());
    // Indices have 16 bits and could not reach further vertices.
    ASSERT_LT(vertices.size(), 65536u);
    ASSERT_EQ(indices.size() % 3, 0u);
    for (const HumanoidBody::Vertex& v : vertices) {
        EXPECT_NEAR(v.weights.x + v.weights.y + v.weights.z + v.weights.w, 1.0f, 1.0e-6f);
        // Joint numbers are stored as floats and later index the skin matrices, so even a slot of
        // zero weight must name a real joint.
        for (float j : {v.joints.x, v.joints.y, v.joints.z, v.joints.w})
            EXPECT_TRUE(j >= 0.0f && j < float(rig.GetNumJoints()));
    }
    // Counter-clockwise seen from outside: the winding agrees with the normals.
    for (size_t i = 0; i < indices.size(); i += 3) {
        const vector3 &a = vertices[indices[i]].coord, &b = vertices[indices[i + 1]].coord,
                      &c = vertices[indices[i + 2]].coord;
        // A triangle without area fails too, as its cross product is zero.
        ASSERT_GT(dot(cross(b - a, c - a), vertices[indices[i]].normal), 0.0f) << "triangle " << i / 3;
    }

    // Posed by the walk a quarter into its cycle, the left foot's block keeps
    // its shape around the foot joint and comes forward with it.
    const nAnimGroup walk = ReadClips(rig)[1];
    const nCharSkeleton pose = PoseAt(rig, walk, 0.25f * walk.GetDuration());
    std::vector<matrix44> skin;
    // One matrix per joint in rig order, since the vertices' joint numbers index this array
    // directly.
    for (int j = 0; j < pose.GetNumJoints(); ++j)
        skin.push_back(pose.GetJointAt(j).GetSkinMatrix44());
    const int foot = rig.Index("foot_l");
    const vector3 bindFoot = rig.BuildSkeleton().GetJointAt(foot).GetPoseMatrix().pos_component();
    const vector3 posedFoot = Position(rig, pose, "foot_l");
    int footVertices = 0;
    for (const HumanoidBody::Vertex& v : vertices) {
        // Keeps the vertices that follow the foot alone. Blended ones would not hold their
        // distance to the joint.
        if (v.joints.x != float(foot) || v.weights.x != 1.0f)
            continue;
        ++footVertices;
        const vector3 p = nCharSkinning::SkinPosition(v.coord, v.weights, v.joints, skin.data(), int(skin.size()));
        // A rigid motion keeps each vertex as far from the joint as it was in the bind pose,
        // whatever the rotation.
        EXPECT_NEAR((p - posedFoot).len(), (v.coord - bindFoot).len(), 1.0e-4f);
        EXPECT_GT(p.z - v.coord.z, 0.2f);
    }
    // Four vertices on each of a block's six faces. Without this count the loop would also pass if
    // it matched nothing.
    EXPECT_EQ(footVertices, 24);
}

TEST(AnimHumanoidTest, TheFallPlaysOnceAndEndsLyingOnTheGround)
{
    const HumanoidRig rig;
    const nArray<nAnimGroup> clips = ReadClips(rig);
    ASSERT_GE(clips.Size(), 10);
    const nAnimGroup& fall = clips[7];
    EXPECT_EQ(fall.GetLoopType(), nAnimGroup::Clamp);
    // Sampled at the very end of the clip, which is the pose a clamped clip stays in.
    const nCharSkeleton lying = PoseAt(rig, fall, fall.GetDuration());
    for (const char* joint : {"hips", "chest", "head"})
        EXPECT_LT(Position(rig, lying, joint).y, 0.35f) << joint;
    // Lying low is not enough: the head may sink at most 0.05 into the ground.
    EXPECT_GT(Position(rig, lying, "head").y, -0.05f);
}
