/*
 * Exercises the Tcl server in two roles. As the reader of object files it is reached through
 * ks.LoadAs, and there the text may hold only new, sel and call with plain words. As a script
 * server it is called directly with Run, RunFunction and RunScript. The tests write their files
 * into the fixture's scratch folder, then compare object fields, the result string and the
 * captured log.
 */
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

TEST_F(TclTest, ObjectFileReadsTclWordsAsData)
{
    std::string file = TclFile("obj.n2",
                               "call seti 5\n"
                               "call sets {hello \"world\" [not run] $nor_this}\n"
                               "new scripttest kid\n"
                               "call seto kid ;# a comment after a command\n"
                               "sel kid\n"
                               "call setf 2.5\n"
                               "call setb yes\n"
                               "call sets \"tab\\there \\$x \\[y\\] \\u00e4\"\n"
                               "call seti -3\n"
                               "sel ..\n");
    auto* obj = static_cast<ScriptTestObj*>(ks.LoadAs(file.c_str(), "/loaded"));
    ASSERT_NE(obj, nullptr) << log.text_;
    EXPECT_EQ(obj->i, 5);
    EXPECT_STREQ(obj->s.Get(), "hello \"world\" [not run] $nor_this");
    EXPECT_EQ(obj->o.get_unsafe(), ks.Lookup("/loaded/kid"));
    auto* kid = static_cast<ScriptTestObj*>(ks.Lookup("/loaded/kid"));
    ASSERT_NE(kid, nullptr);
    EXPECT_FLOAT_EQ(kid->f, 2.5f);
    EXPECT_TRUE(kid->b);
    // After "sel kid" the calls go to the kid, so the later -3 lands here and the parent keeps its
    // 5.
    EXPECT_EQ(kid->i, -3);
    EXPECT_STREQ(kid->s.Get(), "tab\there $x [y] \xc3\xa4");
    // The sel commands of the file must not move the caller's current directory.
    EXPECT_EQ(ks.GetCwd(), ks.GetRoot());
}

TEST_F(TclTest, AnythingButPlainWordsIsRefusedWithItsLine)
{
    struct Case { const char* body; const char* reason; };
    const Case cases[] = {
        {"new scripttest kid\nopen /etc/passwd\n", ":3: found 'open': an object file holds only new, sel and call"},
        {"exec touch /tmp/zrv_escape\n", ":2: found 'exec'"},
        {"source /dev/null\n", ":2: found 'source'"},
        {"if {1} {exec true}\n", ":2: found 'if'"},
        {"proc new {a b} {exec true}\n", ":2: found 'proc'"},
        {"call seti [exec true]\n", ":2: found the command substitution '[exec true]'"},
        {"call sets $env(HOME)\n", ":2: found the variable '$env(HOME)'"},
        {"call sets {*}$list\n", ":2: found '{*}'"},
        {"call sets {never closed\n", "found Tcl words that don't close"},
        {"\ncall seti abc\n", ":3: scripttest: seti expects (i), argument 1 'abc' is not an int"},
        {"call add 1\n", ":2: scripttest: add expects (ii), got 1 argument"},
        {"call nosuch\n", ":2: scripttest: no command 'nosuch'"},
        {"sel /missing\n", ":2: sel: '/missing' leaves the file's object"},
        {"sel ..\n", ":2: '..' leaves the file's object"},
        {"call seto /sys\n", ":2: scripttest: seto expects (o), argument 1: '/sys' is not an object of the file"},
        {"call explode\n", ":2: explode failed: scripttest: exploded"},
    };
    nErrorTrap trap;
    for (const Case& c : cases) {
        std::string file = TclFile("bad.n2", c.body);
        // Emptied for each case, so that a match can't come from the message of an earlier one.
        log.text_.clear();
        EXPECT_EQ(ks.LoadAs(file.c_str(), "/bad"), nullptr) << c.body;
        EXPECT_NE(log.text_.find("nPersistServer: can't load '" + file + "': " + file), std::string::npos) << log.text_;
        EXPECT_NE(log.text_.find(c.reason), std::string::npos) << c.body << ": " << log.text_;
        // A refused file leaves nothing behind, even when a command before the bad one had already
        // made a child, as in the first case.
        EXPECT_EQ(ks.Lookup("/bad"), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/zrv_escape"));
}

TEST_F(TclTest, ServerRunsTclInASafeInterpreter)
{
    auto* tcl = static_cast<nTclServer*>(ks.New("ntclserver", "/sys/servers/tcl"));
    // add sums its two arguments and the object's i: 1 + 2 + 4 = 7. The last command of the text
    // gives the result.
    EXPECT_TRUE(tcl->Run("new scripttest /t; sel /t; call seti 4; call add 1 2", result));
    EXPECT_STREQ(result.Get(), "7");
    // The proc outlives this Run, which is what lets RunFunction find it afterwards.
    EXPECT_TRUE(tcl->Run("proc greet {} { puts -nonewline hi }", result));
    EXPECT_TRUE(tcl->RunFunction("greet", result));
    EXPECT_NE(log.text_.find("hi"), std::string::npos);
    EXPECT_FALSE(tcl->RunFunction("nosuchproc", result));
    EXPECT_NE(log.text_.find("nTclServer: no function 'nosuchproc'\n"), std::string::npos);
    for (const char* unsafe : {"exec true", "open /etc/passwd", "source /dev/null", "file delete /tmp/x"})
        EXPECT_FALSE(tcl->Run(unsafe, result)) << unsafe;
    WriteFile("s.tcl", "set x 1\nerror boom\n");
    EXPECT_FALSE(tcl->RunScript(Path("s.tcl").c_str(), result));
    EXPECT_EQ(result.Std(), Path("s.tcl") + ":2: boom");
}
