/*
 * These tests check how file paths become object names and back, and how the loaders use those
 * names to share objects that already exist. A loader returns an object only if its class fits,
 * and each successful load adds one reference for the caller to release.
 */
#include "classes_test_support.h"
#include "ZRV_Resources.h"

class ResourcesTest : public ClassesTest
{
};

TEST_F(ResourcesTest, ObjectNamesFromFilePathsAndBack)
{
    // Either slash becomes "__", a dot inside the name becomes "___", and the ending .n2 is
    // dropped and put back later. Backslashes therefore return as forward slashes. A path under a
    // different assign keeps that assign in its name.
    const struct { const char* assign; const char* path; const char* name; const char* back; } cases[] = {
        {"prototypes:", "prototypes:guns/uzi.n2", "guns__uzi", "prototypes:guns/uzi.n2"},
        {"prototypes:", "prototypes:guns\\uzi.n2", "guns__uzi", "prototypes:guns/uzi.n2"},
        {"prototypes:", "prototypes:crate.big.n2", "crate___big", "prototypes:crate.big.n2"},
        {"levels:", "levels:yard", "yard", "levels:yard.n2"},
        {"levels:", "levels:yard.", "yard___", "levels:yard..n2"},
        {"levels:", "savegames:save_1.n2", "savegames:save_1", "savegames:save_1.n2"},
    };
    for (const auto& c : cases) {
        ZRV_DT_String name, back;
        ZRV_Resources::makeNameFromFPath(c.assign, ZRV_DT_String(c.path), name);
        EXPECT_STREQ(name.Get(), c.name) << c.path;
        ZRV_Resources::makeFPathFromName(c.assign, name, back);
        EXPECT_STREQ(back.Get(), c.back) << c.path;
    }
}

TEST_F(ResourcesTest, LoadersShareWhatTheyFoundAndCheckTheClass)
{
    ZRV_Resources::createRoots();
    nRoot* proto = ks.New("zrvprmprototype", "/resources/prototypes/crate");
    EXPECT_EQ(ZRV_Resources::loadPrototype("prototypes:crate.n2"), proto);
    EXPECT_EQ(ZRV_Resources::loadPrototype("prototypes:crate.n2"), proto);
    // One reference from creation and one from each of the two loads.
    EXPECT_EQ(proto->GetRefCount(), 3);
    proto->Release();
    proto->Release();
    EXPECT_EQ(ks.Lookup("/resources/prototypes/crate"), proto);

    // a level path naming something else
    nRoot* stray = ks.New("zrvprmprototype", "/levels/yard");
    stray->AddRef();
    EXPECT_EQ(ZRV_Resources::loadLevel("levels:yard.n2"), nullptr);
    // The refused loader must give back any reference it took, so the count is still 2.
    EXPECT_EQ(stray->GetRefCount(), 2);
    stray->Release();
    EXPECT_EQ(ZRV_Resources::loadModel("models:nothing.n2"), nullptr);
    EXPECT_FALSE(ZRV_Resources::fileExists("models:nothing.n2", false));
}
