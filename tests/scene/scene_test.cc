/*
 * Draws small node trees through the scene server and reads the outcome from its counters, the
 * last transforms and the null backend. A node is made by class name, its resources are loaded,
 * and a render context points at it as root. Frame then runs one whole frame in the order the
 * scene needs, from BeginScene to PresentScene. BoxLoader and ShadowNode are registered as kernel
 * classes in SetUp, which gives shapes a mesh without files and lets a caster record its matrix.
 */
#include "scene_fixture.h"
#include "scene/nlightnode.h"
#include "scene/nshapenode.h"
#include "scene/nrendercontext.h"
#include "gfx/nnullbackend.h"
#include "mesh/nmesh2.h"
#include "mesh/d3dxshapes.h"
#include "resource/nresourceloader.h"
#include "kernel/ncmd.h"
#include "kernel/nvariableserver.h"
#include <cstring>

namespace {

// Builds boxes from names like "box_1_2_3", as the game's standard-shape loader does.
class BoxLoader : public nResourceLoader
{
public:
    // Reads three sizes from the name, builds the box and copies it into the caller, which has to
    // be an nMesh2 because the cast is unchecked. A name without three sizes is refused before the
    // mesh is touched.
    bool Load(const char* name, nResource* caller) override
    {
        float w, h, d;
        if (std::sscanf(name, "box_%f_%f_%f", &w, &h, &d) != 3)
            return false;
        // The device is null until the display is open, so shapes are loaded after OpenServers.
        nShapeMesh* box = D3DXCreateBox(nGfxServer2::Instance()->d3d9Device, w, h, d);
        nMesh2* mesh = static_cast<nMesh2*>(caller);
        // The counts and the vertex layout have to be set before CreateEmpty, which makes the
        // buffers that are locked and filled below.
        mesh->SetNumGroups(1);
        mesh->SetVertexComponents(nMesh2::Coord | nMesh2::Normal);
        mesh->SetNumVertices(box->GetNumVertices());
        // Three indices for each triangle: the 12 triangles of a box make 36.
        mesh->SetNumIndices(box->GetNumFaces() * 3);
        mesh->Group(0).SetNumVertices(box->GetNumVertices());
        mesh->Group(0).SetNumIndices(box->GetNumFaces() * 3);
        mesh->CreateEmpty();
        void* src;
        box->LockVertexBuffer(D3DLOCK_READONLY, &src);
        // 24 bytes a vertex: three floats of position and three of normal, as declared by Coord
        // and Normal above. Another component would change this size.
        std::memcpy(mesh->LockVertices(), src, size_t(box->GetNumVertices()) * 24);
        mesh->UnlockVertices();
        box->UnlockVertexBuffer();
        box->LockIndexBuffer(D3DLOCK_READONLY, &src);
        // 6 bytes a face: three 16-bit indices.
        std::memcpy(mesh->LockIndices(), src, size_t(box->GetNumFaces()) * 6);
        mesh->UnlockIndices();
        box->UnlockIndexBuffer();
        // The shape was a source for the copy, and this gives up the reference that its creation
        // returned.
        box->Release();
        return true;
    }
};

// Tells the kernel the parent class and leaves the command list empty, as the loader adds no
// script commands.
bool boxloader_init(nClass* cl, nKernelServer* ks)
{
    ks->AddClass("nresourceloader", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

// Casts one small shadow volume where it is drawn.
class ShadowNode : public nTransformNode
{
public:
    bool HasShadow() const override { return true; }
    // Keeps the matrix handed in and submits one triangle, so a test can check both the transform
    // and the backend's count of volumes.
    bool RenderShadow(nSceneServer*, nRenderContext*, const matrix44& model) override
    {
        lastModel = model;
        nGfxServer2::Instance()->DrawShadowVolume({vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0)});
        return true;
    }
    matrix44 lastModel;
};

bool shadownode_init(nClass* cl, nKernelServer* ks)
{
    ks->AddClass("ntransformnode", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

class SceneTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        ks.AddModule("boxloader", boxloader_init, n_new_object<BoxLoader>);
        ks.AddModule("shadownode", shadownode_init, n_new_object<ShadowNode>);
        // The path is the one that Box gives its shapes as their loader.
        ks.New("boxloader", "/sys/stdshapeloader");
        OpenServers();
    }
    // The cast is unchecked, so cls has to name T or a class derived from it.
    template <class T> T* Make(const char* cls, const char* path) { return static_cast<T*>(ks.New(cls, path)); }
    // Sets names only. The mesh is not built until the test calls LoadResources.
    nShapeNode* Box(const char* path, const char* mesh)
    {
        nShapeNode* s = Make<nShapeNode>("nshapenode", path);
        s->SetMesh(mesh);
        s->SetMeshResourceLoader("/sys/stdshapeloader");
        s->SetShader(nAbstractShaderNode::ColorPass, "shaders:default_solid.fx");
        return s;
    }
    // An empty list is a valid frame too: the light test uses one to see the default light come
    // back.
    void Frame(std::initializer_list<nRenderContext*> contexts)
    {
        ASSERT_TRUE(scene->BeginScene(matrix44()));
        for (nRenderContext* rc : contexts)
            scene->Attach(rc);
        scene->EndScene();
        scene->RenderScene();
        scene->PresentScene();
    }
    // Runs a script command by name with the given string and float inputs.
    void Call(nRoot* obj, const char* name, std::initializer_list<const char*> strings, std::initializer_list<float> floats)
    {
        const nCmdProto* proto = obj->GetClass()->FindCmdByName(name);
        ASSERT_NE(proto, nullptr) << name;
        nCmd cmd(proto);
        // Strings go in before floats, so this fits commands that take a parameter name first and
        // numbers after it.
        for (const char* s : strings)
            cmd.In()->SetS(s);
        for (float f : floats)
            cmd.In()->SetF(f);
        // Goes back to the first argument, as filling the command has moved its position to the
        // end.
        cmd.Rewind();
        ASSERT_TRUE(obj->Dispatch(&cmd));
    }
    int MeshDraws() const { return static_cast<nNullBackend*>(gfx->GetBackend())->GetLastMeshDraws(); }
};

}

TEST_F(SceneTest, ContextStartsEmptyAndKeepsVariablesAndOverrides)
{
    nRenderContext rc;
    EXPECT_EQ(rc.GetFrameId(), -1);
    EXPECT_TRUE(rc.GetTransform().isequal(matrix44(), 0.0f));
    EXPECT_EQ(rc.GetRootNode(), nullptr);
    EXPECT_EQ(rc.GetVariableContext().GetNumVariables(), 0);
    EXPECT_TRUE(rc.GetShaderOverrides().IsEmpty());
    nVariableServer* vs = nVariableServer::Instance();
    const nVariable::Handle texindex = vs->GetVariableHandleByName("texindex");
    // The same handle twice: the second value replaces the first, which leaves one variable
    // holding 3.
    rc.AddVariable(nVariable(texindex, 1));
    rc.AddVariable(nVariable(texindex, 3));
    EXPECT_EQ(rc.GetVariableContext().GetNumVariables(), 1);
    EXPECT_EQ(rc.GetVariable(texindex)->GetInt(), 3);
    EXPECT_EQ(rc.GetVariable(vs->GetVariableHandleByName("wind")), nullptr);
    // Pins the number together with its name, so a parameter inserted before it shows up here.
    EXPECT_EQ(nShaderState::MatTransparency, 19);
    EXPECT_STREQ(nShaderState::ParamToString(nShaderState::Param(19)), "MatTransparency");
    rc.GetShaderOverrides().SetArg(nShaderState::MatTransparency, nShaderArg(0.25f));
    EXPECT_TRUE(rc.GetShaderOverrides().IsParameterValid(nShaderState::MatTransparency));
    EXPECT_FLOAT_EQ(rc.GetShaderOverrides().GetArg(nShaderState::MatTransparency).GetFloat(), 0.25f);
    nRenderContext copy = rc;
    EXPECT_EQ(copy.GetVariable(texindex)->GetInt(), 3);
}

TEST_F(SceneTest, GroupsComposeOwnMatricesWithParentsAndTheContext)
{
    nTransformNode* root = Make<nTransformNode>("ntransformnode", "/model");
    root->SetPosition(vector3(1, 0, 0));
    nShapeNode* child = Box("/model/box", "box_1_1_1");
    child->SetPosition(vector3(0, 2, 0));
    child->SetScale(vector3(2, 2, 2));
    nTransformNode* hidden = Make<nTransformNode>("ntransformnode", "/model/hidden");
    // An inactive node takes its whole subtree out of the frame. That leaves the root and the
    // first box as two groups, one of them a shape.
    hidden->SetActive(false);
    Box("/model/hidden/box", "box_1_1_1");
    ASSERT_TRUE(root->LoadResources());
    nRenderContext rc;
    rc.SetRootNode(root);
    matrix44 world;
    world.set_translation(vector3(0, 0, 10));
    rc.SetTransform(world);
    rc.SetFrameId(7);
    Frame({&rc});
    EXPECT_EQ(scene->GetNumGroups(), 2);
    EXPECT_EQ(scene->GetNumShapesRendered(), 1);
    EXPECT_EQ(MeshDraws(), 1);
    ASSERT_EQ(scene->GetNumAttachedContexts(), 1);
    EXPECT_EQ(scene->GetAttachedContext(0).GetFrameId(), 7);
    EXPECT_EQ(scene->GetAttachedContext(0).GetRootNode(), root);
    // Context (0, 0, 10), root (1, 0, 0) and child (0, 2, 0) add up to (1, 2, 10). The child's
    // scale of 2 shows in m[0][0] and does not stretch its own position.
    EXPECT_TRUE(gfx->GetTransform(nGfxServer2::Model).pos_component().isequal(vector3(1, 2, 10), 1e-5f));
    EXPECT_FLOAT_EQ(gfx->GetTransform(nGfxServer2::Model).m[0][0], 2.0f);
    // the local box is the mesh group's until one is set
    EXPECT_TRUE(child->GetLocalBox().vmax.isequal(vector3(0.5f, 0.5f, 0.5f), 1e-6f));
    // A parent does not take in its child's box: with none set, the root's corner stays at zero.
    EXPECT_TRUE(root->GetLocalBox().vmax.isequal(vector3(), 0.0f));
}

TEST_F(SceneTest, EveryAttachedContextIsDrawnOnceAndKeptAsACopy)
{
    nShapeNode* box = Box("/box", "box_1_1_1");
    box->LoadResources();
    std::vector<nRenderContext> contexts(5);
    ASSERT_TRUE(scene->BeginScene(matrix44()));
    for (int i = 0; i < 5; i++) {
        contexts[size_t(i)].SetRootNode(box);
        contexts[size_t(i)].SetFrameId(i);
        scene->Attach(&contexts[size_t(i)]);
    }
    // Destroys the originals between Attach and RenderScene, so the draws and the frame ids read
    // below can only come from the scene's own copies.
    contexts.clear();
    scene->EndScene();
    scene->RenderScene();
    scene->PresentScene();
    EXPECT_EQ(MeshDraws(), 5);
    ASSERT_EQ(scene->GetNumAttachedContexts(), 5);
    EXPECT_EQ(scene->GetAttachedContext(4).GetFrameId(), 4);
    nRenderContext noRoot;
    // A context without a root counts as attached but draws nothing, and the five of the frame
    // before are gone.
    Frame({&noRoot});
    EXPECT_EQ(MeshDraws(), 0);
    EXPECT_EQ(scene->GetNumAttachedContexts(), 1);
}

TEST_F(SceneTest, BeginSceneFailsWithoutADisplay)
{
    gfx->CloseDisplay();
    EXPECT_FALSE(scene->BeginScene(matrix44()));
}

TEST_F(SceneTest, CreatedAndDestroyedNotificationsAreHarmlessWhenRepeated)
{
    nShapeNode* box = Box("/box", "box_1_1_1");
    box->LoadResources();
    nRenderContext rc;
    rc.SetRootNode(box);
    box->RenderContextCreated(&rc);
    // One creation and three destructions: the calls need not pair up, and the shape must still
    // draw afterwards.
    for (int i = 0; i < 3; i++)
        box->RenderContextDestroyed(&rc);
    Frame({&rc});
    EXPECT_EQ(MeshDraws(), 1);
}

TEST_F(SceneTest, LightNodeColoursLightTheFrame)
{
    nLightNode* light = Make<nLightNode>("nlightnode", "/light");
    Call(light, "setvector", {"LightDiffuse"}, {1, 0, 0, 1});
    Call(light, "setvector", {"LightAmbient"}, {0.1f, 0.2f, 0.3f, 1});
    Call(light, "setvector", {"LightSpecular1"}, {0, 0, 1, 1});
    // There is no such parameter. The command still dispatches, and the bad name shows up as a
    // warning in the log.
    Call(light, "setvector", {"LightWobble"}, {1, 1, 1, 1});
    EXPECT_NE(log.text.find("WARNING: invalid shader parameter in object 'light'\n"), std::string::npos);
    EXPECT_TRUE(light->GetVector(nShaderState::LightDiffuse).isequal(vector4(1, 0, 0, 1), 0.0f));
    light->SetPosition(vector3(3, 4, 5));
    nRenderContext rc;
    rc.SetRootNode(light);
    Frame({&rc});
    EXPECT_EQ(scene->GetLight().type, nLight::Directional);
    EXPECT_TRUE(scene->GetLight().diffuse.isequal(vector4(1, 0, 0, 1), 0.0f));
    EXPECT_TRUE(scene->GetLight().ambient.isequal(vector4(0.1f, 0.2f, 0.3f, 1), 0.0f));
    EXPECT_TRUE(scene->GetLight().specular1.isequal(vector4(0, 0, 1, 1), 0.0f));
    // A range turns the directional light into a point light, which then takes its position from
    // the node.
    light->SetFloat(nShaderState::LightRange, 20.0f);
    Frame({&rc});
    EXPECT_EQ(scene->GetLight().type, nLight::Point);
    EXPECT_TRUE(scene->GetLight().position.isequal(vector3(3, 4, 5), 1e-6f));
    // With no light attached the scene goes back to the default one instead of keeping the red of
    // the last frame.
    Frame({});
    EXPECT_TRUE(scene->GetLight().diffuse.isequal(nLight().diffuse, 0.0f));
}

TEST_F(SceneTest, ShapeCommandsReadBack)
{
    nShapeNode* s = Make<nShapeNode>("nshapenode", "/s");
    // Capitals and the backslash have to come back as they were given.
    Call(s, "setmesh", {"meshes:props\\Crate.N3D2"}, {});
    Call(s, "setshader", {"colr", "shaders:zrv_default_alpha.fx"}, {});
    Call(s, "settexture", {"DiffMap0", "textures:crate.dds"}, {});
    Call(s, "setfloat", {"MatTransparency"}, {0.5f});
    Call(s, "setposition", {}, {1, 2, 3});
    EXPECT_STREQ(s->GetMesh(), "meshes:props\\Crate.N3D2");
    EXPECT_STREQ(s->GetShader(MAKE_FOURCC('c', 'o', 'l', 'r')), "shaders:zrv_default_alpha.fx");
    EXPECT_STREQ(s->GetTexture(nShaderState::DiffMap0), "textures:crate.dds");
    EXPECT_FLOAT_EQ(s->GetFloat(nShaderState::MatTransparency), 0.5f);
    EXPECT_TRUE(s->GetPosition().isequal(vector3(1, 2, 3), 0.0f));
    EXPECT_STREQ(s->GetClass()->GetProperName(), "nShapeNode");
    EXPECT_TRUE(s->IsA("ntransformnode"));
}

TEST_F(SceneTest, MissingMeshAndTextureLogAndStillDrawSomething)
{
    nShapeNode* s = Make<nShapeNode>("nshapenode", "/s");
    s->SetMesh("/nonexistent/crate.n3d2");
    s->SetTexture(nShaderState::DiffMap0, "/nonexistent/crate.dds");
    s->SetShader(nAbstractShaderNode::ColorPass, "shaders:no_such_program.fx");
    // One failure does not stop the others: mesh, texture and shader are each tried and logged
    // before the result is false.
    EXPECT_FALSE(s->LoadResources());
    EXPECT_NE(log.text.find("nMesh2: can't load '/nonexistent/crate.n3d2'"), std::string::npos);
    EXPECT_NE(log.text.find("nTexture2: can't load '/nonexistent/crate.dds'"), std::string::npos);
    EXPECT_NE(log.text.find("nShader2: no program for 'shaders:no_such_program.fx'"), std::string::npos);
    nRenderContext rc;
    rc.SetRootNode(s);
    Frame({&rc});
    EXPECT_EQ(MeshDraws(), 1);
    EXPECT_FALSE(s->GetMeshObject()->IsLoaded());
    EXPECT_NE(log.text.find("nShapeNode: '/s' (mesh '/nonexistent/crate.n3d2') is drawn as a checkered box: its mesh "
                            "did not load"),
              std::string::npos);
}

TEST_F(SceneTest, AShapeDrawnBeforeItsResourcesLoadedSaysSoOnce)
{
    nShapeNode* s = Make<nShapeNode>("nshapenode", "/s");
    s->SetMesh("meshes:props/ball.n3d2");
    nRenderContext rc;
    rc.SetRootNode(s);
    // Two frames without LoadResources. The box is drawn again in the second, but the line must
    // not be, or a running scene would fill the log.
    Frame({&rc});
    Frame({&rc});
    EXPECT_EQ(MeshDraws(), 1);
    const std::string line = "nShapeNode: '/s' (mesh 'meshes:props/ball.n3d2') is drawn as a checkered box: its "
                             "resources were never loaded";
    const size_t first = log.text.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.text.find(line, first + 1), std::string::npos);
}

TEST_F(SceneTest, SharedMeshAndWrongGroup)
{
    nShapeNode* a = Box("/a", "box_2_2_2");
    nShapeNode* b = Box("/b", "box_2_2_2");
    ASSERT_TRUE(a->LoadResources());
    ASSERT_TRUE(b->LoadResources());
    // The same name and loader give one mesh object with one reference for each shape using it,
    // two so far.
    EXPECT_EQ(a->GetMeshObject(), b->GetMeshObject());
    EXPECT_EQ(a->GetMeshObject()->GetRefCount(), 2);
    EXPECT_STREQ(a->GetMeshObject()->GetClass()->GetName(), "nd3d9mesh");
    nShapeNode* c = Box("/c", "box_2_2_2");
    // BoxLoader makes a single group, index 0, so group 3 does not exist and the load fails
    // although the name is good.
    c->SetGroupIndex(3);
    EXPECT_FALSE(c->LoadResources());
    EXPECT_NE(log.text.find("has no group 3"), std::string::npos);
}

TEST_F(SceneTest, LockedToTheViewerTakesItsPosition)
{
    nTransformNode* sky = Make<nTransformNode>("ntransformnode", "/sky");
    sky->SetLockViewer(true);
    nShapeNode* box = Box("/sky/box", "box_1_1_1");
    sky->LoadResources();
    nRenderContext rc;
    rc.SetRootNode(sky);
    matrix44 viewer;
    viewer.set_translation(vector3(5, 6, 7));
    // The viewer's position (5, 6, 7) takes the place of the node's own, and the child box follows
    // its parent there.
    ASSERT_TRUE(scene->BeginScene(viewer));
    scene->Attach(&rc);
    scene->EndScene();
    scene->RenderScene();
    EXPECT_TRUE(gfx->GetTransform(nGfxServer2::Model).pos_component().isequal(vector3(5, 6, 7), 1e-4f));
    EXPECT_NE(box, nullptr);
}

TEST_F(SceneTest, ShadowCastersGetTheirModelMatrix)
{
    ShadowNode* caster = static_cast<ShadowNode*>(ks.New("shadownode", "/caster"));
    caster->SetPosition(vector3(0, 1, 0));
    nRenderContext rc;
    rc.SetRootNode(caster);
    matrix44 world;
    world.set_translation(vector3(2, 0, 0));
    rc.SetTransform(world);
    Frame({&rc});
    // The context's (2, 0, 0) and the node's (0, 1, 0) add up to (2, 1, 0).
    EXPECT_TRUE(caster->lastModel.pos_component().isequal(vector3(2, 1, 0), 1e-6f));
    EXPECT_EQ(static_cast<nNullBackend*>(gfx->GetBackend())->GetLastShadowVolumes(), 1);
}

TEST_F(SceneTest, TransparentShapesAreDrawnBlended)
{
    nShapeNode* s = Box("/s", "box_1_1_1");
    s->LoadResources();
    nRenderContext rc;
    // With nothing set the shape is opaque. A transparency of 0.5 makes it blended, and an
    // override in the context then beats the shape's own value: 1.0 makes it opaque again, 0.3
    // blended.
    EXPECT_FALSE(s->IsAlphaBlended(&rc));
    s->SetFloat(nShaderState::MatTransparency, 0.5f);
    EXPECT_TRUE(s->IsAlphaBlended(&rc));
    rc.GetShaderOverrides().SetArg(nShaderState::MatTransparency, nShaderArg(1.0f));
    EXPECT_FALSE(s->IsAlphaBlended(&rc));
    rc.GetShaderOverrides().SetArg(nShaderState::MatTransparency, nShaderArg(0.3f));
    EXPECT_TRUE(s->IsAlphaBlended(&rc));
    nShapeNode* alpha = Box("/alpha", "box_1_1_1");
    alpha->SetShader(nAbstractShaderNode::ColorPass, "shaders:zrv_default_alpha.fx");
    alpha->LoadResources();
    // The shader alone is enough here, so the answer needs no context and null is accepted.
    EXPECT_TRUE(alpha->IsAlphaBlended(nullptr));
}
