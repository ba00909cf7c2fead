/*
 * Draws small scenes in a real OpenGL window and judges them by the colours of single pixels in a
 * saved screenshot. The fixture builds a kernel, registers three helper classes next to the
 * engine's own, and opens the graphics and scene servers. A test then writes its mesh and texture
 * files, hangs nodes in the kernel's tree, loads their resources and passes a render context to
 * RenderAndCapture. That method closes the display before it reads the picture, so a second
 * capture in one test needs a new OpenDisplay first. Expected positions follow from a viewer at z
 * = 6 and a 640 x 480 window.
 */
#include "gfx/ngfxpackage.h"
#include "gfx/ngfxserver2.h"
#include "scene/nscenepackage.h"
#include "scene/nsceneserver.h"
#include "scene/nshapenode.h"
#include "scene/nlightnode.h"
#include "resource/nresourcepackage.h"
#include "resource/nresourceloader.h"
#include "resource/nresourceserver.h"
#include "resource/nimagereader.h"
#include "resource/npngwriter.h"
#include "mesh/nmeshpackage.h"
#include "mesh/nmesh2.h"
#include "mesh/nmeshwriter.h"
#include "mesh/d3dxshapes.h"
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Fills a mesh from a standard shape: "teapot" or "box_w_h_d".
class ShapeLoader : public nResourceLoader
{
public:
    // The name is the whole description of the mesh: "box_8_6_0.2" gives w = 8, h = 6 and d = 0.2.
    // A name that is neither "teapot" nor has all three numbers leaves shape null, and the load
    // fails before the mesh is touched.
    bool Load(const char* name, nResource* caller) override
    {
        nGfxDevice* device = nGfxServer2::Instance()->d3d9Device;
        float w, h, d;
        nShapeMesh* shape = std::strcmp(name, "teapot") == 0 ? D3DXCreateTeapot(device)
            : std::sscanf(name, "box_%f_%f_%f", &w, &h, &d) == 3 ? D3DXCreateBox(device, w, h, d) : nullptr;
        if (!shape)
            return false;
        nMesh2* mesh = static_cast<nMesh2*>(caller);
        // Sizes and vertex layout are set before CreateEmpty, because the copies below write
        // straight into the buffers it makes. Each face has three indices.
        mesh->SetNumGroups(1);
        mesh->SetVertexComponents(nMesh2::Coord | nMesh2::Normal);
        mesh->SetNumVertices(shape->GetNumVertices());
        mesh->SetNumIndices(shape->GetNumFaces() * 3);
        mesh->Group(0).SetNumVertices(shape->GetNumVertices());
        mesh->Group(0).SetNumIndices(shape->GetNumFaces() * 3);
        mesh->CreateEmpty();
        void* src;
        shape->LockVertexBuffer(D3DLOCK_READONLY, &src);
        // A source vertex is 24 bytes, six floats for position and normal, which is the Coord and
        // Normal layout chosen above. Adding a component to the mesh would break this straight
        // copy.
        std::memcpy(mesh->LockVertices(), src, size_t(shape->GetNumVertices()) * 24);
        mesh->UnlockVertices();
        shape->UnlockVertexBuffer();
        shape->LockIndexBuffer(D3DLOCK_READONLY, &src);
        // Six bytes per face are three 16 bit indices.
        std::memcpy(mesh->LockIndices(), src, size_t(shape->GetNumFaces()) * 6);
        mesh->UnlockIndices();
        shape->UnlockIndexBuffer();
        shape->Release();
        return true;
    }
};

// Makes the class known to the kernel as a child of nresourceloader. It adds no script commands,
// so the command block is empty.
bool shapeloader_init(nClass* cl, nKernelServer* ks)
{
    ks->AddClass("nresourceloader", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

// Draws its mesh with one joint matrix that moves it 1.6 along x, as a
// skinned shape node does with its palette.
class ShiftedSkinNode : public nShapeNode
{
public:
    bool RenderGeometry(nSceneServer*, nRenderContext* rc) override
    {
        matrix44 joint;
        joint.set_translation(vector3(1.6f, 0.0f, 0.0f));
        // The shading has to be applied before the draw call, which then uses it together with the
        // one-matrix palette.
        ApplyShading(rc);
        nGfxServer2::Instance()->DrawMeshGroup(GetMeshObject(), 0, &joint, 1);
        return true;
    }
};

bool shiftedskinnode_init(nClass* cl, nKernelServer* ks)
{
    ks->AddClass("nshapenode", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

// Casts a shadow volume: a closed box 2 x 2 x 1 round the node's origin.
class BoxShadowNode : public nTransformNode
{
public:
    bool HasShadow() const override { return true; }
    // Turns the indexed box into a plain list of corners, three for each triangle, so 12 faces
    // give 36 points. DrawShadowVolume gets no matrix, so the points must already be transformed
    // by the model matrix here.
    bool RenderShadow(nSceneServer*, nRenderContext*, const matrix44& model) override
    {
        nShapeMesh* box = D3DXCreateBox(nGfxServer2::Instance()->d3d9Device, 2.0f, 2.0f, 1.0f);
        const float* v;
        const uint16_t* idx;
        box->LockVertexBuffer(D3DLOCK_READONLY, (void**)&v);
        box->LockIndexBuffer(D3DLOCK_READONLY, (void**)&idx);
        std::vector<vector3> triangles;
        // A vertex is six floats with the position first, so index 5 reads floats 30, 31 and 32.
        // The pointers v and idx lead into the box's own buffers, which is why it is released only
        // after the loop.
        for (int i = 0; i < box->GetNumFaces() * 3; i++)
            triangles.push_back(model.transform_coord(vector3(v[idx[i] * 6], v[idx[i] * 6 + 1], v[idx[i] * 6 + 2])));
        box->Release();
        nGfxServer2::Instance()->DrawShadowVolume(triangles);
        return true;
    }
};

bool boxshadownode_init(nClass* cl, nKernelServer* ks)
{
    ks->AddClass("ntransformnode", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

// The channels are int and not bytes, so tests can subtract them and get a negative difference.
struct Rgb
{
    int r, g, b;
};

class GLRenderTest : public ::testing::Test
{
protected:
    // Either skip below leaves the test body out, but TearDown still runs. With no display set, it
    // finds a null kernel and an empty folder name, and must cope with both.
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run (tools/test.sh does)";
        // mkdtemp writes the final name into this array, so it can't be a pointer to a literal.
        char tmpl[] = "/tmp/zrv_gl_XXXXXX";
        dir = mkdtemp(tmpl);
        shot = dir + "/shot.png";
        // The variables are set before the kernel and its servers exist. ZRV_FRAMES is removed so
        // that a value from the calling shell does not carry over into the test.
        setenv("ZRV_VIDEO", "gl", 1);
        setenv("ZRV_SCREENSHOT", shot.c_str(), 1);
        unsetenv("ZRV_FRAMES");
        // The order matters: first the kernel, then the packages and test classes, and last the
        // objects, because New finds a class by its registered module name.
        ks = std::make_unique<nKernelServer>();
        nfilepackage();
        ngfxpackage();
        nscenepackage();
        nresourcepackage();
        nmeshpackage();
        ks->AddModule("shapeloader", shapeloader_init, n_new_object<ShapeLoader>);
        ks->AddModule("shiftedskinnode", shiftedskinnode_init, n_new_object<ShiftedSkinNode>);
        ks->AddModule("boxshadownode", boxshadownode_init, n_new_object<BoxShadowNode>);
        // Tests pass this path to SetMeshResourceLoader when a mesh name describes a shape and not
        // a file.
        ks->New("shapeloader", "/sys/stdshapeloader");
        gfx = static_cast<nGfxServer2*>(ks->New("ngfxserver2", "/sys/servers/gfx"));
        scene = static_cast<nSceneServer*>(ks->New("nsceneserver", "/sys/servers/scene"));
        if (!gfx->OpenDisplay())
            GTEST_SKIP() << "can't open an OpenGL 3.3 window on this display";
        ASSERT_TRUE(scene->Open());
        // In bytes this is about 26, 51, 153, the values IsBackground compares with. Change both
        // together.
        scene->SetBgColor(vector4(0.1f, 0.2f, 0.6f, 1.0f));
    }
    void TearDown() override
    {
        unsetenv("ZRV_SCREENSHOT");
        unsetenv("ZRV_VIDEO");
        // Destroying the kernel leaves gfx and scene pointing at nothing, so neither may be used
        // from here on.
        ks.reset();
        if (!dir.empty() && std::system(("rm -rf '" + dir + "'").c_str()) != 0)
            ADD_FAILURE() << "can't remove " << dir;
    }
    // A box with texture coordinates (and, skinned, one full weight on
    // palette slot 0), written as an n3d2 file.
    std::string WriteTexturedBox(bool skinned = false)
    {
        nMesh2* m = static_cast<nMesh2*>(nResourceServer::Instance()->NewResource("nd3d9mesh", "source", nResource::Mesh));
        nShapeMesh* box = D3DXCreateBox(gfx->d3d9Device, 1.5f, 1.5f, 1.5f);
        const float* src;
        box->LockVertexBuffer(D3DLOCK_READONLY, (void**)&src);
        const uint16_t* idx;
        box->LockIndexBuffer(D3DLOCK_READONLY, (void**)&idx);
        // The extra components come after the texture coordinates in a vertex, so the offsets 0 to
        // 7 are the same for both kinds of box.
        const int extra = skinned ? nMesh2::Weights | nMesh2::JIndices : 0;
        m->SetVertexComponents(nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | extra);
        // The width is counted in floats. Using it as the step keeps the loop right for the plain
        // box and for the wider skinned one.
        const int width = m->GetVertexWidth();
        m->SetNumVertices(24);
        m->SetNumIndices(36);
        m->SetNumGroups(1);
        m->Group(0).SetNumVertices(24);
        m->Group(0).SetNumIndices(36);
        m->CreateEmpty();
        float* v = m->LockVertices();
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 24; i++) {
            // Position and normal fill floats 0 to 5, and the texture coordinates go to 6 and 7.
            // The box has four vertices to a face, so i % 4 is the corner: vertex 5 is corner 1
            // and gets (1, 0).
            std::memcpy(v + i * width, src + i * 6, 24);
            v[i * width + 6] = uv[i % 4][0];
            v[i * width + 7] = uv[i % 4][1];
            if (skinned)
                v[i * width + 8] = 1.0f;  // weight 1 on slot 0, the slots all 0
        }
        m->UnlockVertices();
        // 36 indices of two bytes each make 72 bytes.
        std::memcpy(m->LockIndices(), idx, 72);
        m->UnlockIndices();
        box->Release();
        m->Load();
        // The name depends only on the skinned flag, so a second call with the same flag in one
        // test overwrites the first file.
        std::string path = dir + (skinned ? "/skinned.n3d2" : "/box.n3d2");
        EXPECT_TRUE(nMeshWriter::Save(m, path.c_str()));
        m->Release();
        return path;
    }
    // The file is called red.png whatever the colour is. Two textures in one test would share that
    // path, and the later one would replace the earlier.
    std::string WriteTexture(const Rgb& c)
    {
        nImage img(32, 32);
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++) {
                uint8_t* p = img.Pixel(x, y);
                p[0] = uint8_t(c.r);
                p[1] = uint8_t(c.g);
                p[2] = uint8_t(c.b);
                p[3] = 255;
            }
        std::string path = dir + "/red.png";
        EXPECT_TRUE(nPngWriter::Save(img, path.c_str()));
        return path;
    }
    // Gives the node the lit default shader. Tests that need exact colours set the unlit one
    // afterwards, and all settings have to be made before LoadResources.
    nShapeNode* Shape(const char* path, const char* mesh, const vector3& pos)
    {
        nShapeNode* s = static_cast<nShapeNode*>(ks->New("nshapenode", path));
        s->SetMesh(mesh);
        s->SetPosition(pos);
        s->SetShader(nAbstractShaderNode::ColorPass, "shaders:default_solid.fx");
        return s;
    }
    // Renders the contexts for a few frames, closes the display and reads the screenshot.
    nImage RenderAndCapture(std::initializer_list<nRenderContext*> contexts, const char* text = nullptr)
    {
        // The viewer stands six units from the origin and looks down the negative z axis, so a
        // larger z brings a shape nearer.
        matrix44 viewer;
        viewer.set_translation(vector3(0, 0, 6));
        for (int frame = 0; frame < 3; frame++) {
            EXPECT_TRUE(gfx->Trigger());
            EXPECT_TRUE(scene->BeginScene(viewer));
            for (nRenderContext* rc : contexts)
                scene->Attach(rc);
            scene->EndScene();
            scene->RenderScene();
            // Text goes in after the scene is rendered and before it is presented, so it lies on
            // top of the shapes.
            if (text)
                gfx->DrawText(text, "big", nRectangle(0.0f, 0.0f, 1.0f, 0.2f), vector4(1, 1, 1, 1), nGfxServer2::TextCenter);
            scene->PresentScene();
        }
        // The display is closed before the file is read. The nodes and their loaded resources stay
        // in the kernel, which lets a test open the display again and draw them once more.
        gfx->CloseDisplay();
        std::string data;
        nImage img;
        std::string error;
        EXPECT_TRUE(nFileServer2::Instance()->ReadFile(shot.c_str(), data)) << "no screenshot";
        EXPECT_TRUE(nImageReader::Decode(data, img, error)) << error;
        return img;
    }
    static Rgb At(const nImage& img, int x, int y)
    {
        const uint8_t* p = img.Pixel(x, y);
        return Rgb{p[0], p[1], p[2]};
    }
    // Each channel may be off by up to 5, which leaves room for rounding: red passes from 21 to
    // 31.
    static bool IsBackground(const Rgb& c)
    {
        return std::abs(c.r - 26) < 6 && std::abs(c.g - 51) < 6 && std::abs(c.b - 153) < 6;
    }

    // Owns the tree that holds the servers and all nodes. The two pointers below only refer into
    // it.
    std::unique_ptr<nKernelServer> ks;
    nGfxServer2* gfx = nullptr;
    nSceneServer* scene = nullptr;
    std::string dir;
    std::string shot;
};

}

// The two shapes stand at x = -1.6 and x = 1.6, which puts their centres near columns 216 and 424,
// each 104 from the middle column 320. The light is a child of the same root, so one render
// context brings it along with the shapes.
TEST_F(GLRenderTest, LitTexturedBoxAndTeapotWhereTheyShouldBe)
{
    nTransformNode* root = static_cast<nTransformNode*>(ks->New("ntransformnode", "/model"));
    nShapeNode* box = Shape("/model/box", WriteTexturedBox().c_str(), vector3(-1.6f, 0, 0));
    box->SetEuler(vector3(0.4f, 0.6f, 0.0f));
    box->SetTexture(nShaderState::DiffMap0, WriteTexture(Rgb{230, 40, 30}).c_str());
    nShapeNode* teapot = Shape("/model/teapot", "teapot", vector3(1.6f, 0, 0));
    teapot->SetMeshResourceLoader("/sys/stdshapeloader");
    teapot->SetScale(vector3(0.45f, 0.45f, 0.45f));
    teapot->SetVector(nShaderState::MatDiffuse, vector4(0.9f, 0.9f, 0.9f, 1.0f));
    nLightNode* light = static_cast<nLightNode*>(ks->New("nlightnode", "/model/light"));
    light->SetVector(nShaderState::LightDiffuse, vector4(1, 1, 1, 1));
    light->SetVector(nShaderState::LightAmbient, vector4(0.25f, 0.25f, 0.25f, 1));
    ASSERT_TRUE(root->LoadResources());
    nRenderContext rc;
    rc.SetRootNode(root);
    nImage img = RenderAndCapture({&rc});
    ASSERT_EQ(img.GetWidth(), 640);
    ASSERT_EQ(img.GetHeight(), 480);
    // The box sits left of the centre, red from its texture.
    const Rgb boxCentre = At(img, 216, 240);
    EXPECT_FALSE(IsBackground(boxCentre));
    // Light scales the texture's 230, 40, 30 by an amount that depends on the face, so the test
    // asks only for a clear lead of red and not for exact values.
    EXPECT_GT(boxCentre.r, boxCentre.g + 40) << boxCentre.r << " " << boxCentre.g << " " << boxCentre.b;
    EXPECT_GT(boxCentre.r, boxCentre.b + 40);
    // The teapot right of the centre, grey-white and lit.
    const Rgb potCentre = At(img, 424, 240);
    EXPECT_FALSE(IsBackground(potCentre));
    EXPECT_LT(std::abs(potCentre.r - potCentre.b), 30) << potCentre.r << " " << potCentre.b;
    EXPECT_GT(potCentre.r, 60);
    // Background at the corners, the middle and above both objects.
    for (const auto& p : {std::pair<int, int>{5, 5}, {634, 5}, {5, 474}, {634, 474}, {320, 240}, {216, 60}, {424, 400}})
        EXPECT_TRUE(IsBackground(At(img, p.first, p.second))) << p.first << "," << p.second;
}

// A shape drawn over another's faces, as the pick shapes over their objects,
// wins every pixel when it carries a depth bias.
TEST_F(GLRenderTest, ADepthBiasedShapeCoversTheFacesItLiesOn)
{
    // Body and cover use the same mesh file, so their faces have the same size.
    const std::string mesh = WriteTexturedBox();
    nTransformNode* root = static_cast<nTransformNode*>(ks->New("ntransformnode", "/model"));
    nShapeNode* body = Shape("/model/body", mesh.c_str(), vector3(0, 0, 0));
    body->SetEuler(vector3(0.3f, 0.5f, 0.0f));
    body->SetShader(nAbstractShaderNode::ColorPass, "shaders:zrv_unlit.fx");
    body->SetTexture(nShaderState::DiffMap0, WriteTexture(Rgb{230, 40, 30}).c_str());
    // the same faces split into other triangles: the box a quarter turn round, inside the body's turn
    nTransformNode* turned = static_cast<nTransformNode*>(ks->New("ntransformnode", "/model/turned"));
    turned->SetEuler(vector3(0.3f, 0.5f, 0.0f));
    nShapeNode* cover = Shape("/model/turned/cover", mesh.c_str(), vector3(0, 0, 0));
    // The box is a cube, so a quarter turn lays it exactly onto itself while the diagonals of some
    // faces run the other way. Depths then differ slightly between the two triangle splits, and
    // without the bias parts of the body could show through.
    cover->SetEuler(vector3(0.0f, 0.0f, N_PI * 0.5f));
    cover->SetVector(nShaderState::MatAmbient, vector4(1.0f, 1.0f, 1.0f, 0.5f));
    cover->SetFloat(nShaderState::DepthBias, 1.0f);
    ASSERT_TRUE(root->LoadResources());
    nRenderContext rc;
    rc.SetRootNode(root);
    nImage img = RenderAndCapture({&rc});
    // the body alone would be pure red; under the half-white cover every pixel is lighter
    int pure = 0, covered = 0;
    // The window is 80 x 80 pixels, 6400 in all. Half white over the texture's green of 40 gives
    // about 147, so the limit of 80 separates covered pixels from bare ones. The minimum count
    // below keeps an empty picture from passing.
    for (int y = 200; y < 280; y++)
        for (int x = 280; x < 360; x++) {
            const Rgb c = At(img, x, y);
            if (IsBackground(c))
                continue;
            (c.g > 80 ? covered : pure)++;
        }
    EXPECT_GT(covered, 1000);
    EXPECT_EQ(pure, 0);
}

TEST_F(GLRenderTest, MissingTextureDrawsAChecker)
{
    // The box is 1.5 deep, so its front face is at z = 1.6 + 0.75 = 2.35, only 3.65 from the
    // viewer. That makes it large enough to show several fields of the checker.
    nShapeNode* flat = Shape("/flat", WriteTexturedBox().c_str(), vector3(0, 0, 1.6f));
    flat->SetTexture(nShaderState::DiffMap0, (dir + "/nothere.png").c_str());
    flat->SetShader(nAbstractShaderNode::ColorPass, "shaders:zrv_unlit.fx");
    // The result is not asserted, as it is in the other tests, because the texture file does not
    // exist and only the drawn picture matters here.
    flat->LoadResources();
    nRenderContext rc;
    rc.SetRootNode(flat);
    nImage img = RenderAndCapture({&rc});
    // Unlit, the checker shows its two colours side by side on the front face.
    int magenta = 0, dark = 0;
    for (int y = 200; y < 280; y++)
        for (int x = 280; x < 360; x++) {
            const Rgb c = At(img, x, y);
            if (c.r > 200 && c.g < 40 && c.b > 200)
                magenta++;
            else if (c.r < 60 && c.g < 60 && c.b < 60)
                dark++;
        }
    EXPECT_GT(magenta, 500);
    EXPECT_GT(dark, 500);
}

TEST_F(GLRenderTest, TextIsDrawnFromTheGlyphAtlas)
{
    // The name must be the one that RenderAndCapture passes to DrawText.
    ASSERT_TRUE(gfx->AddFont("big", "DejaVu Sans", 48, true, false));
    nImage img = RenderAndCapture({}, "Zorvan");
    int white = 0;
    // The text rectangle is the top fifth of the window, and 0.2 of 480 rows is 96.
    for (int y = 0; y < 96; y++)
        for (int x = 0; x < 640; x++) {
            const Rgb c = At(img, x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200)
                white++;
        }
    EXPECT_GT(white, 300);
    // Samples below the text show that glyph quads do not spill out of their rectangle.
    for (int y = 200; y < 480; y += 20)
        EXPECT_TRUE(IsBackground(At(img, 320, y)));
}

TEST_F(GLRenderTest, SkinnedProgramTakesTheJointPalette)
{
    nShapeNode* skin = static_cast<nShapeNode*>(ks->New("shiftedskinnode", "/skin"));
    skin->SetMesh(WriteTexturedBox(true).c_str());
    skin->SetShader(nAbstractShaderNode::ColorPass, "shaders:zrv_skinned.fx");
    ASSERT_TRUE(skin->LoadResources());
    nRenderContext rc;
    rc.SetRootNode(skin);
    nImage img = RenderAndCapture({&rc});
    // The node itself stays at the origin, so only the joint matrix can move the box to column
    // 424. A shader that ignored the palette would draw it in the centre and fail both checks.
    EXPECT_TRUE(IsBackground(At(img, 320, 240)));
    EXPECT_FALSE(IsBackground(At(img, 424, 240)));
}

TEST_F(GLRenderTest, ShadowVolumesDarkenWhatLiesInside)
{
    nTransformNode* root = static_cast<nTransformNode*>(ks->New("ntransformnode", "/room"));
    // The wall is 0.2 thick and centred at z = -0.1, so its front face is at z = 0, in the middle
    // of the shadow box that reaches from -0.5 to 0.5.
    nShapeNode* wall = Shape("/room/wall", "box_8_6_0.2", vector3(0, 0, -0.1f));
    wall->SetMeshResourceLoader("/sys/stdshapeloader");
    wall->SetShader(nAbstractShaderNode::ColorPass, "shaders:zrv_unlit.fx");
    ks->New("boxshadownode", "/room/shadow");
    ASSERT_TRUE(root->LoadResources());
    nRenderContext rc;
    rc.SetRootNode(root);
    nImage img = RenderAndCapture({&rc});
    // On the wall one unit is about 65 columns. The shadow box reaches one unit to each side, so
    // 150 columns away is well outside it but still on the wall, which reaches four units.
    const Rgb lit = At(img, 320 + 150, 240);
    const Rgb shaded = At(img, 320, 240);
    EXPECT_GT(lit.r, 240);
    // The two limits together ask for a shadow that darkens the wall without turning it black.
    EXPECT_LT(shaded.r, 160);
    EXPECT_GT(shaded.r, 100);
}

// LoadResources runs once, before the first window. The second capture must therefore draw from
// what the nodes still hold after the first window is gone.
TEST_F(GLRenderTest, ReopenedDisplayUploadsEverythingAgain)
{
    nShapeNode* box = Shape("/box", WriteTexturedBox().c_str(), vector3(0, 0, 0));
    box->SetTexture(nShaderState::DiffMap0, WriteTexture(Rgb{30, 220, 40}).c_str());
    ASSERT_TRUE(box->LoadResources());
    nRenderContext rc;
    rc.SetRootNode(box);
    RenderAndCapture({&rc});
    nDisplayMode2 mode = gfx->GetDisplayMode();
    mode.SetWidth(800);
    mode.SetHeight(600);
    gfx->SetDisplayMode(mode);
    ASSERT_TRUE(gfx->OpenDisplay());
    ASSERT_TRUE(gfx->AddFont("big", "DejaVu Sans", 32, false, false));
    nImage img = RenderAndCapture({&rc}, "again");
    // Both captures use the same file name, so the new width also proves that the picture comes
    // from the second window.
    ASSERT_EQ(img.GetWidth(), 800);
    const Rgb centre = At(img, 400, 300);
    // The texture is 30, 220, 40. If it were lost on reopening, the centre would not be clearly
    // green.
    EXPECT_GT(centre.g, centre.r + 40);
    EXPECT_TRUE(IsBackground(At(img, 400, 580)));
}
