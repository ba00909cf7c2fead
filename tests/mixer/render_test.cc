// The demo's humanoid drawn with OpenGL: its actor block loads the mixer,
// IK skeleton and editor; a copy of them walks on the spot and turns the
// right arm towards a moving target, the gun following the hand. Needs a
// display (run under xvfb-run); the pictures land in the build folder.
#include "mixer_fixture.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_Resources.h"
#include "animmixer/nattachmentnode2.h"
#include "gameClassPackage.h"
#include "gfx/ngfxserver2.h"
#include "gui/nguipackage.h"
#include "kernel/nvariableserver.h"
#include "resource/nimagereader.h"
#include "scene/nrendercontext.h"
#include "scene/nscenenode.h"
#include "scene/nsceneserver.h"
#include <cmath>
#include <memory>

namespace {

struct Colour
{
    float r, g, b;
    float distance(const Colour& o) const { return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b)); }
};

const vector3 kCamera(0.0f, 1.1f, 3.2f);

class HumanoidRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run (tools/test.sh does)";
        setenv("ZRV_VIDEO", "gl", 1);
        setenv("ZRV_DIALOGS", "0", 1);
        unsetenv("ZRV_FRAMES");
        // frames are kept for capture only while a screenshot is asked for
        setenv("ZRV_SCREENSHOT", MIXER_SHOTS "/humanoid_last.png", 1);
        ks = std::make_unique<nKernelServer>();
        for (nPackageFunc package : {nfilepackage, nscriptpackage, nluapackage, ngfxpackage, nscenepackage,
                                     nresourcepackage, nmeshpackage, nmiscpackage, nanimpackage, nvlx, nik,
                                     nguipackage, gameClassPackage})
            ks->AddPackage(package);
        ks->New("nanimationserver", "/sys/servers/anim");
        ks->New("nshadowserver", "/sys/servers/shadow");
        ik = static_cast<nIKServer*>(ks->New("nikserver", "/sys/servers/ik"));
        nFileServer2* fs = nFileServer2::Instance();
        fs->SetAssign("home", ZRV_DEMO_TREE "/");
        for (const char* assign : {"models", "meshes", "animations", "textures", "system", "prototypes"})
            fs->SetAssign(assign, (std::string("home:") + assign + "/").c_str());
        gfx = static_cast<nGfxServer2*>(ks->New("ngfxserver2", "/sys/servers/gfx"));
        scene = static_cast<nSceneServer*>(ks->New("nsceneserver", "/sys/servers/scene"));
        if (!gfx->OpenDisplay())
            GTEST_SKIP() << "can't open an OpenGL 3.3 window on this display";
        ASSERT_TRUE(scene->Open());
        scene->SetBgColor(vector4(0.1f, 0.1f, 0.15f, 1.0f));
        LoadHumanoid();
    }
    void TearDown() override
    {
        unsetenv("ZRV_VIDEO");
        unsetenv("ZRV_SCREENSHOT");
        if (gfx)
            gfx->CloseDisplay();  // while the file server is there to write the last frame
        ks.reset();
    }

    // The humanoid as an actor would make it: its own mixer and editor copied from the block's templates.
    void LoadHumanoid()
    {
        ZRV_PRM_Prototype* proto = ZRV_Resources::loadPrototype("prototypes:humanoid.n2");
        ASSERT_NE(proto, nullptr);
        ZRV_PRM_Actor* actor = static_cast<ZRV_PRM_Actor*>(proto->Find("actor"));
        ASSERT_TRUE(actor->init());
        ASSERT_TRUE(actor->load());
        ks->New("nroot", "/humanoid");
        mixer = actor->getAnimMixer()->CloneMixer("/humanoid/anim_mixer");
        editor = actor->getAnimEditor()->copyAndAttach("/humanoid/anim_editor", "/humanoid/anim_mixer");
        model = static_cast<nSceneNode*>(ZRV_Resources::preloadModel("models:humanoid/humanoid.n2"));
        nSceneNode* floor = static_cast<nSceneNode*>(ZRV_Resources::preloadModel("models:room/floor.n2"));
        ASSERT_NE(model, nullptr);
        ASSERT_NE(floor, nullptr);
        character.SetRootNode(model);
        character.AddVariable(nVariable(nVariableServer::Instance()->GetVariableHandleByName("animmixer"), (void*)mixer));
        model->RenderContextCreated(&character);
        ground.SetRootNode(floor);
        floor->RenderContextCreated(&ground);
        nSceneNode* crate = static_cast<nSceneNode*>(ZRV_Resources::preloadModel("models:props/crate.n2"));
        ASSERT_NE(crate, nullptr);
        marker.SetRootNode(crate);
        crate->RenderContextCreated(&marker);
    }

    // One frame: the tracks and the blend, the arm turned at the target
    // (shown as a small crate), then the picture.
    void Frame(double dt, const vector3* target)
    {
        editor->animate(dt);
        if (target) {
            ik->moveBone(mixer->GetIKSkeleton(), 13, *target);
            matrix44 place;
            place.scale(vector3(0.08f, 0.08f, 0.08f));
            place.set_translation(*target - vector3(0, 0.04f, 0));
            marker.SetTransform(place);
        }
        matrix44 viewer;
        viewer.set_translation(kCamera);
        ASSERT_TRUE(gfx->Trigger());
        ASSERT_TRUE(scene->BeginScene(viewer));
        scene->Attach(&ground);
        scene->Attach(&character);
        if (target)
            scene->Attach(&marker);
        scene->EndScene();
        scene->RenderScene();
        scene->PresentScene();
    }

    nImage Shot(const char* name)
    {
        const std::string path = std::string(MIXER_SHOTS) + "/" + name;
        EXPECT_TRUE(gfx->SaveScreenshot(path.c_str()));
        std::string data;
        nImage image;
        std::string error;
        EXPECT_TRUE(nFileServer2::Instance()->ReadFile(path.c_str(), data));
        EXPECT_TRUE(nImageReader::Decode(data, image, error)) << error;
        return image;
    }

    vector3 JointAt(int joint) const { return mixer->GetCharSkeleton().GetJointAt(joint).GetMatrix().pos_component(); }

    // The mean colour of a 5 x 5 square round the point the camera sees there.
    Colour At(const nImage& image, const vector3& point) const
    {
        matrix44 view;
        view.translate(-kCamera);
        const vector4 clip = (view * gfx->GetCamera().GetProjection()).transform(vector4(point, 1.0f));
        const int cx = int((clip.x / clip.w * 0.5f + 0.5f) * float(image.GetWidth()));
        const int cy = int((0.5f - clip.y / clip.w * 0.5f) * float(image.GetHeight()));
        Colour sum{0, 0, 0};
        for (int y = cy - 2; y <= cy + 2; y++)
            for (int x = cx - 2; x <= cx + 2; x++) {
                const uint8_t* p = image.Pixel(x, y);
                sum = Colour{sum.r + p[0] / 25.0f, sum.g + p[1] / 25.0f, sum.b + p[2] / 25.0f};
            }
        return sum;
    }

    std::unique_ptr<nKernelServer> ks;
    nGfxServer2* gfx = nullptr;
    nSceneServer* scene = nullptr;
    nIKServer* ik = nullptr;
    nAnimMixer* mixer = nullptr;
    nAnimEditor* editor = nullptr;
    nSceneNode* model = nullptr;
    nRenderContext character;
    nRenderContext ground;
    nRenderContext marker;
};

TEST_F(HumanoidRenderTest, TwoPosesDifferWhereTheArmMoved)
{
    Frame(0.0, nullptr);
    Frame(0.0, nullptr);
    const nImage hanging = Shot("humanoid_pose_a.png");
    const vector3 hangingArm = (JointAt(11) + JointAt(12)) * 0.5f + vector3(0, 0, 0.05f);
    const vector3 head = JointAt(5) + vector3(0, 0.12f, 0.1f);

    const vector3 target(-1.4f, 1.45f, 0.6f);
    Frame(0.0, &target);
    Frame(0.0, &target);
    const nImage raised = Shot("humanoid_pose_b.png");
    const vector3 raisedArm = (JointAt(12) + JointAt(13)) * 0.5f + vector3(0, 0, 0.05f);
    ASSERT_FALSE(hanging.IsEmpty());
    ASSERT_FALSE(raised.IsEmpty());

    // where the arm hung and where it points now, and the head that stayed
    EXPECT_GT(At(hanging, hangingArm).distance(At(raised, hangingArm)), 25.0f);
    EXPECT_GT(At(hanging, raisedArm).distance(At(raised, raisedArm)), 25.0f);
    EXPECT_LT(At(hanging, head).distance(At(raised, head)), 6.0f);
}

TEST_F(HumanoidRenderTest, WalksOnTheSpotAimingAtAMovingTarget)
{
    editor->findTrack("walk")->play();
    const vector3 rootBefore = JointAt(0);
    vector3 target;
    for (int frame = 0; frame < 45; frame++) {
        const float t = float(frame) / 30.0f;
        target = vector3(-1.0f + 0.5f * std::cos(t * 2.0f), 1.5f + 0.3f * std::sin(t * 3.0f), 1.2f);
        Frame(1.0 / 30.0, &target);
    }
    Shot("humanoid_walk.png");
    EXPECT_TRUE(editor->findTrack("walk")->isPlaying());
    EXPECT_LT((JointAt(0) - rootBefore).len(), 0.05f);  // on the spot

    // the straightened arm points at the target, out of its reach
    const vector3 shoulder = JointAt(11);
    EXPECT_GT((JointAt(13) - shoulder).normalized().dot((target - shoulder).normalized()), 0.99f);

    // the gun hangs at the hand
    const nAttachmentNode2* holder = static_cast<nAttachmentNode2*>(ks->Lookup(
        (model->GetFullName() + "/skin/gun_holder").Get()));
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->IsJointBound());
    EXPECT_EQ(holder->GetJointIndex(), 13);
    const matrix44& hand = mixer->GetCharSkeleton().GetJointAt(13).GetMatrix();
    EXPECT_LT((holder->GetJointMatrix().pos_component() - hand.transform_coord(vector3(0, -0.04f, 0))).len(), 1e-4f);
}

}  // namespace
