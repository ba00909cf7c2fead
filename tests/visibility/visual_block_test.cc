// The visual block: its keys, the model it loads, the box and transparency
// it takes from the model, and the walk over a multi-object's sub-objects.
#include "vis_fixture.h"
#include "ZRV_PRM_Visual.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PCK_Agent.h"
#include "ZRV_PCK_Space.h"
#include "scene/nscenenode.h"
#include "scene/ntransformnode.h"

namespace {

typedef ZRV_DT_Parameter P;
typedef ZRV_PRM_Parameters B;

// A shape node line set with a fixed local box, so no mesh is needed.
std::string shape(const std::string& name, const std::string& position, const std::string& box,
                  const std::string& shader = "shaders:default_solid.fx")
{
    // The text is a script that creates the node, selects it, sets it up and ends with sel('..'),
    // so shapes written one after another become siblings. Position and box are pasted in as bare
    // argument text: three numbers for the position, six for the box, its minimum corner first.
    return "new('nshapenode', '" + name + "')\nsel('" + name + "')\n"
           "call('setposition', " + position + ")\n"
           "call('setshader', 'colr', '" + shader + "')\n"
           "call('setlocalbox', " + box + ")\n"
           "call('setmesh', 'meshes:system/box.n3d2')\nsel('..')\n";
}

// Whatever follows this line in a model file runs on the file's root node, so calls placed before
// any sel() change the root itself.
const char* const MODEL_HEAD = "-- $parser:nluaserver$ $class:ntransformnode$\n";

// A transform node that notes when it is asked for its resources.
class LoadOrderNode : public nTransformNode
{
public:
    // The name is noted before the base class does its work, so a node is listed ahead of whatever
    // that call goes on to load.
    bool LoadResources() override
    {
        asked.push_back(GetName());
        return nTransformNode::LoadResources();
    }
    // Static because the kernel creates the nodes from a script and the test holds no pointer to
    // them. All instances share the list, so a test must empty it before the load it wants to
    // observe.
    static std::vector<std::string> asked;
};
std::vector<std::string> LoadOrderNode::asked;

// Registers the class as a child of ntransformnode. The instance size must be that of the derived
// class, and the command list is opened and closed empty because the node adds no script commands
// of its own.
bool loadordernode_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("LoadOrderNode");
    cl->SetInstanceSize(sizeof(LoadOrderNode));
    ks->AddClass("ntransformnode", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

class VisualBlockTest : public VisTest
{
protected:
    void writeHome() override
    {
        // scaled and moved root; a shape and a group holding another shape
        home.write("models/test/nested.n2", std::string(MODEL_HEAD) +
                                               "call('setposition', 10, 0, 0)\ncall('setscale', 2, 2, 2)\n" +
                                               shape("body", "0, 1, 0", "-1, -1, -1, 1, 1, 1") +
                                               "new('ntransformnode', 'group')\nsel('group')\n"
                                               "call('setposition', 0, 0, 5)\n" +
                                               shape("lid", "0, 0, 0", "0, 0, 0, 1, 1, 1") + "sel('..')\n");
        // The alpha-shaded shape sits one level down, inside a frame, so a search for such shaders
        // that stopped at the root's direct children would miss it.
        home.write("models/test/glass.n2", std::string(MODEL_HEAD) + "new('ntransformnode', 'frame')\nsel('frame')\n" +
                                              shape("pane", "0, 0, 0", "0, 0, 0, 1, 1, 1", "shaders:zrv_skinned_alpha.fx") +
                                              "sel('..')\n");
        std::string parts;
        // One-letter names in creation order let the walk over the sub-objects be checked as the
        // single word "abcde".
        for (const char* part : {"a", "b", "c", "d", "e"})
            parts += shape(part, "0, 0, 0", "0, 0, 0, 1, 1, 1");
        home.write("models/test/five.n2", MODEL_HEAD + parts);
        // The file parses and yields an object, but one of class nroot, which is how a model file
        // with the wrong kind of root is made.
        home.write("models/test/plain.n2", "-- $parser:nluaserver$ $class:nroot$\n");
    }
    // Makes a fresh block with the given keys set in order, and stops there: init() and load() are
    // left to the caller, because their results are what the tests check. The counter gives each
    // block its own path, so one test can hold several.
    ZRV_PRM_Visual* block(const std::vector<std::pair<int, P>>& keys)
    {
        const nString path = nString::Printf("/test/visual%d", count++);
        auto* b = static_cast<ZRV_PRM_Visual*>(nKernelServer::Instance()->NewNoFail("zrvprmvisual", path.Get()));
        for (const auto& key : keys)
            b->setParam(key.first, key.second);
        return b;
    }
    // Reads the whole file on each call, so a search also finds text logged earlier in the same
    // test.
    std::string log() const { return home.read("zorvan.log"); }
    int count = 0;
};

TEST_F(VisualBlockTest, TypeWords)
{
    // A null `logged` skips the log check. The type is compared even when init() fails: an unknown
    // word leaves the block VISIBLE, and "portal" succeeds as VISIBLE with a message.
    struct Case { const char* word; bool ok; int type; const char* logged; };
    const Case cases[] = {
        {"visible", true, ZRV_PRM_Visual::VISIBLE, nullptr},
        {"occluder", true, ZRV_PRM_Visual::OCCLUDER, nullptr},
        {"portal", true, ZRV_PRM_Visual::VISIBLE, "ZRV_PRM_Visual::init() Portals are not supported yet!"},
        {"mirror", false, ZRV_PRM_Visual::VISIBLE, "Unknown visual parameters \"mirror\"!\n"},
    };
    for (const Case& c : cases) {
        ZRV_PRM_Visual* b = block({{B::P_TYPE, P(c.word)}});
        EXPECT_EQ(b->init(), c.ok) << c.word;
        EXPECT_EQ(b->isInited(), c.ok) << c.word;
        EXPECT_EQ(b->getType(), c.type) << c.word;
        if (c.logged) {
            EXPECT_NE(log().find(c.logged), std::string::npos) << c.word;
        }
    }
}

TEST_F(VisualBlockTest, OccluderBoxComesFromItsKeysAndLoadsNoModel)
{
    // The box is the position plus and minus half the lengths: 0 ± 2, 2 ± 2 and 0 ± 1 give (-2, 0,
    // -1)..(2, 4, 1). The model key is set on purpose, to show that an occluder counts no loading
    // steps for it and gets no scene node.
    ZRV_PRM_Visual* b = block({{B::P_TYPE, P("occluder")}, {B::P_POSITION, P(vector3(0, 2, 0))},
                               {B::P_LENGHTS, P(vector3(4, 4, 2))}, {B::P_MODEL, P("models:test/nested.n2")}});
    ASSERT_TRUE(b->init());
    EXPECT_EQ(b->getLoadStepsNumber(), 0);
    ASSERT_TRUE(b->load());
    EXPECT_EQ(b->getCurrentSceneNode(), nullptr);
    EXPECT_EQ(b->getBox().vmin, vector3(-2, 0, -1));
    EXPECT_EQ(b->getBox().vmax, vector3(2, 4, 1));

    // With neither position nor lengths the box is a unit cube around the origin. It is read here
    // after init() alone, so an occluder's box does not wait for load().
    ZRV_PRM_Visual* unit = block({{B::P_TYPE, P("occluder")}});
    ASSERT_TRUE(unit->init());
    EXPECT_EQ(unit->getBox().vmin, vector3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(unit->getBox().vmax, vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(VisualBlockTest, ModelBoxGathersTheNodesAndTheirTransforms)
{
    ZRV_PRM_Visual* b = block({{B::P_MODEL, P("models:test/nested.n2")}});
    ASSERT_TRUE(b->init());
    ASSERT_TRUE(b->load());
    // body (-1, 0, -1)..(1, 2, 1) and lid (0, 0, 5)..(1, 1, 6), scaled by 2 and moved 10 along x
    EXPECT_TRUE(b->getBox().vmin.isequal(vector3(8, 0, -2), 1e-5f));
    // The union of the two boxes is (-1, 0, -1)..(1, 2, 6). Doubled it is (-2, 0, -2)..(2, 4, 12),
    // and the root's move by 10 then shifts only x, to 8..12. Scaling must come before the move,
    // or x would end at 18..22.
    EXPECT_TRUE(b->getBox().vmax.isequal(vector3(12, 4, 12), 1e-5f));
    EXPECT_EQ(b->getRootSceneNode()->GetLocalBox().vmax, b->getBox().vmax);
    // The value a model without alpha shaders gives when no transparency key is set.
    EXPECT_FLOAT_EQ(b->getTransparency(), -1.0f);
    EXPECT_EQ(command(b, "getrootscenenode").GetO(), static_cast<nRoot*>(b->getRootSceneNode()));
}

TEST_F(VisualBlockTest, VisibleBlockWithoutModelLoadsTheAxes)
{
    ZRV_PRM_Visual* b = block({});
    ASSERT_TRUE(b->init());
    ASSERT_TRUE(b->load());
    // The resource name comes from the file name: the slash becomes a double underscore and the
    // extension goes, as in "test__plain" below.
    EXPECT_EQ(b->getRootSceneNode()->GetFullName(), "/resources/models/system__coords");

    // A missing file does not trouble init(); it shows only when load() returns false.
    ZRV_PRM_Visual* missing = block({{B::P_MODEL, P("models:test/none.n2")}});
    ASSERT_TRUE(missing->init());
    EXPECT_FALSE(missing->load());

    // a file whose root is no scene node is no model
    ZRV_PRM_Visual* wrong = block({{B::P_MODEL, P("models:test/plain.n2")}});
    ASSERT_TRUE(wrong->init());
    EXPECT_FALSE(wrong->load());
    EXPECT_NE(log().find("Object '/resources/models/test__plain' is not of class 'nscenenode'."), std::string::npos);
    // The rejected object must not stay under the resources, where a later lookup of the same name
    // would find it.
    EXPECT_EQ(lookup("/resources/models/test__plain"), nullptr);
}

TEST_F(VisualBlockTest, TheRootLoadsBeforeItsChildren)
{
    // The class has to be known to the kernel before the model is loaded, because the file's first
    // line names it as the class of the root.
    nKernelServer::Instance()->AddModule("loadordernode", loadordernode_init, n_new_object<LoadOrderNode>);
    home.write("models/test/ordered.n2", "-- $parser:nluaserver$ $class:loadordernode$\n"
                                         "new('loadordernode', 'a')\nnew('loadordernode', 'b')\n");
    LoadOrderNode::asked.clear();
    ZRV_PRM_Visual* b = block({{B::P_MODEL, P("models:test/ordered.n2")}});
    ASSERT_TRUE(b->init());
    ASSERT_TRUE(b->load());
    // Nodes may be asked more than once, so the list can be longer than three. Only its first
    // three entries have a fixed order, and the check also keeps begin() + 3 inside the list.
    ASSERT_GE(LoadOrderNode::asked.size(), 3u);
    const std::vector<std::string> first(LoadOrderNode::asked.begin(), LoadOrderNode::asked.begin() + 3);
    EXPECT_EQ(first, (std::vector<std::string>{"test__ordered", "a", "b"}));
}

TEST_F(VisualBlockTest, ClearLetsGoOfTheModel)
{
    // also of a model taken only to count the loading steps
    ZRV_PRM_Visual* counted = block({{B::P_MODEL, P("models:test/five.n2")}});
    ASSERT_TRUE(counted->init());
    // Counting the steps needs the model, so this call brings it in without load(); the lookup
    // that follows proves it.
    EXPECT_EQ(counted->getLoadStepsNumber(), 5);
    ASSERT_NE(lookup("/resources/models/test__five"), nullptr);
    counted->clear();
    EXPECT_EQ(lookup("/resources/models/test__five"), nullptr);

    ZRV_PRM_Visual* loaded = block({{B::P_MODEL, P("models:test/five.n2")}});
    ASSERT_TRUE(loaded->init());
    ASSERT_TRUE(loaded->load());
    // An nRef does not keep its target alive but turns invalid when the target is destroyed, so it
    // can show the moment the model is released.
    nRef<nSceneNode> model(loaded->getRootSceneNode());
    // While the block is marked as referenced, clear() leaves the model alive. Taking the mark
    // away then releases it, with no second clear().
    loaded->setReferenced(true);
    loaded->clear();
    EXPECT_TRUE(model.isvalid());
    loaded->setReferenced(false);
    EXPECT_FALSE(model.isvalid());
}

TEST_F(VisualBlockTest, AlphaShadersMakeTheModelTransparent)
{
    ZRV_PRM_Visual* glass = block({{B::P_MODEL, P("models:test/glass.n2")}});
    ASSERT_TRUE(glass->init());
    ASSERT_TRUE(glass->load());
    // Without a transparency key, the alpha shader alone raises the value from -1 to 1.
    EXPECT_FLOAT_EQ(glass->getTransparency(), 1.0f);

    // A transparency key wins over the value derived from the shader.
    ZRV_PRM_Visual* half = block({{B::P_MODEL, P("models:test/glass.n2")}, {B::P_TRANSPARENCY, P(0.5f)}});
    ASSERT_TRUE(half->init());
    ASSERT_TRUE(half->load());
    EXPECT_FLOAT_EQ(half->getTransparency(), 0.5f);
}

TEST_F(VisualBlockTest, StateWordChoosesTheClock)
{
    struct Case { const char* word; bool global; };
    // An unknown word falls back to global time and init() still succeeds, unlike an unknown type
    // word, which makes it fail.
    for (const Case& c : {Case{"local", false}, Case{"global", true}, Case{"sideways", true}}) {
        ZRV_PRM_Visual* b = block({{B::P_STATE, P(c.word)}});
        ASSERT_TRUE(b->init());
        EXPECT_EQ(b->isGlobalTime(), c.global) << c.word;
        EXPECT_FALSE(b->isLocalTime());
    }
}

TEST_F(VisualBlockTest, MultiObjectWalksItsSubObjects)
{
    ZRV_PRM_Visual* b = block({{B::P_MODEL, P("models:test/five.n2")}, {B::P_MULTIOBJECT, P(true)}});
    ASSERT_TRUE(b->init());
    EXPECT_TRUE(command(b, "ismultiobject").GetB());
    EXPECT_EQ(b->getLoadStepsNumber(), 5);
    ASSERT_TRUE(b->load());
    // Once the model is loaded no steps are left to count, so the same call drops from 5 to 0.
    EXPECT_EQ(b->getLoadStepsNumber(), 0);

    std::string names;
    // After the reset the cursor already stands on the first sub-object. The loop therefore reads
    // before it advances; calling nextSceneNode() first would skip "a".
    b->resetCursor();
    do {
        names += b->getCurrentName().Get();
        EXPECT_STREQ(b->getCurrentSceneNode()->GetName(), b->getCurrentName().Get());
    } while (b->nextSceneNode());
    EXPECT_EQ(names, "abcde");
    // At the end the cursor neither wraps nor moves past the last sub-object: it stays on "e"
    // however often it is advanced.
    EXPECT_FALSE(b->nextSceneNode());
    EXPECT_EQ(b->getCurrentName(), "e");

    b->clear();
    // clear() drops the keys' effect as well as the model, so the block needs init() again before
    // it can be loaded.
    EXPECT_FALSE(b->isMultiObject());
    EXPECT_FALSE(b->isInited());
}

TEST_F(VisualBlockTest, LoadNeedsInit)
{
    ZRV_PRM_Visual* b = block({});
    // The failed check ends the process with code 1. EXPECT_EXIT runs the call in a child process,
    // so the test itself goes on to the second case.
    EXPECT_EXIT(b->load(), ::testing::ExitedWithCode(1), "isInited\\(\\)");
    EXPECT_EXIT(b->getLoadStepsNumber(), ::testing::ExitedWithCode(1), "isInited\\(\\)");
}

// A creator of a multi-object prototype names one object per sub-object,
// and each object's visual agent draws its own sub-object.
class MultiObjectLevelTest : public VisTest
{
protected:
    void writeHome() override
    {
        std::string parts;
        // Only the lid is raised, so its box differs from the other two. Wrapping "lid" in a
        // std::string makes == compare the text and not the pointers.
        for (const char* part : {"lid", "box", "lock"})
            parts += shape(part, part == std::string("lid") ? "0, 1, 0" : "0, 0, 0", "0, 0, 0, 1, 1, 1");
        home.write("models/test/chest.n2", MODEL_HEAD + parts);
        writeVisualPrototype("chest", "call('setparamstring', 'model', 'models:test/chest.n2')\n"
                                      "call('setparambool', 'multiobject', true)\n");
        home.write("models/test/dog.n2", MODEL_HEAD + shape("head", "0, 0, 0", "0, 0, 0, 1, 1, 1") +
                                             shape("tail", "0, 0, 0", "0, 0, 0, 1, 1, 1"));
        // a group of a plain member and a multi-object member
        home.write("prototypes/squad.n2", "-- $parser:nluaserver$ $class:zrvprmprototype$\n"
                                          "new('zrvprmprototype', 'guard')\nsel('guard')\n"
                                          "new('zrvprmvisual', 'visual')\nsel('visual')\n"
                                          "call('setparamstring', 'model', 'models:props/crate.n2')\nsel('..')\nsel('..')\n"
                                          "new('zrvprmprototype', 'dog')\nsel('dog')\n"
                                          "new('zrvprmvisual', 'visual')\nsel('visual')\n"
                                          "call('setparamstring', 'model', 'models:test/dog.n2')\n"
                                          "call('setparambool', 'multiobject', true)\nsel('..')\nsel('..')\n");
        writeVisualPrototype("screen", "call('setparamstring', 'type', 'occluder')\n"
                                       "call('setparamvector3', 'position', 0, 1.5, 0)\n"
                                       "call('setparamvector3', 'lenghts', 6, 3, 0.5)\n");
        // The chest stands at the origin, so its boxes in the level equal those in the model. The
        // screen stands away from it, which lets a test tell the creator's position from the
        // block's own.
        writeLevel("0, 1, 5", creator("chest", "chest", "0, 0, 0") + creator("squad", "squad", "2, 0, 0") +
                                  creator("screen", "screen", "0, 0, -5"));
    }
};

TEST_F(MultiObjectLevelTest, EachSubObjectIsAnObject)
{
    for (const char* part : {"lid", "box", "lock"}) {
        // An object made from a multi-object is named after its creator, with the sub-object's
        // name in brackets.
        const std::string name = std::string("chest[") + part + "]";
        ZRV_VIS_Agent* a = agent(name.c_str());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->getRenderContext().GetRootNode(), nullptr);
        EXPECT_STREQ(a->getRenderContext().GetRootNode()->GetName(), part);
    }
    // a sub-object is culled where its model places it
    const bbox3& lid = agent("chest[lid]")->getBoundingBox();
    EXPECT_TRUE(lid.vmin.isequal(vector3(0, 1, 0), 1e-6f));
    EXPECT_TRUE(lid.vmax.isequal(vector3(1, 2, 1), 1e-6f));
    // In a group the brackets hold the member's name, and a plain member draws its whole model. A
    // multi-object member adds the sub-object after a dash, as in "dog-head".
    EXPECT_STREQ(agent("squad[guard]")->getRenderContext().GetRootNode()->GetName(), "props__crate");
    EXPECT_STREQ(agent("squad[dog-head]")->getRenderContext().GetRootNode()->GetName(), "head");
    EXPECT_STREQ(agent("squad[dog-tail]")->getRenderContext().GetRootNode()->GetName(), "tail");
}

TEST_F(MultiObjectLevelTest, PickGeomsFollowWhatIsDrawn)
{
    ZRV_PCK_Space* pick = level->getPickSpace();
    ASSERT_NE(pick, nullptr);
    // a sub-object gives the shapes it draws, with debug shapes
    ZRV_PCK_Agent* lid = pick->addGameObject(object("chest[lid]"));
    ASSERT_NE(lid, nullptr);
    // One geom and not three: the object draws only its own part of the chest model.
    ASSERT_EQ(lid->getGeomsNumber(), 1);
    EXPECT_FALSE(lid->getGeom(0)->m_str_trimesh_id.IsEmpty());
    EXPECT_TRUE(lid->getGeom(0)->m_ref_debug_shape.isvalid());

    // an occluder gives its box, placed at the box's centre
    ZRV_PCK_Agent* screen = pick->addGameObject(object("screen"));
    ASSERT_EQ(screen->getGeomsNumber(), 1);
    EXPECT_TRUE(screen->getGeom(0)->m_str_trimesh_id.IsEmpty());
    EXPECT_FALSE(screen->getGeom(0)->m_ref_debug_shape.isvalid());
    // This is the block's position key alone. The creator's (0, 0, -5) does not appear in it, so
    // the geom is placed relative to the object.
    EXPECT_TRUE(screen->getGeom(0)->m_ref_geom->GetPosition().isequal(vector3(0, 1.5f, 0), 1e-6f));

    // without a visual agent the block's whole model stands in
    ZRV_GO_GameObject* box = object("chest[box]");
    // Must come before the object is added to the pick space, because the shapes are chosen at
    // that moment. With no agent to say which sub-object is drawn, all three shapes of the chest
    // are taken.
    level->getVisualSpace()->removeGameObject(box);
    ZRV_PCK_Agent* whole = pick->addGameObject(box);
    EXPECT_EQ(whole->getGeomsNumber(), 3);
    EXPECT_FALSE(whole->getGeom(0)->m_ref_debug_shape.isvalid());
}

}  // namespace
