/*
 * These tests save parameter blocks, prototypes and creators to object files, load them again and
 * compare both the text and the values. The fixture makes a temporary folder and points the two
 * assigns at it, so paths such as "prototypes:guard.n2" end up there. Most checks go through
 * roundTrip, which expects a second save to give the same text as the first. Where a test must
 * read from disk, it first releases the object in memory, since the loaders hand out an object
 * that already exists under the name.
 */
#include "classes_test_support.h"
#include "ZRV_Resources.h"
#include "file/nfileserver2.h"
#include <fstream>
#include <sstream>
#include <unistd.h>

typedef ZRV_DT_Parameter P;
typedef ZRV_PRM_Parameters B;

// Object files in a fresh folder that is also the "prototypes:" and "levels:" assign.
class PersistenceTest : public ClassesTest
{
protected:
    void SetUp() override
    {
        ClassesTest::SetUp();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zrvclassesXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        nFileServer2::Instance()->SetAssign("prototypes", (dir + "/").c_str());
        nFileServer2::Instance()->SetAssign("levels", (dir + "/").c_str());
        ZRV_Resources::createRoots();
    }
    void TearDown() override
    {
        // The quotes keep the folder name as one argument to the shell.
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    std::string path(const char* name) const { return dir + "/" + name; }
    // A file that cannot be opened reads as an empty string, so two absent files would compare
    // equal. The SaveAs checks in roundTrip are what show that there is something to compare.
    static std::string read(const std::string& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Saves, loads as a new object, saves again; both files must match.
    nRoot* roundTrip(nRoot* object, const char* name, std::string* text = nullptr)
    {
        const std::string first = path((std::string(name) + "1.n2").c_str());
        const std::string second = path((std::string(name) + "2.n2").c_str());
        EXPECT_TRUE(object->SaveAs(first.c_str()));
        // The copy is loaded under /loaded/, so it does not meet the object it was saved from,
        // which is still alive.
        nRoot* loaded = ks.LoadAs(first.c_str(), (std::string("/loaded/") + name).c_str());
        EXPECT_NE(loaded, nullptr);
        // EXPECT_NE reports a failure but carries on, so null needs its own exit. The ASSERT
        // macros cannot be used here because they return without a value.
        if (!loaded)
            return nullptr;
        EXPECT_TRUE(loaded->SaveAs(second.c_str()));
        EXPECT_EQ(read(first), read(second));
        if (text)
            *text = read(first);
        return loaded;
    }
    std::string dir;
};

TEST_F(PersistenceTest, BlocksWriteTheirOwnValuesInKeyOrder)
{
    B* proto = block("zrvprmactor", "/p/actor");
    // Set on the original alone. It must not turn up in the file of the block that falls back to
    // it.
    proto->setParam(B::P_LIFETIME, P(99.0f));
    B* b = block("zrvprmactor", "/c/actor");
    b->setOriginal(proto);
    // Both kinds of quote and a line break have to be escaped in the script text and come back
    // unchanged.
    b->setParam(B::P_STATE, P("it's \"quoted\"\n"));
    b->setParam(B::P_VOLUME, P(8));
    b->setParam(B::P_TYPE, P("hero"));
    b->setParam(B::P_ACT, P(true));
    // 0.1 and 1e-7 need enough digits in the file: the check after loading compares exactly,
    // without a tolerance.
    b->setParam(B::P_POSITION, P(vector3(0.1f, -2.0f, 1e-7f)));
    b->setParam(B::P_AMBIENT, P(vector4(1.0f, 0.5f, 0.25f, 0.125f)));
    // A whole number stored as a float must not return as an integer, which is why its type is
    // checked after loading.
    b->setParam(B::P_MASS, P(1.0f));
    b->beginList(B::P_HOLDER);
    b->beginSet();
    b->addParam(P("lu"));
    b->addParam(P(3));
    b->endSet();
    b->addParam(P(1.5f));
    b->endList();

    std::string text;
    B* loaded = static_cast<B*>(roundTrip(b, "block", &text));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(text.find("lifetime"), std::string::npos);
    // The values were set in another order, with state and volume first. The text must follow the
    // key numbers instead, so type (0) comes before holder (26).
    const size_t type = text.find("'type'"), mass = text.find("'mass'"), holder = text.find("'holder'");
    const size_t volume = text.find("'volume'");
    EXPECT_LT(type, mass);
    EXPECT_LT(mass, holder);
    EXPECT_LT(holder, volume);
    // The nesting survives only if the set is closed before the 1.5 is written, and the list after
    // it.
    EXPECT_LT(text.find("beginset"), text.find("endset"));
    EXPECT_LT(text.find("endset"), text.find("addparamfloat"));
    EXPECT_LT(text.find("addparamfloat"), text.find("endlist"));

    EXPECT_STREQ(loaded->getParam(B::P_STATE).getString().Get(), "it's \"quoted\"\n");
    EXPECT_EQ(loaded->getParam(B::P_VOLUME).getInt(), 8);
    EXPECT_EQ(loaded->getParam(B::P_MASS).getType(), P::T_FLOAT);
    EXPECT_TRUE(loaded->getParam(B::P_ACT).getBool());
    EXPECT_EQ(loaded->getParam(B::P_POSITION).getVector3(), vector3(0.1f, -2.0f, 1e-7f));
    EXPECT_EQ(loaded->getParam(B::P_AMBIENT).getVector4(), vector4(1.0f, 0.5f, 0.25f, 0.125f));
    const P::List& list = loaded->getParam(B::P_HOLDER).getList();
    ASSERT_EQ(list.Size(), 2);
    EXPECT_STREQ(list[0].getList()[0].getString().Get(), "lu");
    EXPECT_EQ(list[0].getList()[1].getInt(), 3);
    EXPECT_EQ(list[1].getFloat(), 1.5f);
}

TEST_F(PersistenceTest, ARemovedBlockWritesOnlyItsMark)
{
    B* b = block("zrvprmsound", "/c/sound");
    b->setParam(B::P_VOLUME, P(0.5f));
    b->setRemoved(true);
    std::string text;
    B* loaded = static_cast<B*>(roundTrip(b, "removed", &text));
    ASSERT_NE(loaded, nullptr);
    // The mark alone is written. The volume set above is left out, so it cannot be recovered from
    // the file.
    EXPECT_NE(text.find("call('setremoved', true)"), std::string::npos);
    EXPECT_EQ(text.find("volume"), std::string::npos);
    EXPECT_TRUE(loaded->isRemoved());
}

TEST_F(PersistenceTest, PrototypesSaveUnderTheirOwnNameAndLoadShared)
{
    // The double underscore stands for a folder: props__crate is saved as props/crate.n2.
    ZRV_PRM_Prototype* p = make<ZRV_PRM_Prototype>("zrvprmprototype", "/resources/prototypes/props__crate");
    block("zrvprmvisual", "/resources/prototypes/props__crate/visual")->setParam(B::P_TYPE, P("visible"));
    B* sound = block("zrvprmsound", "/resources/prototypes/props__crate/sound");
    block("zrvprmsound", "/resources/prototypes/props__crate/sound/hit")->setParam(B::P_SOUND, P("sounds:hit.wav"));
    sound->setParam(B::P_LOOP, P(false));
    ASSERT_TRUE(p->saveAsKnownObject());
    const std::string file = path("props/crate.n2");
    const std::string text = read(file);
    // rfind with position 0 can match only at the very start, so this checks that the file begins
    // with the header.
    EXPECT_EQ(text.rfind("-- $parser:nluaserver$ $class:zrvprmprototype$", 0), 0u) << text;
    // Without this release loadPrototype would find the object in memory and the file would not be
    // read.
    p->Release();
    ASSERT_EQ(ks.Lookup("/resources/prototypes/props__crate"), nullptr);

    ZRV_PRM_Prototype* loaded = ZRV_Resources::loadPrototype((dir + "/props/crate.n2").c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetFullName().Get(), "/resources/prototypes/props__crate");
    // The assign with a backslash and the full host path lead to the same object name, so the
    // second load returns the first object and raises its count to 2.
    EXPECT_EQ(ZRV_Resources::loadPrototype("prototypes:props\\crate.n2"), loaded);
    EXPECT_EQ(loaded->GetRefCount(), 2);
    ASSERT_TRUE(loaded->init());
    EXPECT_STREQ(loaded->getSoundParams()->GetHead()->GetName(), "hit");
    ASSERT_TRUE(loaded->saveAsKnownObject());
    EXPECT_EQ(read(file), text);
    loaded->Release();
}

TEST_F(PersistenceTest, CreatorsRoundTripAndFallBackToTheLoadedPrototype)
{
    ZRV_PRM_Prototype* p = make<ZRV_PRM_Prototype>("zrvprmprototype", "/resources/prototypes/guard");
    B* body = block("zrvprmbody", "/resources/prototypes/guard/body");
    body->setParam(B::P_MASS, P(80.0f));
    body->setParam(B::P_FRICTION, P(0.4f));
    block("zrvprmscript", "/resources/prototypes/guard/script");
    ASSERT_TRUE(p->saveAsKnownObject());
    // From here the prototype exists only as a file, and the creator has to load it through its
    // prototype path.
    p->Release();

    nRoot* creators = ks.NewNoFail("nroot", "/level/creators");
    ZRV_PRM_Creator* c = make<ZRV_PRM_Creator>("zrvprmcreator", "/level/creators/guard2");
    c->setParam(B::P_PROTOTYPE, P("prototypes:guard.n2"));
    c->setParam(B::P_POSITION, P(vector3(8, 0, 2)));
    // Mass is set on both sides and friction on the prototype alone. After loading, the creator
    // must give its own 60 and not 80, and take the 0.4 from the prototype.
    block("zrvprmbody", "/level/creators/guard2/body")->setParam(B::P_MASS, P(60.0f));
    // The prototype does have a script block; the mark takes it away for this one creator.
    block("zrvprmscript", "/level/creators/guard2/script")->setRemoved(true);

    // Saving the plain root writes the creators below it too, and so covers a whole group in one
    // file.
    nRoot* loaded = roundTrip(creators, "creators");
    ASSERT_NE(loaded, nullptr);
    ZRV_PRM_Creator* back = static_cast<ZRV_PRM_Creator*>(loaded->Find("guard2"));
    ASSERT_NE(back, nullptr);
    // init comes before load; the body values and the prototype are read once both have succeeded.
    ASSERT_TRUE(back->init());
    ASSERT_TRUE(back->load());
    EXPECT_EQ(back->getPosition(), vector3(8, 0, 2));
    EXPECT_EQ(back->getBodyParams()->getParam(B::P_MASS).getFloat(), 60.0f);
    EXPECT_EQ(back->getBodyParams()->getParam(B::P_FRICTION).getFloat(), 0.4f);
    EXPECT_TRUE(back->getScriptParams()->isRemoved());
    EXPECT_STREQ(back->getPrototype()->GetFullName().Get(), "/resources/prototypes/guard");
}

TEST_F(PersistenceTest, AFileOfAnotherClassIsNotTakenForAPrototype)
{
    ZRV_PRM_Creator* c = make<ZRV_PRM_Creator>("zrvprmcreator", "/c/crate");
    ASSERT_TRUE(c->SaveAs(path("notaprototype.n2").c_str()));
    EXPECT_EQ(ZRV_Resources::loadPrototype("prototypes:notaprototype.n2"), nullptr);
    // The refused object must not stay behind under the name, or a later lookup would find an
    // object of the wrong class.
    EXPECT_EQ(ks.Lookup("/resources/prototypes/notaprototype"), nullptr);
    EXPECT_EQ(ZRV_Resources::loadPrototype("prototypes:missing.n2"), nullptr);
    // The file is there, so the null above came from its class and not from a missing file.
    EXPECT_TRUE(ZRV_Resources::fileExists(path("notaprototype.n2").c_str(), false));
}
