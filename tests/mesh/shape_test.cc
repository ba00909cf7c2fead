/*
 * Builds the box, sphere, cylinder and teapot and checks counts, sizes, normals and winding
 * straight from the vertex and index buffers. ShapeView takes over a mesh, keeps both buffers
 * locked while a test reads them, and unlocks and releases it at the end. The last test expects
 * null for arguments that can't make a shape.
 */
#include "mesh/d3dxshapes.h"
#include "math/vector3.h"
#include <gtest/gtest.h>
#include <functional>

// An empty class is enough here: the tests only pass its address, as opposed to null.
class nGfxDevice
{
};

namespace {

struct ShapeView
{
    // Takes over the caller's reference; m must not be null, as it is used at once.
    explicit ShapeView(nShapeMesh* m) : mesh(m)
    {
        EXPECT_TRUE(mesh->LockVertexBuffer(D3DLOCK_READONLY, (void**)&v));
        EXPECT_TRUE(mesh->LockIndexBuffer(D3DLOCK_READONLY, (void**)&idx));
    }
    ~ShapeView()
    {
        // Unlocking comes before Release, which may destroy the mesh.
        mesh->UnlockVertexBuffer();
        mesh->UnlockIndexBuffer();
        mesh->Release();
    }
    // A vertex is six floats, position then normal, which is the 24 bytes the box test checks.
    vector3 Pos(int i) const { return vector3(v[i * 6], v[i * 6 + 1], v[i * 6 + 2]); }
    vector3 Normal(int i) const { return vector3(v[i * 6 + 3], v[i * 6 + 4], v[i * 6 + 5]); }
    // Every normal is of unit length and every index in range; each face's
    // winding agrees with its vertices' normals (counter-clockwise front).
    void ExpectWellFormed() const
    {
        for (int i = 0; i < mesh->GetNumVertices(); i++)
            EXPECT_NEAR(Normal(i).len(), 1.0f, 1e-4f) << i;
        int agree = 0;
        for (int f = 0; f < mesh->GetNumFaces(); f++) {
            const uint16_t* t = idx + f * 3;
            // Checked before Pos uses the index, which could otherwise read past the vertex
            // buffer.
            for (int k = 0; k < 3; k++)
                ASSERT_LT(t[k], mesh->GetNumVertices());
            const vector3 n = cross(Pos(t[1]) - Pos(t[0]), Pos(t[2]) - Pos(t[0]));
            // A triangle with almost no area has no usable direction and counts as agreeing.
            if (n.len() < 1e-6f || n.dot(Normal(t[0]) + Normal(t[1]) + Normal(t[2])) > 0.0f)
                agree++;
        }
        EXPECT_EQ(agree, mesh->GetNumFaces());
    }
    nShapeMesh* mesh;
    const float* v = nullptr;
    const uint16_t* idx = nullptr;
};

}

TEST(ShapeTest, BoxFacesPointOutwardAtTheirSides)
{
    nGfxDevice device;
    ShapeView box(D3DXCreateBox(&device, 1.0f, 2.0f, 3.0f));
    // Four corners for each of six sides, not 8 shared ones, since a corner needs a different
    // normal on each side.
    EXPECT_EQ(box.mesh->GetNumVertices(), 24);
    EXPECT_EQ(box.mesh->GetNumFaces(), 12);
    EXPECT_EQ(box.mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL);
    EXPECT_EQ(box.mesh->GetNumBytesPerVertex(), 24);
    EXPECT_EQ(box.mesh->GetIndexFormat(), D3DFMT_INDEX16);
    box.ExpectWellFormed();
    for (int i = 0; i < 24; i++) {
        const vector3 p = box.Pos(i), n = box.Normal(i);
        EXPECT_NEAR(std::fabs(p.x), 0.5f, 1e-6f);
        EXPECT_NEAR(std::fabs(p.y), 1.0f, 1e-6f);
        EXPECT_NEAR(std::fabs(p.z), 1.5f, 1e-6f);
        EXPECT_GT(n.dot(p), 0.0f);
    }
}

TEST(ShapeTest, SphereHasItsPolesOnZ)
{
    nGfxDevice device;
    ShapeView sphere(D3DXCreateSphere(&device, 0.5f, 16, 8));
    // 8 stacks have 7 rings of 16 between them plus two poles. The 6 middle bands hold 32
    // triangles each and the two ends 16, 224 in all.
    EXPECT_EQ(sphere.mesh->GetNumVertices(), 16 * 7 + 2);
    EXPECT_EQ(sphere.mesh->GetNumFaces(), 2 * 16 * 7);
    sphere.ExpectWellFormed();
    float top = -1.0f;
    for (int i = 0; i < sphere.mesh->GetNumVertices(); i++) {
        EXPECT_NEAR(sphere.Pos(i).len(), 0.5f, 1e-5f);
        // The radius is 0.5, so twice the position is the unit normal.
        EXPECT_TRUE(sphere.Normal(i).isequal(sphere.Pos(i) * 2.0f, 1e-4f));
        top = std::max(top, sphere.Pos(i).z);
    }
    EXPECT_FLOAT_EQ(top, 0.5f);
}

TEST(ShapeTest, CylinderRunsAlongZWithRadiusOneAtMinusZ)
{
    nGfxDevice device;
    ShapeView cyl(D3DXCreateCylinder(&device, 0.25f, 0.5f, 2.0f, 16, 4));
    // Five rings of 16 for the side, and for each cap its own 16 rim vertices and a centre.
    EXPECT_EQ(cyl.mesh->GetNumVertices(), 16 * 5 + 2 * 17);
    EXPECT_EQ(cyl.mesh->GetNumFaces(), 2 * 16 * 4 + 2 * 16);
    cyl.ExpectWellFormed();
    for (int i = 0; i < cyl.mesh->GetNumVertices(); i++) {
        const vector3 p = cyl.Pos(i);
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        // Skips the cap centres, which lie on the axis and have no radius to compare.
        if (r < 0.01f)
            continue;
        if (p.z < -0.999f) {
            EXPECT_NEAR(r, 0.25f, 1e-5f);
        } else if (p.z > 0.999f) {
            EXPECT_NEAR(r, 0.5f, 1e-5f);
        }
    }
}

TEST(ShapeTest, TeapotFromItsPatches)
{
    nGfxDevice device;
    ShapeView teapot(D3DXCreateTeapot(&device));
    // 32 patches with a 9 by 9 grid of vertices, so 8 * 8 squares of two triangles each.
    EXPECT_EQ(teapot.mesh->GetNumVertices(), 32 * 81);
    EXPECT_EQ(teapot.mesh->GetNumFaces(), 32 * 128);
    teapot.ExpectWellFormed();
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < teapot.mesh->GetNumVertices(); i++) {
        lowest = std::min(lowest, teapot.Pos(i).y);
        highest = std::max(highest, teapot.Pos(i).y);
    }
    EXPECT_NEAR(lowest, -highest, 1e-4f);
    EXPECT_GT(highest, 1.0f);
}

TEST(ShapeTest, RefusesWhatItCannotBuild)
{
    nGfxDevice device;
    EXPECT_EQ(D3DXCreateBox(nullptr, 1, 1, 1), nullptr);
    EXPECT_EQ(D3DXCreateTeapot(nullptr), nullptr);
    EXPECT_EQ(D3DXCreateBox(&device, -1, 1, 1), nullptr);
    EXPECT_EQ(D3DXCreateSphere(&device, 1, 2, 8), nullptr);
    // 1000 * 999 + 2 vertices are more than a 16-bit index can reach.
    EXPECT_EQ(D3DXCreateSphere(&device, 1, 1000, 1000), nullptr);
    EXPECT_EQ(D3DXCreateCylinder(&device, 1, 1, 1, 16, 0), nullptr);
}
