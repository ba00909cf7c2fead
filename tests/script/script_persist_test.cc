#include "script_test_fixture.h"
#include <cmath>

class PersistTest : public ScriptTest
{
protected:
    nPersistServer* Persist() { return static_cast<nPersistServer*>(ks.GetPersistence()); }

    std::string SaveText(nRoot* obj)
    {
        std::string text;
        EXPECT_TRUE(Persist()->SaveToString(obj, text));
        return text;
    }

    // A file with the Lua header of the test class.
    std::string ObjectFile(const std::string& name, const std::string& body)
    {
        return WriteFile(name, "-- $parser:nluaserver$ $class:scripttest$\n" + body);
    }
};

TEST_F(PersistTest, KernelMakesThePersistServerOnFirstUse)
{
    ASSERT_NE(ks.GetPersistence(), nullptr);
    EXPECT_STREQ(ks.Lookup("/sys/servers/persist")->GetClass()->GetName(), "npersistserver");
    ks.Lookup("/sys/servers/persist")->Release();
    ASSERT_NE(ks.GetPersistence(), nullptr) << "a new one after the old one died";
}

TEST_F(PersistTest, WritesRootCommandsThenChildrenNested)
{
    ScriptTestObj* obj = NewTestObj("/obj");
    obj->i = 3;
    obj->f = 0.1f;
    obj->s = "a'b";
    obj->b = true;
    NewTestObj("/obj/kid")->o = ks.Lookup("/obj");
    ks.New("nroot", "/obj/kid/n");
    NewTestObj("/obj/second");
    EXPECT_EQ(SaveText(obj),
              "-- $parser:nluaserver$ $class:scripttest$\n"
              "call('seti', 3)\n"
              "call('setf', 0.100000001)\n"
              "call('sets', 'a\\'b')\n"
              "call('setb', true)\n"
              "new('scripttest', 'kid')\n"
              "sel('kid')\n"
              "    call('seti', 0)\n"
              "    call('setf', 0)\n"
              "    call('sets', '')\n"
              "    call('setb', false)\n"
              "    call('seto', lookup('/obj'))\n"
              "    new('nroot', 'n')\n"
              "    sel('n')\n"
              "    sel('..')\n"
              "sel('..')\n"
              "new('scripttest', 'second')\n"
              "sel('second')\n"
              "    call('seti', 0)\n"
              "    call('setf', 0)\n"
              "    call('sets', '')\n"
              "    call('setb', false)\n"
              "sel('..')\n");
}

TEST_F(PersistTest, SaveLoadSaveGivesTheSameBytes)
{
    const char* strings[] = {
        "plain", "", "single ' and double \" quotes", "back\\slash and trailing\\",
        "line\nbreak\r\nand tab\t", "]]", "[=[ long ]=] ]==]", "\\'", "\x01" "23 digits after an escape",
        "\x1f\x7f", "utf-8 \xc3\xa4\xc3\xb6", "--[[ not a comment", "')  os.exit(1)  --",
    };
    const float floats[] = {0.0f, -0.0f, 1.0f, 0.1f, -2.5e-30f, 3.40282347e38f, 1.17549435e-38f,
                            16777217.0f, INFINITY, -INFINITY, NAN};
    const int ints[] = {0, -1, 2147483647, -2147483647 - 1};
    int n = 0;
    for (const char* s : strings) {
        ScriptTestObj* obj = NewTestObj("/src");
        obj->s = s;
        obj->f = floats[size_t(n) % std::size(floats)];
        obj->i = ints[size_t(n) % std::size(ints)];
        obj->b = n % 2;
        NewTestObj("/src/child")->s = s;
        std::string file = Path("round" + std::to_string(n++) + ".n2");
        ASSERT_TRUE(obj->SaveAs(file.c_str())) << s;
        std::string first = ReadFile(file);

        auto* loaded = static_cast<ScriptTestObj*>(ks.LoadAs(file.c_str(), "/loaded"));
        ASSERT_NE(loaded, nullptr) << s << "\n" << first << log.text_;
        EXPECT_STREQ(loaded->s.Get(), s);
        EXPECT_EQ(loaded->i, obj->i);
        EXPECT_EQ(loaded->b, obj->b);
        if (std::isnan(obj->f))
            EXPECT_TRUE(std::isnan(loaded->f));
        else
            EXPECT_EQ(loaded->f, obj->f);
        auto* child = static_cast<ScriptTestObj*>(ks.Lookup("/loaded/child"));
        ASSERT_NE(child, nullptr);
        EXPECT_STREQ(child->s.Get(), s);
        EXPECT_EQ(SaveText(loaded), first) << s;
        EXPECT_EQ(ks.GetCwd(), ks.GetRoot());
        loaded->Release();
        obj->Release();
    }
}

TEST_F(PersistTest, LoadsRelativeToTheCurrentObjectAndRestoresIt)
{
    NewTestObj("/src")->i = 5;
    ASSERT_TRUE(ks.Lookup("/src")->SaveAs(Path("obj.n2").c_str()));
    nRoot* here = ks.New("nroot", "/here");
    nCwdGuard guard(here);
    nRoot* loaded = ks.LoadAs(Path("obj.n2").c_str(), "deeper/rel");
    ASSERT_NE(loaded, nullptr) << log.text_;
    EXPECT_EQ(loaded, ks.Lookup("/here/deeper/rel"));
    EXPECT_EQ(static_cast<ScriptTestObj*>(loaded)->i, 5);
    EXPECT_EQ(ks.GetCwd(), here);
}

TEST_F(PersistTest, ObjectArgumentsResolveOnLoad)
{
    NewTestObj("/target");
    ObjectFile("o.n2", "call('seto', lookup('/target'))\nnew('scripttest', 'kid')\nsel('kid')\ncall('seto', nil)\nsel('..')\n");
    auto* loaded = static_cast<ScriptTestObj*>(ks.LoadAs(Path("o.n2").c_str(), "/loaded"));
    ASSERT_NE(loaded, nullptr) << log.text_;
    EXPECT_EQ(loaded->o.get_unsafe(), ks.Lookup("/target"));
}

TEST_F(PersistTest, DataFilesReachNothingButTheVocabulary)
{
    const char* bodies[] = {
        "io.open('/tmp/zrv_escape', 'w')", "os.execute('true')", "require('os')",
        "dofile('/dev/null')", "loadstring('return 1')()", "load(function() end)",
        "setfenv(1, {})", "getfenv(0)", "print('x')", "_G.x = 1", "string.dump(print)",
        "rawset(_G, 'x', 1)", "debug.getinfo(1)", "setmetatable({}, {})", "pcall(puts, 'x')",
    };
    for (const char* body : bodies) {
        std::string file = ObjectFile("evil.n2", std::string("new('scripttest', '/before')\n") + body +
                                                     "\nnew('scripttest', '/after')\n");
        log.text_.clear();
        EXPECT_EQ(ks.LoadAs(file.c_str(), "/evil"), nullptr) << body;
        EXPECT_EQ(ks.Lookup("/evil"), nullptr) << body;
        EXPECT_EQ(ks.Lookup("/before"), nullptr) << body;
        EXPECT_EQ(ks.Lookup("/after"), nullptr) << body;
        EXPECT_NE(log.text_.find("nPersistServer: can't load '" + file + "': " + file + ":3:"), std::string::npos)
            << body << ": " << log.text_;
    }
    // globals a file sets stay in its own environment
    ASSERT_NE(ks.LoadAs(ObjectFile("quiet.n2", "secret = 42\n").c_str(), "/quiet"), nullptr) << log.text_;
    ASSERT_TRUE(Run("return tostring(secret)"));
    EXPECT_STREQ(result.Get(), "nil");
}

TEST_F(PersistTest, FailedLoadNamesFileAndLineAndLeavesNothing)
{
    nRoot* here = ks.New("nroot", "/here");
    NewTestObj("/here/existing");
    nCwdGuard guard(here);
    struct Case { const char* body; const char* reason; };
    const Case cases[] = {
        {"call('seti', 1)\nnew('scripttest', 'kid')\nsel('kid')\ncall('seti', 'x')\n",
         ":5: scripttest: seti expects (i), argument 1 is a string"},
        {"call('seti', 1)\n\ncall('seti', \n", ":5: unexpected symbol near '<eof>'"},
        {"new('scripttest', '/elsewhere/made')\nsel('/elsewhere/made')\ncall('nosuch')\n",
         ":4: scripttest: no command 'nosuch'"},
        {"sel('..')\ncall('x')\n", ":3: nroot: no command 'x'"},
    };
    for (const Case& c : cases) {
        std::string file = ObjectFile("bad.n2", c.body);
        log.text_.clear();
        EXPECT_EQ(ks.LoadAs(file.c_str(), "bad"), nullptr) << c.body;
        EXPECT_NE(log.text_.find("nPersistServer: can't load '" + file + "': " + file + c.reason + "\n"),
                  std::string::npos) << log.text_;
        EXPECT_EQ(ks.Lookup("/here/bad"), nullptr);
        EXPECT_EQ(ks.Lookup("/elsewhere/made"), nullptr);
        EXPECT_EQ(ks.GetCwd(), here);
    }
}

TEST_F(PersistTest, TrappedFatalErrorsEndLoadsAndSavesCleanly)
{
    std::string file = ObjectFile("fatal.n2", "new('scripttest', 'kid')\nsel('kid')\ncall('explode')\n");
    {
        nErrorTrap trap;
        EXPECT_EQ(ks.LoadAs(file.c_str(), "/fatal"), nullptr);
    }
    EXPECT_NE(log.text_.find(file + ":4: explode failed: scripttest: exploded"), std::string::npos) << log.text_;
    EXPECT_EQ(ks.Lookup("/fatal"), nullptr);

    // a save command that dies leaves the writer as it was
    ScriptTestObj* obj = NewTestObj("/obj");
    NewTestObj("/obj/broken")->dieInSave = true;
    {
        nErrorTrap trap;
        EXPECT_THROW(obj->SaveAs(Path("obj.n2").c_str()), nFatalError);
    }
    nCmd* cmd = Persist()->GetCmd(obj, MAKE_FOURCC('S', 'E', 'T', 'I'));
    cmd->In()->SetI(1);
    EXPECT_FALSE(Persist()->PutCmd(cmd)) << "no longer writing";
    ks.Lookup("/obj/broken")->Release();
    EXPECT_EQ(SaveText(obj).rfind("-- $parser:nluaserver$ $class:scripttest$\ncall('seti', 0)\n", 0), 0u);
}

TEST_F(PersistTest, UnreadableFilesAreRefused)
{
    struct Case { const char* name; const char* text; const char* reason; };
    const Case cases[] = {
        {"missing.n2", nullptr, "can't read the file"},
        {"noheader.n2", "call('seti', 1)\n", "no header line naming the parser and the class"},
        {"class.n2", "-- $parser:nluaserver$ $class:nosuchclass$\n", "unknown class 'nosuchclass'"},
        {"parser.n2", "-- $parser:npythonserver$ $class:scripttest$\n", "unknown parser 'npythonserver'"},
    };
    for (const Case& c : cases) {
        std::string file = c.text ? WriteFile(c.name, c.text) : Path(c.name);
        log.text_.clear();
        EXPECT_EQ(ks.LoadAs(file.c_str(), "/x"), nullptr);
        EXPECT_NE(log.text_.find("nPersistServer: can't load '" + file + "': " + c.reason + "\n"), std::string::npos)
            << log.text_;
        EXPECT_EQ(ks.Lookup("/x"), nullptr);
    }
}

TEST_F(PersistTest, LoadsWhileLuaIsRunning)
{
    NewTestObj("/src/kid")->i = 9;
    ASSERT_TRUE(ks.Lookup("/src")->SaveAs(Path("level.n2").c_str()));
    ASSERT_TRUE(Run("local h = new('scripttest', '/t')\n"
                    "local level = h:load('" + Path("level.n2") + "', '/level')\n"
                    "assert(level == lookup('/level') and psel() == lookup('/'))\n"
                    "return lookup('/level/kid'):geti()")) << result.Get();
    EXPECT_STREQ(result.Get(), "9");
}

TEST_F(PersistTest, FailedSaveKeepsTheOldFile)
{
    ScriptTestObj* obj = NewTestObj("/obj");
    std::string file = Path("sub/deeper/obj.n2");
    ASSERT_TRUE(obj->SaveAs(file.c_str())) << "missing folders are made";
    std::string good = ReadFile(file);

    obj->i = 77;
    NewTestObj("/obj/kid")->failSave = true;
    log.text_.clear();
    EXPECT_FALSE(obj->SaveAs(file.c_str()));
    EXPECT_EQ(ReadFile(file), good);
    EXPECT_NE(log.text_.find("nPersistServer: the save commands of '/obj/kid' failed\n"), std::string::npos);

    ks.Lookup("/obj/kid")->Release();
    WriteFile("plainfile", "x");
    std::string blocked = Path("plainfile/obj.n2");
    EXPECT_FALSE(obj->SaveAs(blocked.c_str()));
    EXPECT_NE(log.text_.find("nPersistServer: can't write '" + blocked + "'\n"), std::string::npos) << log.text_;
}

TEST_F(PersistTest, PutCmdOutsideASaveWritesNothing)
{
    ScriptTestObj* obj = NewTestObj("/obj");
    nCmd* cmd = Persist()->GetCmd(obj, MAKE_FOURCC('S', 'E', 'T', 'I'));
    cmd->In()->SetI(1);
    EXPECT_FALSE(Persist()->PutCmd(cmd));
}

TEST_F(PersistTest, UnknownSaveCommandIsFatal)
{
    ScriptTestObj* obj = NewTestObj("/obj");
    nPersistServer* ps = Persist();
    EXPECT_EXIT((ks.SetLogHandler(nullptr), ps->GetCmd(obj, MAKE_FOURCC('N', 'O', 'P', 'E'))), ::testing::ExitedWithCode(1),
                "class 'scripttest' has no command 'NOPE'");
}
