// The collision and body blocks: keys, defaults, offsets and the shared
// tri-meshes of polygon soups.
#include "physics_fixture.h"
#include "ZRV_PRM_Body.h"
#include "ZRV_PRM_Collision.h"
#include "kernel/nkernelserver.h"
#include "ode/nopendeserver.h"

typedef ZRV_PRM_Parameters B;
typedef ZRV_DT_Parameter P;

TEST(CollisionMeshId, TheIdIsTheFileNameWithoutAssignAndExtension)
{
    // The cases fix the rule: the meshes assign goes wherever it stands, other assigns stay, both
    // slashes become underscores and upper case is kept. The text is cut at a dot even inside a
    // directory name, so a.b/c gives a, but a lone dot at the end remains.
    const struct
    {
        const char* mesh;
        const char* id;
    } cases[] = {
        {"meshes:levels/hall.n3d2", "levels_hall"}, {"meshes:props\\Crate.N3D2", "props_Crate"},
        {"meshes:a.b/c", "a"},                      {"meshes:ramp.", "ramp."},
        {"other:x/meshes:y.nvx2", "other:x_y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRV_PRM_Collision::makeMeshId(c.mesh), c.id) << c.mesh;
}

class BlockTest : public PhysicsTest
{
protected:
    // The blocks are made by the kernel server, so the engine has to be booted first, here on a
    // level with just the camera.
    void SetUp() override { openLevel(""); }

    template <class T> T* block(const char* module, const char* path)
    {
        // The cast is unchecked, so the module name must belong to the class T.
        return static_cast<T*>(nKernelServer::Instance()->NewNoFail(module, path));
    }
    ZRV_PRM_Collision* collision(const char* path, const char* type)
    {
        auto* c = block<ZRV_PRM_Collision>("zrvprmcollision", path);
        // A null type leaves the key unset.
        if (type)
            c->setParam(B::P_TYPE, P(type));
        return c;
    }
};

TEST_F(BlockTest, CollisionKeysAndOffsets)
{
    ZRV_PRM_Collision* plane = collision("/test/plane", "plane");
    plane->setParam(B::P_POSITION, P(vector3(0, 2, 0)));
    ASSERT_TRUE(plane->init());
    // The normal is the default (0, 1, 0), and w is its dot product with the position (0, 2, 0),
    // so 2.
    const vector4& p = plane->getPlane();
    EXPECT_EQ(vector3(p.x, p.y, p.z), vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(p.w, 2.0f);

    ZRV_PRM_Collision* box = collision("/test/box", "box");
    box->setParam(B::P_ROTATION, P(vector3()));
    box->setParam(B::P_LENGHT, P(2.0f));
    box->setParam(B::P_LENGHTS, P(vector3(1, 1, 1)));
    ASSERT_TRUE(box->init());
    EXPECT_TRUE(box->hasOffset()) << "a rotation key is an offset, even of nothing";
    EXPECT_EQ(box->getLengths(), vector3(1, 1, 1)) << "lenghts wins over lenght";
    // The two positions tried here lie on either side of the tolerance: 0.000005 counts as no
    // offset, 0.00002 as one.
    box->setOffsetPosition(vector3(0.000005f, 0, 0));
    box->setOffsetRotation(quaternion());
    EXPECT_FALSE(box->hasOffset());
    box->setOffsetPosition(vector3(0.00002f, 0, 0));
    EXPECT_TRUE(box->hasOffset());

    box->clear();
    EXPECT_EQ(box->getType(), 0);
    EXPECT_FALSE(box->hasOffset());
    EXPECT_FALSE(box->isInited());
}

TEST_F(BlockTest, AContainerIsItsChildren)
{
    // The type is deliberately unknown: once the block has children, init must not look at it.
    ZRV_PRM_Collision* parts = collision("/test/parts", "nonsense");
    collision("/test/parts/box", "box");
    ZRV_PRM_Collision* soup = collision("/test/parts/soup", "polygonsoup");
    soup->setParam(B::P_MESH, P("meshes:ramp.n3d2"));
    soup->setParam(B::P_TRANSPARENCY, P(true));
    EXPECT_TRUE(parts->init()) << "a container reads no keys of its own";
    EXPECT_FALSE(parts->isInited());
    // The box has no file to load, so the polygon soup's mesh is the one step.
    EXPECT_EQ(parts->getLoadStepsNumber(), 1);
    EXPECT_EQ(parts->getLoadStepsNumber(), 0) << "counted once";
    EXPECT_FALSE(parts->testFlag(false));
    EXPECT_TRUE(parts->testFlag(true));
}

TEST_F(BlockTest, PolygonSoupsOfOneMeshShareItsTriMesh)
{
    nOpendeServer* registry = nOpendeServer::Instance();
    ZRV_PRM_Collision* first = collision("/test/first", "polygonsoup");
    ZRV_PRM_Collision* second = collision("/test/second", "polygonsoup");
    for (ZRV_PRM_Collision* soup : {first, second}) {
        soup->setParam(B::P_MESH, P("meshes:ramp.n3d2"));
        ASSERT_TRUE(soup->init());
        ASSERT_TRUE(soup->load());
    }
    EXPECT_EQ(first->getMesh(), "ramp");
    ASSERT_NE(registry->FindTriMesh("ramp"), nullptr);
    EXPECT_EQ(registry->FindTriMesh("ramp")->GetRefCount(), 2);
    first->setReferenced(true);
    // Marking the block as referenced takes a reference of its own, on top of the one from load.
    EXPECT_EQ(registry->FindTriMesh("ramp")->GetRefCount(), 3);
    // Clearing gives back the reference from load but not the one from the mark, so the count goes
    // from 3 to 2.
    first->clear();
    EXPECT_EQ(registry->FindTriMesh("ramp")->GetRefCount(), 2);
    first->setReferenced(false);
    // The unmarking left 1 reference, held by the second soup. Clearing it reaches 0, and the last
    // user removes the tri-mesh from the registry.
    second->clear();
    EXPECT_EQ(registry->FindTriMesh("ramp"), nullptr);
}

TEST_F(BlockTest, BodyDefaultsAndTheValuesAfterClear)
{
    auto* body = block<ZRV_PRM_Body>("zrvprmbody", "/test/body");
    // Only the mass is given, so the other values checked below are the defaults of a new block.
    body->setParam(B::P_MASS, P(80.0f));
    ASSERT_TRUE(body->init());
    EXPECT_EQ(body->getType(), ZRV_PRM_Body::SPHERE);
    EXPECT_EQ(body->getMass(), 80.0f);
    EXPECT_EQ(body->getRadius(), 1.0f);
    EXPECT_EQ(body->getFriction(), 0.75f);
    EXPECT_EQ(body->getScale(), 1.0f);

    body->setRemoved(true);
    body->clear();
    EXPECT_FALSE(body->isRemoved()) << "the body block's clear resets the removed mark";
    // With the keys gone, init leaves type and mass at 0; the sphere default of a new block does
    // not come back after a clear.
    ASSERT_TRUE(body->init());
    EXPECT_EQ(body->getType(), 0);
    EXPECT_EQ(body->getMass(), 0.0f);
}
