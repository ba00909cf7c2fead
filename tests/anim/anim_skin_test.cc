#include "anim/ncharfragment.h"
#include "anim/ncharskinning.h"
#include "anim/ncharskinrenderer.h"
#include "anim/nskinshadowcaster.h"
#include "math_test_util.h"

namespace {

// Upper arm at the origin, forearm 1 along x; the forearm turned 90 degrees about z.
nCharSkeleton BentArm()
{
    nCharSkeleton skeleton;
    skeleton.BeginJoints(2);
    skeleton.SetJoint(0, -1, vector3(0, 0, 0), quaternion(), vector3(1, 1, 1));
    skeleton.SetJoint(1, 0, vector3(1, 0, 0), quaternion(), vector3(1, 1, 1));
    skeleton.GetJointAt(1).SetTranslate(vector3(1, 0, 0));
    quaternion bend;
    bend.set_rotate_z(N_HALF_PI);
    skeleton.GetJointAt(1).SetRotate(bend);
    skeleton.Evaluate();
    return skeleton;
}

nCharJointPalette Palette(std::initializer_list<int> joints)
{
    nCharJointPalette palette;
    palette.SetNumJoints(int(joints.size()));
    palette.SetJointIndices(0, joints.begin(), int(joints.size()));
    return palette;
}

class RecordingSkinBackend : public nCharSkinBackend
{
public:
    void BeginSkin(nGfxServer2*, nMesh2*) override { calls += "begin "; }
    void DrawSkinGroup(int group, const matrix44* matrices, int num) override
    {
        calls += "draw" + std::to_string(group) + " ";
        last.assign(matrices, matrices + num);
    }
    void EndSkin() override { calls += "end"; }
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
    palette.SetJointIndices(8, second, 8);
    EXPECT_EQ(palette.GetJointIndexAt(7), 8);
    EXPECT_EQ(palette.GetJointIndexAt(9), 10);
    EXPECT_EXIT(palette.GetJointIndexAt(10), ::testing::ExitedWithCode(1), "ASSERTION");
    matrix44 matrices[10];
    EXPECT_EXIT(palette.GetSkinMatrices(BentArm(), matrices), ::testing::ExitedWithCode(1), "ASSERTION");
}

TEST(AnimSkinTest, RendererRecordsOrHandsTheFragmentsMatricesToItsBackend)
{
    const nCharSkeleton skeleton = BentArm();
    nCharFragment fragment;
    fragment.SetMeshGroupIndex(3);
    fragment.GetJointPalette() = Palette({1, 0, 1});

    nCharSkinRenderer renderer;
    renderer.Begin(nullptr, nullptr, &skeleton);
    EXPECT_TRUE(renderer.Render(fragment.GetMeshGroupIndex(), fragment.GetJointPalette()));
    renderer.End();
    ASSERT_EQ(renderer.GetDraws().Size(), 1);
    const nCharSkinRenderer::Draw& draw = renderer.GetDraws()[0];
    EXPECT_EQ(draw.meshGroupIndex, 3);
    ASSERT_EQ(draw.matrices.Size(), 3);
    EXPECT_EQ(draw.jointIndices[2], 1);
    EXPECT_TRUE(Near(draw.matrices[0], skeleton.GetJointAt(1).GetSkinMatrix44()));
    EXPECT_TRUE(Near(draw.matrices[1], matrix44()));

    RecordingSkinBackend backend;
    nCharSkinRenderer::SetBackend(&backend);
    nCharJointPalette tooLarge;
    tooLarge.SetNumJoints(nCharSkinRenderer::MaxJointPaletteSize + 1);
    renderer.Begin(nullptr, nullptr, &skeleton);
    EXPECT_TRUE(renderer.Render(0, fragment.GetJointPalette()));
    EXPECT_FALSE(renderer.Render(1, tooLarge));
    renderer.End();
    nCharSkinRenderer::SetBackend(nullptr);
    EXPECT_EQ(backend.calls, "begin draw0 end");
    ASSERT_EQ(backend.last.size(), 3u);
    EXPECT_TRUE(Near(backend.last[2], skeleton.GetJointAt(1).GetSkinMatrix44()));
    EXPECT_TRUE(renderer.GetDraws().Empty());
}

namespace {

class CountingShadowBackend : public nSkinShadowBackend
{
public:
    void DrawShadowVolume(const nSkinShadowCaster& caster, const matrix44& model, int group) override
    {
        ++draws;
        lastGroup = group;
        lastModel = model;
        lastCoord = caster.GetSkinnedCoords()[2];
    }
    int draws = 0;
    int lastGroup = -1;
    matrix44 lastModel;
    vector3 lastCoord;
};

// One triangle: two corners on the upper arm, one on the forearm.
bool ReadTriangle(const char*, nSkinShadowCaster* caster)
{
    nArray<nSkinShadowCaster::Vertex> vertices;
    vertices.Append({{0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}});
    vertices.Append({{0.5f, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}});
    vertices.Append({{1.5f, 0, 0}, {0.25f, 0.75f, 0, 0}, {0, 1, 0, 0}});
    nArray<uint16_t> indices;
    for (uint16_t i : {0, 1, 2})
        indices.Append(i);
    nArray<nSkinShadowCaster::Edge> edges;
    edges.Append({0, 0xffff, 0, 1});
    nArray<nSkinShadowCaster::Group> groups;
    groups.Append({0, 3, 0, 3, 0, 1});
    return caster->SetGeometry(vertices, indices, edges, groups);
}

bool ReadBadTriangle(const char*, nSkinShadowCaster* caster)
{
    nArray<nSkinShadowCaster::Vertex> vertices;
    vertices.Append({{0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}});
    nArray<uint16_t> indices;
    for (uint16_t i : {0, 0, 1})
        indices.Append(i);
    return caster->SetGeometry(vertices, indices, {}, {});
}

}  // namespace

TEST(AnimSkinTest, ShadowCasterPosesItsGeometryWithTheSkeleton)
{
    nSkinShadowCaster* caster = new nSkinShadowCaster;
    caster->SetFilename("meshes:arm_shadow.n3d2");
    EXPECT_FALSE(caster->Load());  // no mesh reader yet
    nSkinShadowCaster::SetMeshReader(ReadBadTriangle);
    EXPECT_FALSE(caster->Load());
    nSkinShadowCaster::SetMeshReader(ReadTriangle);
    ASSERT_TRUE(caster->Load());
    nSkinShadowCaster::SetMeshReader(nullptr);

    nCharSkeleton skeleton = BentArm();
    CountingShadowBackend backend;
    nSkinShadowCaster::SetBackend(&backend);
    caster->SetCharSkeleton(&skeleton);
    matrix44 model;
    model.translate(vector3(5, 0, 0));
    caster->RenderShadow(model, 0);
    EXPECT_EQ(backend.draws, 1);
    EXPECT_EQ(backend.lastGroup, 0);
    EXPECT_TRUE(Near(backend.lastModel, model));
    EXPECT_TRUE(Near(backend.lastCoord, vector3(1.125f, 0.375f, 0)));

    // A new pose is taken once the skeleton is handed over again.
    skeleton.GetJointAt(1).SetRotate(quaternion());
    skeleton.Evaluate();
    caster->SetCharSkeleton(&skeleton);
    nSkinShadowCaster::SetBackend(nullptr);
    caster->RenderShadow(model, 0);
    EXPECT_EQ(caster->GetNumCasts(), 2);
    EXPECT_TRUE(Near(caster->GetSkinnedCoords()[2], vector3(1.5f, 0, 0)));
    EXPECT_EXIT(caster->RenderShadow(model, 1), ::testing::ExitedWithCode(1), "ASSERTION");
    caster->Release();
}
