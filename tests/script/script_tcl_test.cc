#include "script_test_fixture.h"
#include "script/ntclserver.h"

class TclTest : public ScriptTest
{
protected:
    std::string TclFile(const std::string& name, const std::string& body)
    {
        return WriteFile(name, "# $parser:ntclserver$ $class:scripttest$\n" + body);
    }
};

TEST_F(TclTest, ObjectFileLoadsWithTheSameVocabulary)
{
    NewTestObj("/target");
    std::string file = TclFile("obj.n2",
                               "call seti 5\n"
                               "call sets {hello \"world\"}\n"
                               "call seto /target\n"
                               "new scripttest kid\n"
                               "sel kid\n"
                               "call setf 2.5\n"
                               "call setb true\n"
                               "if {[lindex [call divmod 7 2] 1] == 1} { call seti [call add 1 2] }\n"
                               "sel ..\n"
                               "puts [exists /target/none]\n");
    auto* obj = static_cast<ScriptTestObj*>(ks.LoadAs(file.c_str(), "/loaded"));
    ASSERT_NE(obj, nullptr) << log.text_;
    EXPECT_EQ(obj->i, 5);
    EXPECT_STREQ(obj->s.Get(), "hello \"world\"");
    EXPECT_EQ(obj->o.get_unsafe(), ks.Lookup("/target"));
    auto* kid = static_cast<ScriptTestObj*>(ks.Lookup("/loaded/kid"));
    ASSERT_NE(kid, nullptr);
    EXPECT_FLOAT_EQ(kid->f, 2.5f);
    EXPECT_TRUE(kid->b);
    EXPECT_EQ(kid->i, 3);
    EXPECT_NE(log.text_.find("0\n"), std::string::npos);
    EXPECT_STREQ(ks.Lookup("/sys/servers/tcl")->GetClass()->GetName(), "ntclserver");
    EXPECT_EQ(ks.GetCwd(), ks.GetRoot());
}

TEST_F(TclTest, SafeInterpreterAndErrorsWithLines)
{
    struct Case { const char* body; const char* reason; };
    const Case cases[] = {
        {"new scripttest kid\nopen /etc/passwd\n", ":3: invalid command name \"open\""},
        {"exec true\n", ":2: invalid command name \"exec\""},
        {"source /dev/null\n", ":2: invalid command name \"source\""},
        {"\ncall seti abc\n", ":3: scripttest: seti expects (i), argument 1 'abc' is not an int"},
        {"call add 1\n", ":2: scripttest: add expects (ii), got 1 argument"},
        {"call nosuch\n", ":2: scripttest: no command 'nosuch'"},
        {"sel /missing\n", ":2: sel: no object '/missing'"},
        {"call explode\n", ":2: explode failed: scripttest: exploded"},
    };
    nErrorTrap trap;
    for (const Case& c : cases) {
        std::string file = TclFile("bad.n2", c.body);
        log.text_.clear();
        EXPECT_EQ(ks.LoadAs(file.c_str(), "/bad"), nullptr) << c.body;
        EXPECT_NE(log.text_.find("nPersistServer: can't load '" + file + "': " + file + c.reason), std::string::npos)
            << log.text_;
        EXPECT_EQ(ks.Lookup("/bad"), nullptr);
    }
}

TEST_F(TclTest, ServerRunsTclInTheFullInterpreter)
{
    auto* tcl = static_cast<nTclServer*>(ks.New("ntclserver", "/sys/servers/tcl"));
    EXPECT_TRUE(tcl->Run("new scripttest /t; sel /t; call seti 4; call add 1 2", result));
    EXPECT_STREQ(result.Get(), "7");
    EXPECT_TRUE(tcl->Run("proc greet {} { puts -nonewline hi }", result));
    EXPECT_TRUE(tcl->RunFunction("greet", result));
    EXPECT_NE(log.text_.find("hi"), std::string::npos);
    EXPECT_FALSE(tcl->RunFunction("nosuchproc", result));
    EXPECT_NE(log.text_.find("nTclServer: no function 'nosuchproc'\n"), std::string::npos);
    WriteFile("s.tcl", "set x 1\nerror boom\n");
    EXPECT_FALSE(tcl->RunScript(Path("s.tcl").c_str(), result));
    EXPECT_EQ(result.Std(), Path("s.tcl") + ":2: boom");
}
