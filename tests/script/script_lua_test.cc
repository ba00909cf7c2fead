/*
 * Runs Lua chunks through the script server and checks the outcome from both sides: Lua asserts
 * look at the object tree from within the script, then C++ lines look at the same objects through
 * ks. A failing chunk makes Run answer false, puts the error text in result and logs it with the
 * server's prefix, so tests compare these against each other. Objects and Lua globals made by one
 * run stay for the later runs of the same test. Where a fresh message matters, log.text_ is
 * cleared before the step that should write it.
 */
#include "script_test_fixture.h"

typedef ScriptTest LuaBindingTest;

TEST_F(LuaBindingTest, VocabularyWalksTheTree)
{
    // The current object decides where relative names land. After sel('/a/b'), new('scripttest',
    // 'c') makes /a/b/c; sel(c) then makes c the target of call('seti', 7), and sel('..') goes
    // back to /a/b so that delete('c') finds its name again.
    ASSERT_TRUE(Run(R"lua(
        local h = new('scripttest', 'a/b/obj')
        assert(exists('/a/b/obj') and not exists('/a/b/none'))
        assert(lookup('/a/b/obj') == h and lookup('/nothing') == nil)
        assert(sel('/a/b') == lookup('/a/b'))
        local c = new('scripttest', 'c')
        assert(c == lookup('/a/b/c') and psel() == lookup('/a/b'))
        assert(sel(c) == c and psel() == c)
        call('seti', 7)
        assert(c:geti() == 7)
        sel('..')
        delete('c')
        assert(not exists('/a/b/c'))
        delete(h)
        assert(not exists('/a/b/obj'))
        puts('exactly this')
    )lua")) << result.Get();
    // The path 'a/b/obj' needs parents that did not exist; /a was made on the way as a plain
    // nroot.
    EXPECT_STREQ(ks.Lookup("/a")->GetClass()->GetName(), "nroot");
    // What sel chose outlives the run, so C++ sees /a/b as the current object too.
    EXPECT_EQ(ks.GetCwd(), ks.Lookup("/a/b"));
    EXPECT_NE(log.text_.find("exactly this"), std::string::npos);
    // puts adds no newline of its own: the text is in the log, but not followed by a line end.
    EXPECT_EQ(log.text_.find("exactly this\n"), std::string::npos);
}

TEST_F(LuaBindingTest, CommandsConvertEveryType)
{
    // Truncation takes -3.9 to -3, where rounding down would give -4. select('#', ...) tells one
    // nil result from no result at all, which a comparison with nil can't. The seti(1) inside it
    // also leaves i at 1, which add includes in its sum: 1 + 2 + 3 = 6.
    ASSERT_TRUE(Run(R"lua(
        local h = new('scripttest', '/t')
        h:seti(-3.9)
        assert(h:geti() == -3, 'ints truncate toward zero')
        h:setf(0.5)
        assert(h:getf() == 0.5)
        h:sets('text')
        assert(h:gets() == 'text')
        h:setb(true)
        assert(h:getb() == true)
        h:seto(h)
        assert(h:geto() == h)
        local i, f, s, b, o = h:getall()
        assert(i == -3 and f == 0.5 and s == 'text' and b == true and o == h)
        h:seto(nil)
        assert(h:geto() == nil)
        assert(select('#', h:geto()) == 1 and select('#', h:seti(1)) == 0)
        local q, r = h:divmod(17, 5)
        assert(q == 3 and r == 2)
        assert(h:add(2, 3) == 6)
    )lua")) << result.Get();
    auto* t = static_cast<ScriptTestObj*>(ks.Lookup("/t"));
    EXPECT_EQ(t->i, 1);
    EXPECT_FALSE(t->o.isvalid());
}

TEST_F(LuaBindingTest, WrongCallsAreLuaErrorsNamingClassCommandAndExpectation)
{
    NewTestObj("/t");
    struct Case { const char* code; const char* error; };
    const Case cases[] = {
        {"lookup('/t'):nosuch(1)", "scripttest: no command 'nosuch'"},
        {"lookup('/t'):seti()", "scripttest: seti expects (i), got 0 arguments"},
        {"lookup('/t'):add(1)", "scripttest: add expects (ii), got 1 argument"},
        {"lookup('/t'):geti(1)", "scripttest: geti expects (), got 1 argument"},
        {"lookup('/t'):seti('3')", "scripttest: seti expects (i), argument 1 is a string"},
        {"lookup('/t'):add(1, {})", "scripttest: add expects (ii), argument 2 is a table"},
        {"lookup('/t'):seti(1e12)", "argument 1 is out of the int range"},
        {"lookup('/t'):seti(0/0)", "argument 1 is out of the int range"},
        {"lookup('/t'):setf('1.5')", "scripttest: setf expects (f), argument 1 is a string"},
        {"lookup('/t'):sets(3)", "scripttest: sets expects (s), argument 1 is a number"},
        {"lookup('/t'):sets('user:a\\0/../../etc')", "scripttest: sets expects (s), argument 1 is a string with a NUL byte"},
        {"lookup('/t'):setb(1)", "scripttest: setb expects (b), argument 1 is a number"},
        {"lookup('/t'):setb(nil)", "argument 1 is nil"},
        {"lookup('/t'):seto('/t')", "scripttest: seto expects (o), argument 1 is a string"},
        {"lookup('/t'):seto(newproxy())", "argument 1 is a userdata"},
        {"local f = lookup('/t').seti; f(5)", "seti must be called on a handle"},
        {"call('nosuch')", "nroot: no command 'nosuch'"},
        {"sel('/missing')", "sel: no object '/missing'"},
        {"sel(42)", "sel expects a path or a handle"},
        {"sel({})", "sel expects a path or a handle"},
        {"delete('/')", "delete: can't delete the root object"},
        {"new('nosuchclass', '/x')", "new: can't create '/x' of class 'nosuchclass'"},
    };
    for (const Case& c : cases) {
        log.text_.clear();
        EXPECT_FALSE(Run(c.code)) << c.code;
        EXPECT_NE(result.Std().find(c.error), std::string::npos) << c.code << " -> " << result.Get();
        EXPECT_NE(log.text_.find("nLuaServer: "), std::string::npos) << c.code;
    }
    // Had seti('3') been converted the way Lua arithmetic does it, i would have changed from 0.
    EXPECT_EQ(static_cast<ScriptTestObj*>(ks.Lookup("/t"))->i, 0) << "no handler ran";
}

TEST_F(LuaBindingTest, HandlesCompareByObjectAndDieWithIt)
{
    NewTestObj("/a");
    NewTestObj("/b");
    // dead and other must be globals, since locals would end with this chunk and the runs below
    // still use dead. Both name the same object, and compare unequal once it is deleted.
    ASSERT_TRUE(Run(R"lua(
        assert(lookup('/a') == lookup('/a') and lookup('/a') ~= lookup('/b'))
        assert(psel() == lookup('/'))
        dead = new('scripttest', '/d')
        other = lookup('/d')
        delete('/d')
        assert(dead ~= other, 'dead handles equal nothing')
    )lua")) << result.Get();
    for (const char* code : {"dead:geti()", "sel(dead)", "delete(dead)", "dead.geti(dead)"}) {
        EXPECT_FALSE(Run(code)) << code;
        EXPECT_NE(result.Std().find("object is gone"), std::string::npos) << code << " -> " << result.Get();
    }
    // Here the dead handle is an argument and the target is alive, so the message has to name the
    // argument.
    EXPECT_FALSE(Run("lookup('/a'):seto(dead)"));
    EXPECT_NE(result.Std().find("argument 1 is a handle whose object is gone"), std::string::npos) << result.Get();

    // an object killed from C++ while Lua holds its handle
    ASSERT_TRUE(Run("held = lookup('/b')"));
    // A handle does not keep its object alive: releasing it from C++ leaves held in Lua, and the
    // next call through it must fail cleanly.
    ks.Lookup("/b")->Release();
    EXPECT_FALSE(Run("held:geti()"));
    EXPECT_NE(result.Std().find("object is gone"), std::string::npos);
}

TEST_F(LuaBindingTest, CommandsMayRunLuaAgain)
{
    NewTestObj("/t")->i = 10;
    // the same command nested in itself, an error inside staying inside
    ASSERT_TRUE(Run(R"lua(
        local h = lookup('/t')
        assert(h:run("return lookup('/t'):add(2, 3)") == '15')
        local inner = h:run("return lookup('/t'):run('return 7')")
        assert(inner == '7', inner)
        local failed = h:run("lookup('/t'):seti('x')")
        assert(failed:find('seti expects %(i%)'), failed)
        assert(h:add(1, 1) == 12)
        return 'done'
    )lua")) << result.Get();
    EXPECT_STREQ(result.Get(), "done");
}

TEST_F(LuaBindingTest, TrappedFatalErrorInACommandIsALuaError)
{
    NewTestObj("/t");
    {
        // The trap lives for this block, so the fatal error in explode comes back as a failed run;
        // the runs after the block go without it.
        nErrorTrap trap;
        EXPECT_FALSE(Run("local h = lookup('/t')\nh:explode()"));
    }
    EXPECT_NE(result.Std().find(":2: explode failed: scripttest: exploded"), std::string::npos) << result.Get();
    ASSERT_TRUE(Run("return lookup('/t'):add(1, 2)")) << "the state survives";
    EXPECT_STREQ(result.Get(), "3");
}

TEST_F(LuaBindingTest, ScriptServerDeletedByItsOwnScriptDiesAfterwards)
{
    // The reference turns invalid when the server dies, so it can be asked after the run, when the
    // raw pointer lua must not be used any more.
    nRef<nRoot> server(lua);
    ASSERT_TRUE(Run("delete('/sys/servers/script'); puts('still running')")) << result.Get();
    EXPECT_FALSE(server.isvalid());
    EXPECT_EQ(ks.Lookup("/sys/servers/script"), nullptr);
    EXPECT_NE(log.text_.find("still running"), std::string::npos);
}

TEST_F(LuaBindingTest, RunScriptNamesFileAndLineAndReadsThroughAssigns)
{
    ASSERT_TRUE(Run("setassign('test', '" + dir + "')")) << result.Get();
    ASSERT_TRUE(Run("return getassign('test')"));
    // The folder was given without a final slash and comes back with one, ready for the file name
    // that follows the colon.
    EXPECT_EQ(result.Std(), dir + "/");

    // The globals of a file outlive RunScript: value starts at 41, bump raises it and a later run
    // reads 42.
    WriteFile("good.lua", "value = 41\nfunction bump() value = value + 1 end\nreturn 'ran'\n");
    ASSERT_TRUE(lua->RunScript("test:good.lua", result)) << result.Get();
    EXPECT_STREQ(result.Get(), "ran");
    ASSERT_TRUE(lua->RunFunction("bump", result));
    ASSERT_TRUE(Run("return value"));
    EXPECT_STREQ(result.Get(), "42");

    WriteFile("bad.lua", "local x = 1\nlookup('/nothing'):geti()\n");
    log.text_.clear();
    EXPECT_FALSE(lua->RunScript("test:bad.lua", result));
    EXPECT_NE(result.Std().find("test:bad.lua:2:"), std::string::npos) << result.Get();
    EXPECT_NE(log.text_.find(std::string("nLuaServer: ") + result.Get() + "\n"), std::string::npos) << log.text_;

    EXPECT_FALSE(lua->RunScript("test:missing.lua", result));
    EXPECT_NE(log.text_.find("nLuaServer: can't read 'test:missing.lua'\n"), std::string::npos) << log.text_;
}

TEST_F(LuaBindingTest, RunFunctionNeedsAGlobalFunction)
{
    ASSERT_TRUE(Run("function fails() error('inside') end; notafunction = 3"));
    for (const char* name : {"nope", "notafunction"}) {
        log.text_.clear();
        EXPECT_FALSE(lua->RunFunction(name, result));
        // The whole log is compared, so a second message would fail the test too. A global that
        // holds a number is reported just like a missing one.
        EXPECT_EQ(log.text_, std::string("nLuaServer: no function '") + name + "'\n");
    }
    log.text_.clear();
    EXPECT_FALSE(lua->RunFunction("fails", result));
    EXPECT_NE(log.text_.find("inside"), std::string::npos);
    EXPECT_TRUE(lua->Trigger());
}

TEST_F(LuaBindingTest, RunLogsErrorsAndAnswersTheFirstResult)
{
    EXPECT_TRUE(Run("return 1 + 2"));
    EXPECT_STREQ(result.Get(), "3");
    EXPECT_FALSE(Run("this is not lua"));
    EXPECT_NE(log.text_.find(std::string("nLuaServer: ") + result.Get() + "\n"), std::string::npos);
    EXPECT_FALSE(Run("error({})"));
    // A table as error value has no text to show, so a fixed text takes its place in result.
    EXPECT_STREQ(result.Get(), "(error object is not a string)");
}

TEST_F(LuaBindingTest, ScriptsHaveNoWayToTheOperatingSystem)
{
    for (const char* name : {"os.execute", "os.remove", "os.rename", "os.exit", "os.getenv", "os.tmpname",
                             "os.setlocale", "io", "package", "require", "module", "load", "loadstring", "dofile",
                             "loadfile", "debug", "string.dump"})
        EXPECT_TRUE(Run(std::string("return ") + name + " == nil")) << name << ": " << result.Get();
    // The harmless parts of os and string remain; the type names are joined in the order of the
    // calls.
    ASSERT_TRUE(Run("return type(os.time()) .. type(os.clock()) .. type(os.date('%Y')) .. type(string.rep)"));
    EXPECT_STREQ(result.Get(), "numbernumberstringfunction");
}

TEST_F(LuaBindingTest, RunawayScriptsAreStoppedAndTheStateGoesOn)
{
    struct Case { const char* code; const char* error; };
    // The second loop wraps its work in pcall, which must not be able to swallow the stop and
    // carry on. In the third, s doubles with each pass, so memory runs out after few instructions.
    const Case cases[] = {
        {"while true do end", "stopped after more than"},
        {"while true do pcall(function() while true do end end) end", "stopped after more than"},
        {"local s = 'x' while true do s = s .. s end", "out of memory"},
        {"local t = {} for i = 1, 1e9 do t[i] = {} end", ""},
    };
    for (const Case& c : cases) {
        log.text_.clear();
        EXPECT_FALSE(Run(c.code)) << c.code;
        EXPECT_NE(result.Std().find(c.error), std::string::npos) << c.code << ": " << result.Get();
        // substr stops at the end of shorter code, so 'while true do end' with its 17 characters
        // is searched for whole.
        EXPECT_NE(log.text_.find(std::string(c.code).substr(0, 20)), std::string::npos)
            << "the log names the script: " << log.text_;
        EXPECT_TRUE(lua->Trigger());
        ASSERT_TRUE(Run("return 1 + 1")) << result.Get();
        EXPECT_STREQ(result.Get(), "2");
    }
    // the count is per outermost run: many short runs are fine
    ASSERT_TRUE(Run("function spin(n) for i = 1, n do end end"));
    // Twenty runs of a tenth of the limit loop twice the limit in total, so a count carried over
    // from run to run would stop them.
    for (int i = 0; i < 20; i++)
        ASSERT_TRUE(Run("spin(" + std::to_string(nLuaServer::InstructionLimit / 10) + ")")) << result.Get();
}
