// The skinned, attachment and shadow-skin nodes on the headless renderer.
#include "mixer_fixture.h"
#include "animmixer/nattachmentnode2.h"
#include "animmixer/nshadowskinshapenode2.h"
#include "animmixer/nskinshapenode2.h"
#include "gfx/ngfxserver2.h"
#include "gfx/nnullbackend.h"
#include "kernel/nvariableserver.h"
#include "misc/nshadowserver.h"
#include "script/npersistserver.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"

namespace {

// A skin node that keeps the matrices it is handed instead of drawing.
class RecordingSkinNode : public nSkinShapeNode2
{
public:
    // Groups pile up over calls while the matrices are replaced, so after a render drawn holds the
    // palette of the last group only. The matrices are copied, which lets a test read them once
    // RenderGeometry has returned.
    bool DrawSkinGroup(int group, const matrix44* matrices, int num) override
    {
        groups.push_back(group);
        drawn.assign(matrices, matrices + num);
        return true;
    }
    std::vector<int> groups;
    std::vector<matrix44> drawn;
};

// Registers the class below nskinshapenode2, from which it inherits its script commands; the empty
// command block adds none of its own.
bool recordingskinnode_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("RecordingSkinNode");
    cl->SetInstanceSize(sizeof(RecordingSkinNode));
    ks->AddClass("nskinshapenode2", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

// A skinned tetrahedron whose vertices follow joint 1.
const char* const kShadowMesh = "type n3d2\nnumgroups 1\nnumvertices 4\nnumtris 4\nnumedges 0\n"
                                "vertexcomps coord weights jindices\ng 0 4 0 4 0 0\n"
                                "v 0 0 0  1 0 0 0  1 0 0 0\nv 1 0 0  1 0 0 0  1 0 0 0\n"
                                "v 0 1 0  1 0 0 0  1 0 0 0\nv 0 0 1  1 0 0 0  1 0 0 0\n"
                                "t 0 2 1\nt 0 1 3\nt 0 3 2\nt 1 2 3\n";

// The servers and one posed mixer with three joints that the node tests share. Checks in the
// constructor use EXPECT, since ASSERT returns from the function and a constructor cannot hold it.
class NodesTest : public MixerTest
{
protected:
    NodesTest()
    {
        // Has to come before a test creates a "recordingskinnode" by name.
        ks.AddModule("recordingskinnode", recordingskinnode_init, n_new_object<RecordingSkinNode>);
        gfx = static_cast<nGfxServer2*>(ks.New("ngfxserver2", "/sys/servers/gfx"));
        scene = static_cast<nSceneServer*>(ks.New("nsceneserver", "/sys/servers/scene"));
        ks.New("nshadowserver", "/sys/servers/shadow");
        EXPECT_TRUE(gfx->OpenDisplay());
        EXPECT_TRUE(scene->Open());
        mixer = NewMixer("/mixer", 3);
        // Evaluates the joints once, so nodes can read skin matrices before a test moves anything.
        mixer->Process();
    }

    // A context that carries the mixer as "animmixer".
    void Carry(nRenderContext& rc, nSceneNode* root, nAnimMixer* m)
    {
        rc.SetRootNode(root);
        // The context receives a plain pointer, so the mixer has to outlive each render that uses
        // it. The variable name must match the one given to SetAnimMixerVar.
        rc.AddVariable(nVariable(nVariableServer::Instance()->GetVariableHandleByName("animmixer"), (void*)m));
    }

    // One frame of the scene server with the viewer at the origin.
    void Render(std::initializer_list<nRenderContext*> contexts, const vector3& viewer = vector3())
    {
        // The viewer matrix only shifts and does not turn. The ASSERT below leaves this helper
        // alone, not the calling test, which goes on after a failed BeginScene.
        matrix44 m;
        m.set_translation(viewer);
        ASSERT_TRUE(scene->BeginScene(m));
        for (nRenderContext* rc : contexts)
            scene->Attach(rc);
        scene->EndScene();
        scene->RenderScene();
        scene->PresentScene();
    }

    static std::string SaveText(nRoot* obj)
    {
        std::string text;
        // The cast reaches SaveToString, which writes the object's commands to memory, so tests
        // can compare text without a file.
        static_cast<nPersistServer*>(nKernelServer::Instance()->GetPersistence())->SaveToString(obj, text);
        return text;
    }

    nGfxServer2* gfx = nullptr;
    nSceneServer* scene = nullptr;
    nAnimMixer* mixer = nullptr;
};

TEST_F(NodesTest, SkinNodeDrawsEachEntitysOwnPose)
{
    RecordingSkinNode* skin = static_cast<RecordingSkinNode*>(ks.New("recordingskinnode", "/model"));
    skin->SetAnimMixerVar("animmixer");
    skin->BeginFragments(2);
    // Fragment 0 keeps its default group 0 and fragment 1 draws group 3, which is why the recorded
    // groups are 0 and 3.
    skin->SetFragGroupIndex(1, 3);
    skin->BeginJointPalette(1, 2);
    // Indices are handed over eight at a time, but the palette holds two, so just 2 and 1 count.
    // The sevens are filler and name no joint of the three-joint mixer.
    const int joints[8] = {2, 1, 7, 7, 7, 7, 7, 7};
    skin->SetJointIndices(1, 0, joints);
    EXPECT_EQ(skin->GetJointIndex(1, 1), 1);

    nAnimMixer* other = NewMixer("/other", 3);
    other->GetCharSkeleton().GetJointAt(1).SetTranslate(vector3(5, 0, 0));
    other->Process();
    for (nAnimMixer* m : {mixer, other}) {
        nRenderContext rc;
        Carry(rc, skin, m);
        // The recorder appends, so the groups of the previous mixer have to go first.
        skin->groups.clear();
        ASSERT_TRUE(skin->RenderGeometry(scene, &rc));
        EXPECT_EQ(skin->groups, (std::vector<int>{0, 3}));
        ASSERT_EQ(skin->drawn.size(), 2u);
        // Palette slot 1 refers to joint 1, so the matrix handed over must carry the position of
        // that joint in the mixer of this context. The node is shared; the pose comes from the
        // context.
        EXPECT_EQ(skin->drawn[1].pos_component(), m->GetCharSkeleton().GetJointAt(1).GetSkinMatrix44().pos_component());
    }

    // A context without the mixer variable makes the render fail with a message instead of
    // stopping the process.
    nRenderContext bare;
    bare.SetRootNode(skin);
    EXPECT_FALSE(skin->RenderGeometry(scene, &bare));
    EXPECT_NE(TakeLog().find("nSkinShapeNode2::RenderGeometry() - Error: Anim mixer variable 'animmixer' was not found on "
                             "the given entity's render context.  Render failed.\n"),
              std::string::npos);
    EXPECT_EXIT(skin->BeginFragments(0), ::testing::ExitedWithCode(1), "num > 0");
}

TEST_F(NodesTest, SkinNodeCommandsAndObjectFile)
{
    nSkinShapeNode2* skin = static_cast<nSkinShapeNode2*>(ks.New("nskinshapenode2", "/skin"));
    skin->SetAnimMixerVar("animmixer");
    EXPECT_EQ(skin->GetMeshUsage(), 65);
    const std::string bare = SaveText(skin);
    const std::string tail = "call('setmeshusage', 65)\ncall('setanimmixervar', 'animmixer')\n-- $end$\n";
    // Compares the end of the text, so a fragment command written for a node without fragments
    // would push the expected lines out of place.
    EXPECT_EQ(bare.substr(bare.size() - tail.size()), tail);  // no fragments: nothing after the variable

    skin->BeginFragments(1);
    skin->BeginJointPalette(0, 10);
    const int first[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Ten joints need two calls, starting at 0 and 8. Of this one, only 8 and 9 fit in slots 8 and
    // 9; the other six would land in 10 to 15, past the palette, and come back as zeros in the
    // saved text.
    const int second[8] = {8, 9, 30, 31, 32, 33, 34, 35};
    skin->SetJointIndices(0, 0, first);
    skin->SetJointIndices(0, 8, second);
    EXPECT_EQ(skin->GetJointPaletteSize(0), 10);
    EXPECT_EQ(skin->GetJointIndex(0, 9), 9);
    const std::string text = SaveText(skin);
    EXPECT_NE(text.find("call('setanimmixervar', 'animmixer')\n"
                        "call('beginfragments', 1)\n"
                        "call('setfraggroupindex', 0, 0)\n"
                        "call('beginjointpalette', 0, 10)\n"
                        "call('setjointindices', 0, 0, 0, 1, 2, 3, 4, 5, 6, 7)\n"
                        "call('setjointindices', 0, 8, 8, 9, 0, 0, 0, 0, 0, 0)\n"
                        "call('endjointpalette', 0)\n"
                        "call('endfragments')\n"),
              std::string::npos) << text;
    nSkinShapeNode2* loaded = static_cast<nSkinShapeNode2*>(Load(text, "/loaded"));
    ASSERT_NE(loaded, nullptr);
    // Loading the text and saving it again gives the same commands, with the padding zeros
    // unchanged.
    EXPECT_EQ(SaveText(loaded), text);
}

TEST_F(NodesTest, AttachmentFollowsItsJoint)
{
    nSkinShapeNode2* skin = static_cast<nSkinShapeNode2*>(ks.New("nskinshapenode2", "/model"));
    skin->SetAnimMixerVar("animmixer");
    // An offset of the skin node itself. It does not show up in the joint matrix checked below,
    // which is relative to the skin node.
    skin->SetPosition(vector3(0, 0, 1));
    nAttachmentNode2* holder = static_cast<nAttachmentNode2*>(ks.New("nattachmentnode2", "/model/holder"));
    holder->SetPosition(vector3(0.5f, 0, 0));
    holder->SetJointByName("j2");
    // The name cannot be resolved yet, as the mixer is known only through a render context. Until
    // a render binds it, no index is saved.
    EXPECT_EQ(SaveText(holder).find("setjointbyindex"), std::string::npos);

    mixer->GetCharSkeleton().GetJointAt(1).SetTranslate(vector3(0, 3, 0));
    // Carries the new translation of joint 1 down the chain, so that joint 2 moves along with its
    // parent.
    mixer->GetCharSkeleton().Evaluate();
    nRenderContext rc;
    Carry(rc, skin, mixer);
    Render({&rc});
    EXPECT_TRUE(holder->IsJointBound());
    EXPECT_EQ(holder->GetJointIndex(), 2);
    // Joint 2 lies at 0 + 3 + 1 = 4 along y, and the holder's own offset adds 0.5 along x.
    EXPECT_EQ(holder->GetJointMatrix().pos_component(), vector3(0.5f, 4, 0));
    EXPECT_NE(SaveText(holder).find("call('setjointbyindex', 2)"), std::string::npos);
    holder->SetJointByName("j1");  // a bound joint stays
    Render({&rc});
    EXPECT_EQ(holder->GetJointIndex(), 2);

    // a name no joint has keeps the own transform and is tried again
    nAttachmentNode2* lost = static_cast<nAttachmentNode2*>(ks.New("nattachmentnode2", "/model/lost"));
    lost->SetJointByName("elbow");
    Render({&rc});
    EXPECT_FALSE(lost->IsJointBound());
    EXPECT_EQ(lost->GetJointMatrix().pos_component(), vector3());

    // only below a skin node
    ks.New("nshapenode", "/plain");
    nAttachmentNode2* stray = static_cast<nAttachmentNode2*>(ks.New("nattachmentnode2", "/plain/stray"));
    // Drops earlier messages, so the search below sees only what SetJointByIndex logs.
    TakeLog();
    stray->SetJointByIndex(1);
    EXPECT_FALSE(stray->IsJointBound());
    EXPECT_NE(TakeLog().find("nAttachmentNode2::SetJointByIndex() - Error: can only function if it is parented by an "
                             "nSkinShapeNode2.  Call failed.\n"),
              std::string::npos);
}

TEST_F(NodesTest, ShadowIsCastNearTheViewerWhenAllowed)
{
    WriteFile("shadow.n3d2", kShadowMesh);
    nShadowSkinShapeNode2* shadow = static_cast<nShadowSkinShapeNode2*>(ks.New("nshadowskinshapenode2", "/shadow"));
    shadow->SetMesh("tmp:shadow.n3d2");
    shadow->SetAnimMixerVar("animmixer");
    // The caster is built with the resources, so this has to precede GetShadowCaster.
    ASSERT_TRUE(shadow->LoadResources());
    nSkinShadowCaster* caster = shadow->GetShadowCaster();
    ASSERT_NE(caster, nullptr);
    nRenderContext rc;
    Carry(rc, shadow, mixer);
    const nNullBackend* backend = static_cast<const nNullBackend*>(gfx->GetBackend());

    // An allow value of -1 means the context has no "allowShadow" variable, and distance alone
    // decides: 39.99 casts, 40.0 does not. Those rows must stay first, because a variable once
    // added remains in the shared context. The last two rows are both 3 away and differ only in
    // the variable.
    const struct { vector3 viewer; int allow; bool cast; } cases[] = {
        {vector3(0, 0, 39.99f), -1, true}, {vector3(0, 0, 40.0f), -1, false}, {vector3(3, 0, 0), 0, false},
        {vector3(3, 0, 0), 1, true},
    };
    const nVariable::Handle allow = nVariableServer::Instance()->GetVariableHandleByName("allowShadow");
    for (const auto& c : cases) {
        if (c.allow >= 0)
            rc.AddVariable(nVariable(allow, c.allow));
        // The caster's count runs on over the frames, so each row is judged by the difference; the
        // backend's figure is for the latest frame alone.
        const int before = caster->GetNumCasts();
        Render({&rc}, c.viewer);
        EXPECT_EQ(caster->GetNumCasts() - before, c.cast ? 1 : 0) << c.viewer.z << " " << c.allow;
        EXPECT_EQ(backend->GetLastShadowVolumes(), c.cast ? 1 : 0);
    }
    // the shadow switch
    nShadowServer::Instance()->SetEnableShadows(false);
    // The context still allows the shadow and the viewer is at the origin, so the server's switch
    // is the only thing left to prevent it.
    Render({&rc});
    EXPECT_EQ(backend->GetLastShadowVolumes(), 0);

    nRenderContext bare;
    bare.SetRootNode(shadow);
    EXPECT_FALSE(shadow->RenderShadow(scene, &bare, matrix44()));
    EXPECT_NE(SaveText(shadow).find("call('setmesh', 'tmp:shadow.n3d2')\ncall('setanimmixervar', 'animmixer')\n"),
              std::string::npos);
    // A new mesh name drops the caster built from the old mesh; a caller has to fetch the caster
    // again instead of keeping the earlier pointer.
    shadow->SetMesh("tmp:other.n3d2");
    EXPECT_EQ(shadow->GetShadowCaster(), nullptr);
}

}  // namespace
