/*
 * Follows joint matrices from a skeleton through a palette to the vertices or to a draw target. A
 * palette maps its slots to joints, and both the vertex indices and the matrix arrays count in
 * slots, not in joints. The skinning functions are checked against hand-worked values, and the
 * renderer is checked once recording its draws and once passing them to a target.
 */
#include "anim/ncharfragment.h"
#include "anim/ncharskinning.h"
#include "anim/ncharskinrenderer.h"
#include "anim_test_rigs.h"
#include "math_test_util.h"

namespace {

nCharJointPalette Palette(std::initializer_list<int> joints)
{
    nCharJointPalette palette;
    palette.SetNumJoints(int(joints.size()));
    palette.SetJointIndices(0, joints.begin(), int(joints.size()));
    return palette;
}

// Copies the matrices it is handed, so they can be compared after the renderer has finished.
class RecordingSkinTarget : public nCharSkinTarget
{
public:
    bool DrawSkinGroup(int group, const matrix44* matrices, int num) override
    {
        calls += "draw" + std::to_string(group) + " ";
        last.assign(matrices, matrices + num);
        return true;
    }
    std::string calls;
    std::vector<matrix44> last;
};

}  // namespace

TEST(AnimSkinTest, VertexWithTwoWeightsBlendsBothJoints)
{
    const nCharSkeleton skeleton = BentArm();
    // Palette slots in reverse order, so slot 0 is the forearm.
    const nCharJointPalette palette = Palette({1, 0});
    matrix44 matrices[2];
    // The matrices come out in slot order: matrices[0] belongs to joint 1, the forearm, and
    // matrices[1] to joint 0.
    palette.GetSkinMatrices(skeleton, matrices);

    // At the elbow side of the forearm: the upper arm leaves it at (1.5, 0, 0),
    // the forearm turns it to (1, 0.5, 0); with 0.75 on the forearm: (1.125, 0.375, 0).
    const vector3 p(1.5f, 0, 0);
    const vector4 weights(0.75f, 0.25f, 0, 0);
    const vector4 slots(0, 1, 0, 0);
    EXPECT_TRUE(Near(nCharSkinning::SkinPosition(p, weights, slots, matrices, 2), vector3(1.125f, 0.375f, 0)));
    // The normal (1, 0, 0) blends (0, 1, 0) and (1, 0, 0), normalised.
    EXPECT_TRUE(Near(nCharSkinning::SkinNormal(vector3(1, 0, 0), weights, slots, matrices, 2),
                     vector3(0.316227766f, 0.948683298f, 0)));
    // Slot 2 lies just past a palette of two and has a weight of 0.25, so it can't be passed over.
    EXPECT_EXIT(nCharSkinning::SkinPosition(p, weights, vector4(0, 2, 0, 0), matrices, 2),
                ::testing::ExitedWithCode(1), "outside the palette");
}

TEST(AnimSkinTest, PaletteSlotsTakeEightIndicesWithinTheirSize)
{
    nCharJointPalette palette;
    palette.SetNumJoints(10);
    const int first[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int second[8] = {9, 10, 11, 12, 13, 14, 15, 16};
    palette.SetJointIndices(0, first, 8);
    // Eight indices are offered from slot 8 on, but only slots 8 and 9 exist. They take 9 and 10,
    // and the other six are dropped.
    palette.SetJointIndices(8, second, 8);
    EXPECT_EQ(palette.GetJointIndexAt(7), 8);
    EXPECT_EQ(palette.GetJointIndexAt(9), 10);
    EXPECT_EXIT(palette.GetJointIndexAt(10), ::testing::ExitedWithCode(1), "ASSERTION");
    matrix44 matrices[10];
    // The palette names joints up to 10 while the skeleton has just two, which is caught when the
    // matrices are fetched.
    EXPECT_EXIT(palette.GetSkinMatrices(BentArm(), matrices), ::testing::ExitedWithCode(1), "ASSERTION");
}

TEST(AnimSkinTest, RendererRecordsOrHandsTheFragmentsMatricesToItsTarget)
{
    const nCharSkeleton skeleton = BentArm();
    nCharFragment fragment;
    fragment.SetMeshGroupIndex(3);
    // Joint 1 appears twice, so the palette has three slots for two joints and must yield three
    // matrices.
    fragment.GetJointPalette() = Palette({1, 0, 1});

    nCharSkinRenderer renderer;
    // Without a target the renderer keeps the draws in its own list.
    renderer.Begin(&skeleton, nullptr);
    EXPECT_TRUE(renderer.Render(fragment.GetMeshGroupIndex(), fragment.GetJointPalette()));
    renderer.End();
    ASSERT_EQ(renderer.GetDraws().Size(), 1);
    // This refers into the renderer's list, which is empty after the next pass, so it is read only
    // before the second Begin.
    const nCharSkinRenderer::Draw& draw = renderer.GetDraws()[0];
    EXPECT_EQ(draw.meshGroupIndex, 3);
    ASSERT_EQ(draw.matrices.Size(), 3);
    EXPECT_EQ(draw.jointIndices[2], 1);
    EXPECT_TRUE(Near(draw.matrices[0], skeleton.GetJointAt(1).GetSkinMatrix44()));
    // Slot 1 is the upper arm, which is still in its bind pose, so its skin matrix is the
    // identity.
    EXPECT_TRUE(Near(draw.matrices[1], matrix44()));

    RecordingSkinTarget target;
    nCharJointPalette tooLarge;
    tooLarge.SetNumJoints(nCharSkinRenderer::MaxJointPaletteSize + 1);
    renderer.Begin(&skeleton, &target);
    EXPECT_TRUE(renderer.Render(0, fragment.GetJointPalette()));
    // One joint over the limit makes Render return false, and the target is not called: its record
    // shows group 0 alone.
    EXPECT_FALSE(renderer.Render(1, tooLarge));
    renderer.End();
    EXPECT_EQ(target.calls, "draw0 ");
    ASSERT_EQ(target.last.size(), 3u);
    EXPECT_TRUE(Near(target.last[2], skeleton.GetJointAt(1).GetSkinMatrix44()));
    EXPECT_TRUE(renderer.GetDraws().Empty());
    EXPECT_EXIT(renderer.Render(0, fragment.GetJointPalette()), ::testing::ExitedWithCode(1), "outside Begin");
}
