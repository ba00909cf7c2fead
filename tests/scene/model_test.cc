/*
 * Loads trees of scene nodes from script text and writes them back as text. SetUp registers the
 * packages, makes the servers and points the models assign at a fresh temporary directory. Write
 * puts a file there, LoadAs runs it to build a node at a given path, and Save turns a node into a
 * script again. The tests compare the values that reach the nodes, the text of two successive
 * saves, and what is left after a script fails.
 */
#include "scene_fixture.h"
#include "scene/nshapenode.h"
#include "scene/nlightnode.h"
#include "scene/nparticleshapenode.h"
#include "script/nluapackage.h"
#include "script/nscriptpackage.h"
#include "script/npersistserver.h"
#include "file/nfileserver2.h"
#include <filesystem>
#include <fstream>

namespace {

// The header names the script server and the root's class, so it is data for the loader although
// Lua sees a comment. The text starts right after the bracket to make it the first line of the
// file.
const char* const CrateModel = R"(-- $parser:nluaserver$ $class:ntransformnode$
call('setposition', 0, 1, 0)
new('nshapenode', 'body')
sel('body')
    call('seteuler', 0, 0.5, 0)
    call('setscale', 2, 2, 2)
    call('setmeshresourceloader', '/sys/stdshapeloader')
    call('setmesh', 'box_1_1_1')
    call('setshader', 'colr', 'shaders:zrv_default_alpha.fx')
    call('settexture', 'DiffMap0', 'textures:crate.dds')
    call('setvector', 'MatDiffuse', 1, 0.8, 0.6, 1)
    call('setfloat', 'MatTransparency', 0.5)
    call('setint', 'TexFrames', 4)
sel('..')
new('nlightnode', 'light')
sel('light')
    call('setvector', 'LightDiffuse', 1, 0.9, 0.8, 1)
    call('setfloat', 'LightRange', 12)
sel('..')
new('nparticleshapenode', 'sparks')
sel('sparks')
    call('setemissionduration', 0.75)
    call('setlooping', true)
    call('setparticlelifetime', 0.4)
    call('setemissionrate', 50)
    call('setparticlecolor', 1, 0.5, 0, 1)
sel('..')
new('ntransformnode', 'hidden')
sel('hidden')
    call('setactive', false)
    call('setlocalbox', -1, -1, -1, 1, 1, 1)
sel('..')
)";

class ModelTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        // Packages come first, because ks.New can make a class by name only once it is registered.
        nscriptpackage();
        nluapackage();
        ks.New("nluaserver", "/sys/servers/script");
        MakeServers();
        // mkdtemp writes the unique name into this buffer, so it has to be a writable array and
        // not a literal.
        char tmpl[] = "/tmp/zrv_model_XXXXXX";
        dir = mkdtemp(tmpl);
        nFileServer2::Instance()->SetAssign("models", dir.c_str());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test loads it. Binary mode keeps the line ends as given.
    void Write(const char* name, const std::string& text) { std::ofstream(dir + "/" + name, std::ios::binary) << text; }
    std::string Save(nRoot* obj)
    {
        std::string text;
        EXPECT_TRUE(static_cast<nPersistServer*>(ks.GetPersistence())->SaveToString(obj, text));
        return text;
    }
    std::string dir;
};

}

TEST_F(ModelTest, ModelFileBuildsTheNodeTree)
{
    Write("crate.n2", CrateModel);
    nRoot* obj = ks.LoadAs("models:crate.n2", "/resources/models/crate");
    ASSERT_NE(obj, nullptr) << log.text;
    ASSERT_TRUE(obj->IsA("ntransformnode"));
    nTransformNode* root = static_cast<nTransformNode*>(obj);
    EXPECT_TRUE(root->GetPosition().isequal(vector3(0, 1, 0), 0.0f));
    // Find can return null and the cast checks nothing, so the assertion below tests both the
    // pointer and the class before it is used.
    nShapeNode* body = static_cast<nShapeNode*>(root->Find("body"));
    ASSERT_TRUE(body && body->IsA("nshapenode"));
    EXPECT_STREQ(body->GetMesh(), "box_1_1_1");
    EXPECT_STREQ(body->GetMeshResourceLoader(), "/sys/stdshapeloader");
    // The pass that the script calls 'colr' is the one read here as ColorPass.
    EXPECT_STREQ(body->GetShader(nAbstractShaderNode::ColorPass), "shaders:zrv_default_alpha.fx");
    EXPECT_STREQ(body->GetTexture(nShaderState::DiffMap0), "textures:crate.dds");
    EXPECT_TRUE(body->GetVector(nShaderState::MatDiffuse).isequal(vector4(1, 0.8f, 0.6f, 1), 1e-6f));
    EXPECT_FLOAT_EQ(body->GetFloat(nShaderState::MatTransparency), 0.5f);
    EXPECT_EQ(body->GetInt(nShaderState::TexFrames), 4);
    EXPECT_FLOAT_EQ(body->GetScale().y, 2.0f);
    nLightNode* light = static_cast<nLightNode*>(root->Find("light"));
    ASSERT_TRUE(light && light->IsA("nlightnode"));
    EXPECT_FLOAT_EQ(light->GetFloat(nShaderState::LightRange), 12.0f);
    nParticleShapeNode* sparks = static_cast<nParticleShapeNode*>(root->Find("sparks"));
    ASSERT_TRUE(sparks && sparks->IsA("nparticleshapenode"));
    EXPECT_TRUE(sparks->IsLooping());
    EXPECT_FLOAT_EQ(sparks->GetEmissionDuration(), 0.75f);
    EXPECT_FLOAT_EQ(sparks->GetEmissionRate(), 50.0f);
    nTransformNode* hidden = static_cast<nTransformNode*>(root->Find("hidden"));
    EXPECT_FALSE(hidden->GetActive());
    EXPECT_TRUE(hidden->GetLocalBox().vmax.isequal(vector3(1, 1, 1), 0.0f));
}

TEST_F(ModelTest, SavedModelReadsBackToTheSameFile)
{
    Write("crate.n2", CrateModel);
    nRoot* first = ks.LoadAs("models:crate.n2", "/resources/models/crate");
    ASSERT_NE(first, nullptr) << log.text;
    // The first save is the reference, not CrateModel: a save may order or format the calls
    // differently from the handwritten text.
    const std::string saved = Save(first);
    Write("copy.n2", saved);
    nRoot* second = ks.LoadAs("models:copy.n2", "/resources/models/copy");
    ASSERT_NE(second, nullptr) << log.text << saved;
    EXPECT_EQ(Save(second), saved);
    // A value dropped by both saves would still leave the two texts equal, so two of the calls are
    // looked for directly.
    EXPECT_NE(saved.find("call('setshader', 'colr', 'shaders:zrv_default_alpha.fx')"), std::string::npos) << saved;
    EXPECT_NE(saved.find("call('setint', 'TexFrames', 4)"), std::string::npos) << saved;
}

TEST_F(ModelTest, BrokenModelLoadsNothingAndNamesTheFile)
{
    // A transform node has no setmesh command, so the script fails after its root was named, and
    // that root must not stay behind.
    Write("broken.n2", "-- $parser:nluaserver$ $class:ntransformnode$\ncall('setmesh', 'box_1_1_1')\n");
    EXPECT_EQ(ks.LoadAs("models:broken.n2", "/resources/models/broken"), nullptr);
    EXPECT_EQ(ks.Lookup("/resources/models/broken"), nullptr);
    EXPECT_NE(log.text.find("broken.n2"), std::string::npos) << log.text;
}
