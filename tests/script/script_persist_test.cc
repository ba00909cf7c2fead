/*
 * Saves object trees as text and loads them back, checking the written bytes, the rebuilt objects
 * and the logged reason for a refusal. A save writes a header, the commands of the object itself,
 * then its children between sel(name) and sel('..'), and an end marker. A load takes new, sel and
 * call statements with literal arguments and runs them below the target path. When a load fails,
 * nothing may stay at that path; when a save fails, the old file must keep its content. Both leave
 * the current object as they found it.
 */
#include "script_test_fixture.h"
#include "script/nobjectloader.h"
#include <cmath>

class PersistTest : public ScriptTest
{
protected:
    // Asks the kernel at each use and keeps no pointer, since the server can be released and made
    // anew. The cast relies on the kernel making an npersistserver.
    nPersistServer* Persist() { return static_cast<nPersistServer*>(ks.GetPersistence()); }

    std::string SaveText(nRoot* obj)
    {
        std::string text;
        // A failed save is recorded but does not end the test; the caller then gets whatever text
        // there is.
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
    // Releases the server behind the kernel's back: the next GetPersistence must notice and not
    // hand out the dead one.
    ks.Lookup("/sys/servers/persist")->Release();
    ASSERT_NE(ks.GetPersistence(), nullptr) << "a new one after the old one died";
}

TEST_F(PersistTest, WritesRootCommandsThenChildrenNested)
{
    ScriptTestObj* obj = NewTestObj("/obj");
    obj->i = 3;
    // Nine significant digits bring a float back exactly, which is why 0.1f is written as
    // 0.100000001.
    obj->f = 0.1f;
    obj->s = "a'b";
    obj->b = true;
    NewTestObj("/obj/kid")->o = ks.Lookup("/obj");
    ks.New("nroot", "/obj/kid/n");
    NewTestObj("/obj/second");
    // Zero, empty and false values are written as well, while an unset object reference gets no
    // seto line. The reference from kid to its parent becomes the relative path '..'. Even the
    // empty nroot gets its pair of sel lines, so that the nesting closes the same way everywhere.
    EXPECT_EQ(SaveText(obj),
              "-- $parser:nluaserver$ $class:scripttest$ $end$\n"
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
              "    call('seto', lookup('..'))\n"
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
              "sel('..')\n"
              "-- $end$\n");
}

TEST_F(PersistTest, SaveLoadSaveGivesTheSameBytes)
{
    // These strings hold what could end a literal early or be changed in it: quotes, backslashes,
    // line ends, long brackets and comment signs. The byte 1 before "23" needs a padded escape,
    // since \1 followed by 23 would read back as \123, which is '{'. The C++ literal is split
    // there because \x would swallow the digits as well.
    const char* strings[] = {
        "plain", "", "single ' and double \" quotes", "back\\slash and trailing\\",
        "line\nbreak\r\nand tab\t", "]]", "[=[ long ]=] ]==]", "\\'", "\x01" "23 digits after an escape",
        "\x1f\x7f", "utf-8 \xc3\xa4\xc3\xb6", "--[[ not a comment", "')  os.exit(1)  --",
    };
    // The limits of float are here, with both zeros, both infinities and NaN. 16777217 is 2^24 +
    // 1, which a float can't hold, so the value stored is 16777216.
    const float floats[] = {0.0f, -0.0f, 1.0f, 0.1f, -2.5e-30f, 3.40282347e38f, 1.17549435e-38f,
                            16777217.0f, INFINITY, -INFINITY, NAN};
    // The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
    const int ints[] = {0, -1, 2147483647, -2147483647 - 1};
    int n = 0;
    for (const char* s : strings) {
        ScriptTestObj* obj = NewTestObj("/src");
        obj->s = s;
        // n counts the rounds, and the modulo pairs the 13 strings with 11 floats and 4 ints, so
        // the shorter lists start over: round 11 uses floats[0] and ints[3].
        obj->f = floats[size_t(n) % std::size(floats)];
        obj->i = ints[size_t(n) % std::size(ints)];
        obj->b = n % 2;
        NewTestObj("/src/child")->s = s;
        // n goes up here, so the lines above it in the loop use the number of the current round.
        std::string file = Path("round" + std::to_string(n++) + ".n2");
        ASSERT_TRUE(obj->SaveAs(file.c_str())) << s;
        std::string first = ReadFile(file);

        auto* loaded = static_cast<ScriptTestObj*>(ks.LoadAs(file.c_str(), "/loaded"));
        ASSERT_NE(loaded, nullptr) << s << "\n" << first << log.text_;
        EXPECT_STREQ(loaded->s.Get(), s);
        EXPECT_EQ(loaded->i, obj->i);
        EXPECT_EQ(loaded->b, obj->b);
        // NaN is unequal to itself and needs its own check. EXPECT_EQ in turn takes -0.0 and 0.0
        // as equal, so a sign lost in loading would have to show in the comparison of the two
        // texts below.
        if (std::isnan(obj->f))
            EXPECT_TRUE(std::isnan(loaded->f));
        else
            EXPECT_EQ(loaded->f, obj->f);
        auto* child = static_cast<ScriptTestObj*>(ks.Lookup("/loaded/child"));
        ASSERT_NE(child, nullptr);
        EXPECT_STREQ(child->s.Get(), s);
        EXPECT_EQ(SaveText(loaded), first) << s;
        EXPECT_EQ(ks.GetCwd(), ks.GetRoot());
        // Both trees must go before the next round, which makes /src and /loaded again under the
        // same names.
        loaded->Release();
        obj->Release();
    }
}

TEST_F(PersistTest, LoadsRelativeToTheCurrentObjectAndRestoresIt)
{
    NewTestObj("/src")->i = 5;
    ASSERT_TRUE(ks.Lookup("/src")->SaveAs(Path("obj.n2").c_str()));
    nRoot* here = ks.New("nroot", "/here");
    // Makes /here the current object until the end of the test, so the relative target below
    // starts there and not at the root.
    nCwdGuard guard(here);
    // The part 'deeper' does not exist yet and is made on the way.
    nRoot* loaded = ks.LoadAs(Path("obj.n2").c_str(), "deeper/rel");
    ASSERT_NE(loaded, nullptr) << log.text_;
    EXPECT_EQ(loaded, ks.Lookup("/here/deeper/rel"));
    EXPECT_EQ(static_cast<ScriptTestObj*>(loaded)->i, 5);
    // The load moves the current object while it works and must put back /here, not simply the
    // root.
    EXPECT_EQ(ks.GetCwd(), here);
}

TEST_F(PersistTest, ObjectArgumentsReachOnlyTheFilesOwnTree)
{
    // The kid names its parent by the absolute path '/loaded', which works because the file is
    // loaded under that name. From /loaded/kid/n, '../..' leads to /loaded as well. The file ends
    // without going back up, and that is accepted.
    ObjectFile("o.n2", "new('scripttest', 'kid')\ncall('seto', lookup('kid'))\nsel('kid')\n"
                       "call('seto', lookup('/loaded'))\nnew('scripttest', 'n')\nsel('n')\ncall('seto', lookup('../..'))\n");
    auto* loaded = static_cast<ScriptTestObj*>(ks.LoadAs(Path("o.n2").c_str(), "/loaded"));
    ASSERT_NE(loaded, nullptr) << log.text_;
    EXPECT_EQ(loaded->o.get_unsafe(), ks.Lookup("/loaded/kid"));
    EXPECT_EQ(static_cast<ScriptTestObj*>(ks.Lookup("/loaded/kid"))->o.get_unsafe(), loaded);

    // written relative to the object, so a copy points into itself; a
    // reference needs its object made above it in the file
    loaded->o.invalidate();
    // The reference from /loaded to its kid is cleared first: an object's own commands come before
    // its children, so lookup('kid') would stand above the line that makes kid.
    std::string text = SaveText(loaded);
    EXPECT_NE(text.find("    call('seto', lookup('..'))\n"), std::string::npos) << text;
    EXPECT_NE(text.find("        call('seto', lookup('../..'))\n"), std::string::npos) << text;
    WriteFile("copy.n2", text);
    nRoot* copy = ks.LoadAs(Path("copy.n2").c_str(), "/copy");
    ASSERT_NE(copy, nullptr) << log.text_;
    // The path '../..' is resolved from /copy/kid/n, so the new n points to /copy and not back to
    // /loaded.
    EXPECT_EQ(static_cast<ScriptTestObj*>(ks.Lookup("/copy/kid/n"))->o.get_unsafe(), copy);

    // an object outside the saved tree can't be reached by the reader: nil
    NewTestObj("/target");
    // Such a reference does not fail the save: nil is written in its place and the log tells which
    // command lost its target.
    loaded->o = ks.Lookup("/target");
    EXPECT_NE(SaveText(loaded).find("call('seto', nil)\n"), std::string::npos);
    EXPECT_NE(log.text_.find("'/target' of 'seto' is outside the saved object '/loaded', written as nil"),
              std::string::npos) << log.text_;
}

// Every file holds `new('scripttest', 'before')` on line 2 and the hostile
// statement on line 3: the whole file is refused and nothing stays.
TEST_F(PersistTest, AnythingButLiteralStatementsIsRefusedWhole)
{
    struct Case { const char* body; const char* what; };
    // The rows go from statements that don't start with a plain call, through names that scripts
    // may use but files may not, to arguments that are not literals, paths that leave the tree and
    // commands that refuse their arguments. sel 'before' is a valid call in Lua, yet refused here
    // for its missing parentheses. 'before/../..' goes down one step and up two, so from /evil it
    // would end at the root.
    const Case cases[] = {
        {"io.open('/tmp/zrv_escape', 'w')", "expected a call, found 'io'"},
        {"os.execute('touch /tmp/zrv_escape')", "expected a call, found 'os'"},
        {"while true do end", "expected a call, found 'while'"},
        {"local x = 1", "expected a call, found 'local'"},
        {"x = new('scripttest', 'k')", "expected a call, found 'x'"},
        {"_G['os']['exit'](1)", "expected a call, found '_G'"},
        {"sel 'before'", "expected a call, found 'sel'"},
        {"lookup('/sys')", "found 'lookup': an object file holds only new, sel and call"},
        {"delete('/sys/servers/file2')", "found 'delete'"},
        {"exists('/game')", "found 'exists'"},
        {"puts('hello')", "found 'puts'"},
        {"dofile('/dev/null')", "found 'dofile'"},
        {"call('seti', 1 + 2)", "expected ',' or ')', found '+'"},
        {"call('sets', 'a' .. 'b')", "expected ',' or ')', found '.'"},
        {"call('seti', x)", "expected a literal argument, found 'x'"},
        {"call('sets', ('a'):rep(9))", "expected a literal argument, found '('"},
        {"call('seti', 2/3)", "an expression: only 1/0, -1/0 and 0/0 may divide"},
        {"call('seto', lookup(psel()))", "expected a literal argument, found 'psel'"},
        {"call('seto', lookup('a', 'b'))", "lookup takes one literal path"},
        {"call('sets', 'a\\0b')", "a string with a NUL byte"},
        {"call('sets', 'never ends)", "a string that never ends"},
        {"call('seto', lookup('/elsewhere'))", "argument 1: '/elsewhere' is not an object of the file"},
        {"sel('/')", "sel: '/' leaves the file's object"},
        {"sel('..')", "'..' leaves the file's object"},
        {"sel('before/../..')", "'before/../..' leaves the file's object"},
        {"new('scripttest', '/sys/servers/file2')", "new: '/sys/servers/file2' is not a name below the current object"},
        {"new('scripttest', 'before/../../up')", "is not a name below the current object"},
        {"new('nosuchclass', 'k')", "new: unknown class 'nosuchclass'"},
        {"call('nosuch')", "scripttest: no command 'nosuch'"},
        {"call('seti', 'x')", "scripttest: seti expects (i), argument 1 is a string"},
        {"call('add', 1)", "scripttest: add expects (ii), got 1 argument"},
    };
    for (const Case& c : cases) {
        std::string file = ObjectFile("evil.n2", std::string("new('scripttest', 'before')\n") + c.body + "\n");
        log.text_.clear();
        EXPECT_EQ(ks.LoadAs(file.c_str(), "/evil"), nullptr) << c.body;
        EXPECT_EQ(ks.Lookup("/evil"), nullptr) << c.body;
        // The file name appears twice, once from the server and once with the line number from the
        // reader.
        EXPECT_NE(log.text_.find("nPersistServer: can't load '" + file + "': " + file + ":3: "), std::string::npos)
            << c.body << ": " << log.text_;
        EXPECT_NE(log.text_.find(c.what), std::string::npos) << c.body << ": " << log.text_;
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/zrv_escape"));
    // Two rows name this server, one to delete it and one to create an object at its path; it must
    // still be there.
    EXPECT_NE(ks.Lookup("/sys/servers/file2"), nullptr);
}

TEST_F(PersistTest, NestingIsLimited)
{
    // Each level takes two lines, a new and the sel that steps into it, and nothing steps back
    // out.
    auto nested = [](int levels) {
        std::string body;
        for (int i = 0; i < levels; i++)
            body += "new('nroot', 'n')\nsel('n')\n";
        return body;
    };
    int limit = nObjectLoader::MaxDepth;
    ASSERT_NE(ks.LoadAs(ObjectFile("deep.n2", nested(limit)).c_str(), "/deep"), nullptr) << log.text_;
    std::string deeper = ObjectFile("deeper.n2", nested(limit + 1));
    EXPECT_EQ(ks.LoadAs(deeper.c_str(), "/deeper"), nullptr);
    EXPECT_NE(log.text_.find(deeper + ":" + std::to_string(2 * limit + 2) + ": new: nested deeper than"),
              std::string::npos) << log.text_.substr(0, 400);
    // The same depth in a single new, without a sel: the parts of the path must count towards the
    // limit too, or one line could get past it.
    std::string path;
    for (int i = 0; i <= limit; i++)
        path += "n/";
    std::string oneLine = ObjectFile("oneline.n2", "new('nroot', '" + path + "x')\n");
    EXPECT_EQ(ks.LoadAs(oneLine.c_str(), "/oneline"), nullptr);
    EXPECT_EQ(ks.Lookup("/deeper"), nullptr);
    EXPECT_EQ(ks.Lookup("/oneline"), nullptr);
}

TEST_F(PersistTest, SavedFilesMustEndWithTheirMarker)
{
    NewTestObj("/src/kid")->s = "last";
    NewTestObj("/src/kid2");
    std::string file = Path("saved.n2");
    ASSERT_TRUE(ks.Lookup("/src")->SaveAs(file.c_str()));
    const std::string whole = ReadFile(file);
    // The marker line is 9 characters long with its newline; the resize below counts on that as
    // well.
    ASSERT_EQ(whole.substr(whole.size() - 9), "-- $end$\n");
    // cut after any line: refused, nothing made
    for (size_t end = whole.find('\n'); end + 1 < whole.size(); end = whole.find('\n', end + 1)) {
        // end is the index of a newline, so end + 1 characters keep that line whole. The header is
        // in each cut, and its $end$ tag tells the reader that a marker must follow. The loop
        // stops before the last newline, where the cut would be the full file.
        WriteFile("cut.n2", whole.substr(0, end + 1));
        log.text_.clear();
        EXPECT_EQ(ks.LoadAs(Path("cut.n2").c_str(), "/cut"), nullptr) << end;
        EXPECT_NE(log.text_.find("the end marker is missing: the file is cut short"), std::string::npos) << log.text_;
        EXPECT_EQ(ks.Lookup("/cut"), nullptr);
    }
    // The marker has to be the last thing in the file, so a valid statement after it is refused
    // too.
    WriteFile("after.n2", whole + "call('seti', 5)\n");
    EXPECT_EQ(ks.LoadAs(Path("after.n2").c_str(), "/after"), nullptr);

    // hand-written files and those written before the marker have no $end$
    std::string old = whole.substr(0, whole.find(" $end$")) + whole.substr(whole.find('\n'));
    // The line above took the tag out of the header, and this drops the marker line. With neither
    // of them, the file loads without complaint.
    old.resize(old.size() - 9);
    WriteFile("old.n2", old);
    nRoot* loaded = ks.LoadAs(Path("old.n2").c_str(), "/old");
    ASSERT_NE(loaded, nullptr) << log.text_;
    EXPECT_STREQ(static_cast<ScriptTestObj*>(ks.Lookup("/old/kid"))->s.Get(), "last");
}

TEST_F(PersistTest, LiteralsReadAsLuaReadsThem)
{
    // Statements may share a line, with or without a semicolon, and a comment may stand before or
    // after them. 0x1F is 31, and the minus sign may be apart from its number.
    ObjectFile("lit.n2", "--[[ a long\ncomment ]] call('seti', 0x1F); call(\"sets\", [[long\n'string']])\n"
                         "call ( 'setf' , - 2.5e-1 ) -- trailing\ncall('setb', true)\n"
                         "new('scripttest', 'k') sel('k') call('setf', -1/0) call('seti', -7.9)\n"
                         "call('sets', '\\65\\066\\n\\'\\\"\\\\\\z')\n");
    auto* obj = static_cast<ScriptTestObj*>(ks.LoadAs(Path("lit.n2").c_str(), "/lit"));
    ASSERT_NE(obj, nullptr) << log.text_;
    EXPECT_EQ(obj->i, 31);
    EXPECT_STREQ(obj->s.Get(), "long\n'string'");
    EXPECT_EQ(obj->f, -0.25f);
    EXPECT_TRUE(obj->b);
    auto* kid = static_cast<ScriptTestObj*>(ks.Lookup("/lit/k"));
    EXPECT_EQ(kid->f, -INFINITY);
    // Truncated toward zero, as in a call from Lua.
    EXPECT_EQ(kid->i, -7);
    // \65 and \066 are decimal escapes for A and B. The escaped backslash gives one backslash, and
    // the unknown escape \z gives a plain z.
    EXPECT_STREQ(kid->s.Get(), "AB\n'\"\\z");
}

TEST_F(PersistTest, TrappedFatalErrorsEndLoadsAndSavesCleanly)
{
    std::string file = ObjectFile("fatal.n2", "new('scripttest', 'kid')\nsel('kid')\ncall('explode')\n");
    {
        // With the trap, a fatal error in a command ends the load with a null result and a log
        // line. In the save below, the same kind of error leaves SaveAs as an nFatalError instead.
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
    // The exception left the save halfway. Had the writer still thought itself in a save, this
    // command would have been taken.
    EXPECT_FALSE(Persist()->PutCmd(cmd)) << "no longer writing";
    ks.Lookup("/obj/broken")->Release();
    // rfind with position 0 matches at the start of the text or not at all. The save died one
    // level down, so an indent left over from it would put spaces before call('seti', 0).
    EXPECT_EQ(SaveText(obj).rfind("-- $parser:nluaserver$ $class:scripttest$ $end$\ncall('seti', 0)\n", 0), 0u);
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
        // A null text means that the file is not written, which makes the missing-file case.
        std::string file = c.text ? WriteFile(c.name, c.text) : Path(c.name);
        log.text_.clear();
        EXPECT_EQ(ks.LoadAs(file.c_str(), "/x"), nullptr);
        // These reasons concern the file as a whole, so they follow its name without a line
        // number.
        EXPECT_NE(log.text_.find("nPersistServer: can't load '" + file + "': " + c.reason + "\n"), std::string::npos)
            << log.text_;
        EXPECT_EQ(ks.Lookup("/x"), nullptr);
    }
}

TEST_F(PersistTest, LoadsWhileLuaIsRunning)
{
    NewTestObj("/src/kid")->i = 9;
    ASSERT_TRUE(ks.Lookup("/src")->SaveAs(Path("level.n2").c_str()));
    // The loader runs inside a command of a running script, so it must neither disturb that script
    // nor its current object: psel() is still the root, and the loaded tree can be used at once.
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

    // The new value makes the two saves differ, so a partly written file would not match good. The
    // kid fails after the commands of /obj are done, so writing straight into the target would
    // already have damaged it.
    obj->i = 77;
    NewTestObj("/obj/kid")->failSave = true;
    log.text_.clear();
    EXPECT_FALSE(obj->SaveAs(file.c_str()));
    EXPECT_EQ(ReadFile(file), good);
    EXPECT_NE(log.text_.find("nPersistServer: the save commands of '/obj/kid' failed\n"), std::string::npos);

    // The failing kid has to go, so that the save below can fail for its path alone: plainfile is
    // a file, and no folder can be made under that name.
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
    // The command is complete, but no save is running to take it, so the server answers false.
    EXPECT_FALSE(Persist()->PutCmd(cmd));
}

TEST_F(PersistTest, UnknownSaveCommandIsFatal)
{
    ScriptTestObj* obj = NewTestObj("/obj");
    nPersistServer* ps = Persist();
    // The statement runs in a child process, and the pattern is matched against what that process
    // writes to stderr, so the fixture's log handler is removed there first. With no trap in
    // place, the fatal error ends the process with code 1. The outer parentheses keep the comma
    // from splitting the macro's arguments.
    EXPECT_EXIT((ks.SetLogHandler(nullptr), ps->GetCmd(obj, MAKE_FOURCC('N', 'O', 'P', 'E'))), ::testing::ExitedWithCode(1),
                "class 'scripttest' has no command 'NOPE'");
}
