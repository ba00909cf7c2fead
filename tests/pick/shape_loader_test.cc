// The standard-shape loader: the name grammar and the meshes it builds.
#include "mesh_fixture.h"
#include "stdshapeloader/estdshapeloader.h"

namespace {

// Half the extent of the mesh along each axis.
vector3 halfSize(nMesh2* mesh)
{
    // The size of the box is vmax - vmin, so box_1_2_3 gives (0.5, 1, 1.5). It doesn't tell where
    // the mesh lies; a shape off its centre gives the same result.
    const bbox3 box = mesh->GetBoundingBox();
    return (box.vmax - box.vmin) * 0.5f;
}

void expectSameVertices(nMesh2* a, nMesh2* b)
{
    // With unequal counts the loop could read past the end of the shorter buffer, so the
    // comparison stops here.
    ASSERT_EQ(a->GetNumVertices(), b->GetNumVertices());
    const float* va = a->LockVertices();
    const float* vb = b->LockVertices();
    const int floats = a->GetNumVertices() * a->GetVertexWidth();
    // Counting gives one failure for the whole mesh instead of one per float, and lets both meshes
    // be unlocked before the check.
    int differ = 0;
    for (int i = 0; i < floats; i++)
        differ += va[i] != vb[i];
    b->UnlockVertices();
    a->UnlockVertices();
    EXPECT_EQ(differ, 0);
}

}  // namespace

using ShapeLoaderTest = MeshTest;

TEST_F(ShapeLoaderTest, NamesBuildTheirShapes)
{
    struct Case
    {
        const char* name;
        int vertices;
        int indices;
        vector3 half;  // half extents
    };
    // sphere: slices x (stacks - 1) + 2 vertices; cylinder: slices x (stacks + 1)
    // on the side and slices + 1 per cap; teapot: 32 patches of 9 x 9
    const Case cases[] = {
        {"sphere_0.5_16_16", 16 * 15 + 2, 3 * 2 * 16 * 15, vector3(0.5f, 0.5f, 0.5f)},
        {"box_1_2_3", 24, 36, vector3(0.5f, 1.0f, 1.5f)},
        {"cylinder_0.25_0.5_2_16_4", 16 * 5 + 2 * 17, 3 * (2 * 16 * 4 + 2 * 16), vector3(0.5f, 0.5f, 1.0f)},
        {"teapot", 32 * 81, 3 * 32 * 128, vector3()},
        {"teapot_7", 32 * 81, 3 * 32 * 128, vector3()},
        // merged, leading and trailing underscores
        {"sphere__1___8_8", 8 * 7 + 2, 3 * 2 * 8 * 7, vector3(1.0f, 1.0f, 1.0f)},
        {"__box_1_2_3__", 24, 36, vector3(0.5f, 1.0f, 1.5f)},
        // extra tokens are ignored
        {"box_1_2_3_9", 24, 36, vector3(0.5f, 1.0f, 1.5f)},
        {"sphere_1_8_8_extra_words", 8 * 7 + 2, 3 * 2 * 8 * 7, vector3(1.0f, 1.0f, 1.0f)},
        // numbers: sign, exponent, reading stops at the first misfit, no number reads 0
        {"box_+2_2e-1_1.5x", 24, 36, vector3(1.0f, 0.1f, 0.75f)},
        {"sphere_1_8.9_8", 8 * 7 + 2, 3 * 2 * 8 * 7, vector3(1.0f, 1.0f, 1.0f)},
        {"box_wide_1_1", 24, 36, vector3(0.0f, 0.5f, 0.5f)},
        {"box_inf_1_1", 24, 36, vector3(0.0f, 0.5f, 0.5f)},
    };
    // Worked out, sphere_0.5_16_16 has 16 x 15 + 2 = 242 vertices and 1440 indices, and the
    // cylinder has 80 + 34 = 114 vertices and 480 indices. The cylinder's half extent of 0.5 comes
    // from the larger of its two radii, 0.25 and 0.5.
    for (const Case& c : cases) {
        nMesh2* mesh = LoadShape(c.name);
        ASSERT_TRUE(mesh->IsLoaded()) << c.name;
        EXPECT_EQ(mesh->GetNumVertices(), c.vertices) << c.name;
        EXPECT_EQ(mesh->GetNumIndices(), c.indices) << c.name;
        EXPECT_EQ(mesh->GetVertexComponents(), nMesh2::Coord | nMesh2::Normal) << c.name;
        ASSERT_EQ(mesh->GetNumGroups(), 1) << c.name;
        EXPECT_EQ(mesh->Group(0).GetNumVertices(), c.vertices) << c.name;
        EXPECT_EQ(mesh->Group(0).GetNumIndices(), c.indices) << c.name;
        // The teapots give no expected size, and their zero vector skips the check. A box of zero
        // width is still checked, as its other two halves make the length positive.
        if (c.half.len() > 0.0f) {
            EXPECT_TRUE(halfSize(mesh).isequal(c.half, 1e-5f)) << c.name;
        }
        mesh->Release();
    }
}

TEST_F(ShapeLoaderTest, MergedUnderscoresReadLikeSingleOnes)
{
    nMesh2* merged = LoadShape("sphere__1___8_8");
    nMesh2* plain = LoadShape("sphere_1_8_8");
    // Equal counts wouldn't show a misread radius, so the floats themselves are compared.
    expectSameVertices(merged, plain);
    merged->Release();
    plain->Release();
}

TEST_F(ShapeLoaderTest, UnknownShapesAndOtherResourcesFailWithALogLine)
{
    struct Case
    {
        const char* name;
        const char* logged;
    };
    // 10 characters and 250 digits make 260, past the limit. Extra tokens are otherwise ignored,
    // so only the length makes this name fail. The string has to outlive the table, which keeps
    // its c_str().
    const std::string tooLong = "box_1_1_1_" + std::string(250, '1');
    const Case cases[] = {
        {"Sphere_1_16_16", "requesting a load of the shape 'Sphere_1_16_16' - which is unrecognized"},
        {"cube_1_1_1", "requesting a load of the shape 'cube_1_1_1' - which is unrecognized"},
        {tooLong.c_str(), "256 characters or more"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a line logged for an earlier name can't satisfy the
        // search.
        log.text.clear();
        nMesh2* mesh = LoadShape(c.name);
        EXPECT_FALSE(mesh->IsLoaded()) << c.name;
        EXPECT_NE(log.text.find(c.logged), std::string::npos) << log.text;
        mesh->Release();
    }

    log.text.clear();
    nResource* texture = nResourceServer::Instance()->NewResource("ntexture2", "box_1_1_1", nResource::Texture);
    auto* loader = static_cast<eStdShapeLoader*>(ks.Lookup("/sys/stdshapeloader"));
    // The name is a good one, so the refusal comes from the class of the resource. The loader is
    // called directly to hand it a texture.
    EXPECT_FALSE(loader->Load("box_1_1_1", texture));
    EXPECT_NE(log.text.find("is not of type nd3d9mesh, it is of class 'ntexture2'"), std::string::npos) << log.text;
    texture->Release();
}

TEST_F(ShapeLoaderTest, MissingNumbersAndEmptyNamesAreFatal)
{
    auto* loader = static_cast<eStdShapeLoader*>(ks.Lookup("/sys/stdshapeloader"));
    nMesh2* mesh = NewMesh("target");
    // A box and a sphere need three numbers and a cylinder five; the first three names are one
    // short. The last two hold no token, not even a shape's name. A token that is there but is no
    // number reads as 0 instead.
    for (const char* name : {"box_1_2", "sphere_1_16", "cylinder_1_1_1_16", "", "___"})
        EXPECT_EXIT(loader->Load(name, mesh), ::testing::ExitedWithCode(1), "token") << name;
    mesh->Release();
}

TEST_F(ShapeLoaderTest, LoadingNeedsAnOpenDisplay)
{
    // The name is valid and loads while the display is open, so the closed display is what stops
    // it.
    gfx->CloseDisplay();
    EXPECT_EXIT(LoadShape("box_1_1_1"), ::testing::ExitedWithCode(1), "d3d9Device");
}
