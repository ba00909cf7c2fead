/*
 * Checks how the resource server shares, counts, names and loads resources, both at once and on
 * its loader thread. SetUp registers two small classes with the kernel, so that tests create them
 * by class name like real ones: a resource that loads slowly and a loader that notes its
 * arguments. The slow resource and the tests talk across threads through two static atomics, which
 * a test has to set before it queues loads. WaitForLoads comes before the final checks of an
 * asynchronous test.
 */
#include "resource_fixture.h"
#include "resource/nresourceloader.h"
#include "resource/nshader2.h"
#include "kernel/nref.h"
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Loads slowly, so the loader thread is still busy when the test looks;
// while `held`, a load waits until the test lets it go.
class SlowResource : public nResource
{
public:
    // Counts over all instances and from one test to the next, so a test that reads it sets it to
    // 0 first.
    static std::atomic<int> loads;
    static std::atomic<bool> held;

protected:
    // The count goes up before the result is known, so it tells of attempts and not of successes:
    // three good files and one "bad" give 4.
    bool LoadResource() override
    {
        while (held)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loads++;
        return std::string(GetFilename()) != "bad";
    }
};
std::atomic<int> SlowResource::loads{0};
std::atomic<bool> SlowResource::held{false};

bool slowresource_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("SlowResource");
    // Adding the class under nresource makes it a resource class for NewResource, which returns
    // null for others such as nroot.
    ks->AddClass("nresource", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

// Reports success without filling the resource, so a test sees just what nResource::Load passes on
// and returns.
class RecordingLoader : public nResourceLoader
{
public:
    bool Load(const char* name, nResource* caller) override
    {
        lastName = name;
        lastCaller = caller;
        return true;
    }
    std::string lastName;
    nResource* lastCaller = nullptr;
};

bool recordingloader_init(nClass* cl, nKernelServer* ks)
{
    ks->AddClass("nresourceloader", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

class ResourceServerTest : public ResourceFixture
{
protected:
    void SetUp() override
    {
        // The base goes first: it sets the log handler and the packages up before the test's own
        // classes are added.
        ResourceFixture::SetUp();
        ks.AddModule("slowresource", slowresource_init, n_new_object<SlowResource>);
        ks.AddModule("recordingloader", recordingloader_init, n_new_object<RecordingLoader>);
        rs = nResourceServer::Instance();
    }
    nResourceServer* rs = nullptr;
};

}

// The count of a goes from 1 to 2 with the second NewResource, stays at 2 through FindResource,
// which takes no reference, and reaches 0 after two releases. The one texture left at the end is
// the lookalike; the shader counts under its own type.
TEST_F(ResourceServerTest, SharesByNameAndKindAndCountsReferences)
{
    EXPECT_EQ(ks.Lookup("/sys/servers/resource"), rs);
    nResource* a = rs->NewResource("ntexture2", "textures:a/b.dds", nResource::Texture);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetResourceName(), "textures:a/b.dds");
    EXPECT_EQ(a->GetType(), nResource::Texture);
    nResource* again = rs->NewResource("ntexture2", "textures:a/b.dds", nResource::Texture);
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->GetRefCount(), 2);
    nResource* otherKind = rs->NewResource("nshader2", "textures:a/b.dds", nResource::Shader);
    EXPECT_NE(otherKind, a);
    // "/" in a name would make a path; two names that map to one tree name stay apart
    nResource* lookalike = rs->NewResource("ntexture2", "textures:a_b.dds", nResource::Texture);
    EXPECT_NE(lookalike, a);
    EXPECT_EQ(rs->FindResource("textures:a/b.dds", nResource::Texture), a);
    EXPECT_EQ(a->GetRefCount(), 2);

    // The nRef turns invalid when its object dies, so the test can see the end of a without
    // touching the dead pointer.
    nRef<nResource> ref(a);
    a->Release();
    EXPECT_TRUE(ref.isvalid());
    a->Release();
    EXPECT_FALSE(ref.isvalid());
    EXPECT_EQ(rs->FindResource("textures:a/b.dds", nResource::Texture), nullptr);
    EXPECT_EQ(rs->GetNumResources(nResource::Texture), 1);
}

TEST_F(ResourceServerTest, RefusesNonResourceClassesAndMakesUniqueNames)
{
    EXPECT_EQ(rs->NewResource("nroot", "x", nResource::Other), nullptr);
    EXPECT_EQ(rs->NewResource("nosuchclass", "x", nResource::Other), nullptr);
    // A null and an empty name both ask for a new unnamed resource, so two such calls must not
    // share one object.
    nResource* a = rs->NewResource("ntexture2", nullptr, nResource::Texture);
    nResource* b = rs->NewResource("ntexture2", "", nResource::Texture);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
}

TEST_F(ResourceServerTest, AsyncLoadsFinishOnTheLoaderThread)
{
    SlowResource::loads = 0;
    std::vector<nResource*> list;
    for (int i = 0; i < 4; i++) {
        nResource* r = rs->NewResource("slowresource", ("r" + std::to_string(i)).c_str(), nResource::Other);
        r->SetFilename(i == 3 ? "bad" : "good");
        r->SetAsyncEnabled(true);
        // True here means that the load was queued. Even the "bad" file returns true, and its
        // failure shows later as neither loaded nor pending.
        EXPECT_TRUE(r->Load());
        list.push_back(r);
    }
    // The loader thread may be at any point by now, so the check accepts a waiting resource or a
    // load already done.
    EXPECT_TRUE(list[3]->IsPending() || SlowResource::loads > 0);
    rs->WaitForLoads();
    EXPECT_EQ(SlowResource::loads, 4);
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(list[size_t(i)]->IsLoaded());
    EXPECT_FALSE(list[3]->IsLoaded());
    EXPECT_FALSE(list[3]->IsPending());
}

TEST_F(ResourceServerTest, ResourceDestroyedWhileQueuedIsNeverLoaded)
{
    SlowResource::loads = 0;
    SlowResource::held = true;
    std::vector<nResource*> list;
    for (int i = 0; i < 6; i++) {
        nResource* r = rs->NewResource("slowresource", ("q" + std::to_string(i)).c_str(), nResource::Other);
        r->SetAsyncEnabled(true);
        r->Load();
        list.push_back(r);
    }
    // the first load holds the loader thread, so the others are still queued
    for (size_t i = 1; i < list.size(); i++)
        list[i]->Release();
    // Must be cleared before the wait below: a load that has begun can't end while it is set, and
    // WaitForLoads would hang.
    SlowResource::held = false;
    list[0]->Release();
    rs->WaitForLoads();
    // One load if the thread had picked up the first resource before its release, none if it had
    // not.
    EXPECT_LE(SlowResource::loads, 1);
    EXPECT_EQ(rs->GetNumResources(nResource::Other), 0);
}

TEST_F(ResourceServerTest, ResourceLoaderByPathFillsTheResource)
{
    RecordingLoader* loader = static_cast<RecordingLoader*>(ks.New("recordingloader", "/sys/testloader"));
    nResource* r = rs->NewResource("nresource", "box_1_2_3", nResource::Mesh);
    r->SetFilename("box_1_2_3");
    r->SetResourceLoader("/sys/testloader");
    EXPECT_TRUE(r->Load());
    EXPECT_EQ(loader->lastName, "box_1_2_3");
    EXPECT_EQ(loader->lastCaller, r);
    nResource* orphan = rs->NewResource("nresource", "sphere_1_8_8", nResource::Mesh);
    // A path with no object behind it shows up at Load, which fails and logs the path.
    orphan->SetResourceLoader("/sys/noloader");
    EXPECT_FALSE(orphan->Load());
    EXPECT_NE(log.text.find("no resource loader at '/sys/noloader'"), std::string::npos);
}

// An unknown name still loads and falls back to lit, unskinned and opaque; only IsKnown and the
// log tell it apart. The upper-case row shows that case doesn't matter.
TEST_F(ResourceServerTest, ShaderNamesPickPrograms)
{
    struct Case { const char* name; bool known, lit, skinned; nShader2::Blend blend; };
    const Case cases[] = {
        {"shaders:default_solid.fx", true, true, false, nShader2::Opaque},
        {"shaders:zrv_default_alpha.fx", true, true, false, nShader2::AlphaBlend},
        {"shaders:zrv_skinned_alpha.fx", true, true, true, nShader2::AlphaBlend},
        {"shaders:zrv_ray_light.fx", true, false, false, nShader2::Additive},
        {"SHADERS:ZRV_SKINNED.FX", true, true, true, nShader2::Opaque},
        {"shaders:nosuch.fx", false, true, false, nShader2::Opaque},
    };
    for (const Case& c : cases) {
        nShader2* s = static_cast<nShader2*>(rs->NewResource("nshader2", c.name, nResource::Shader));
        s->SetFilename(c.name);
        EXPECT_TRUE(s->Load()) << c.name;
        EXPECT_EQ(s->IsKnown(), c.known) << c.name;
        EXPECT_EQ(s->IsLit(), c.lit) << c.name;
        EXPECT_EQ(s->IsSkinned(), c.skinned) << c.name;
        EXPECT_EQ(s->GetBlend(), c.blend) << c.name;
    }
    EXPECT_NE(log.text.find("nShader2: no program for 'shaders:nosuch.fx'\n"), std::string::npos);
    // the warning comes once per name
    nShader2* s = static_cast<nShader2*>(rs->NewResource("nshader2", "again", nResource::Shader));
    s->SetFilename("shaders:nosuch.fx");
    s->Load();
    // First and last match at the same place mean a single warning. The resource name "again"
    // makes a new shader object, so this is a second real load of the same file name.
    EXPECT_EQ(log.text.find("nosuch"), log.text.rfind("nosuch"));
}
