// Script blocks, the framework script server, the script space and agents.
#include "level_fixture.h"
#include "ZRV_PRM_Script.h"
#include "ZRV_SCR_Agent.h"
#include "ZRV_SCR_Space.h"
#include "ZRV_Level.h"

namespace {

// A set of the "state" or "act" list as block commands.
std::string set(const std::string& values) { return "call('beginset') " + values + " call('endset') "; }
// The value goes between single quotes in Lua, so it must not hold one itself. That is why the
// acts write their own strings with double quotes, as in count("ticks").
std::string str(const std::string& v) { return "call('addparamstring', '" + v + "') "; }
std::string flag(bool v) { return std::string("call('addparambool', ") + (v ? "true" : "false") + ") "; }
// The body is usually a run of sets, but a list can also hold bare values, as the "start" lists do
// with addparamint.
std::string list(const char* key, const std::string& sets)
{
    return std::string("call('beginlist', '") + key + "') " + sets + "call('endlist') ";
}

// Acts: 0 counts "ticks" every frame and 1 counts "starts" once, both from
// the beginning; 2 counts "asked" once and 3 "loops" every frame on demand;
// 4 starts act 2 from Lua.
const std::string counterPrototype =
    "new('zrvprmscript', 'script') sel('script') " +
    list("act", set(str("beginning") + str("count(\"ticks\")") + flag(false)) +
                    set(str("beginning") + str("count(\"starts\")") + flag(true)) +
                    set(str("demand") + str("count(\"asked\")") + flag(true)) +
                    set(str("demand") + str("count(\"loops\")") + flag(false)) +
                    set(str("demand") + str("chain") + flag(true))) +
    list("state", set(str("ticks") + str("int") + str("0")) + set(str("starts") + str("int") + str("0")) +
                      set(str("asked") + str("int") + str("0")) + set(str("loops") + str("int") + str("0"))) +
    "sel('..')\n";

// Both functions ask the server for the agent whose act is running, so they work only when called
// from an act. Since the agent isn't passed in, one function serves every object.
const char* const countFunctions =
    "function count(name) "
    "  local a = lookup('/sys/servers/zrvscript'):getactualagent() "
    "  a:setvariableint(name, a:getvariableint(name) + 1) "
    "end "
    "function chain() lookup('/sys/servers/zrvscript'):getactualagent():runcommand(2) end";

}  // namespace

// Adds to the level fixture the Lua functions and the prototype "counter" that most tests place.
// The helpers reach the agent, its variables and the queues of the script space.
class ScriptTest : public LevelTest
{
protected:
    void SetUp() override
    {
        // The base has to come first: lua() needs the script server that the engine brings up. The
        // prototype is only text here, and its acts call the functions once an object runs them.
        LevelTest::SetUp();
        ASSERT_TRUE(lua(countFunctions));
        writePrototype("counter", counterPrototype);
    }

    // The object must exist, since its pointer is followed without a check. The agent itself can
    // be null, which several tests assert against.
    static ZRV_SCR_Agent* agentOf(ZRV_GO_GameObject* object)
    {
        return static_cast<ZRV_SCR_Agent*>(object->getScriptAgent());
    }
    static int value(ZRV_SCR_Agent* agent, const char* name) { return agent->getVariable(name).getInt(); }
    // Asks the current level on each call, because a test that loads a save replaces `level` and
    // with it the space.
    ZRV_SCR_Space* space() { return level->getScriptSpace(); }
    // The entries of an agent in a list; the demo's own objects have theirs.
    static int queued(const nArray<ZRV_AgentEntry>& list, const ZRV_Agent* agent)
    {
        int count = 0;
        for (const ZRV_AgentEntry& entry : list)
            count += entry.agent == agent ? 1 : 0;
        return count;
    }

    // A script block made by its commands, then initialised.
    ZRV_PRM_Script* block(const std::string& calls, bool* inited)
    {
        // The closing sel puts Lua back at the root, so later relative names don't end up inside
        // the block.
        EXPECT_TRUE(lua("new('zrvprmscript', '/test/script') sel('/test/script') " + calls + " sel('/')"));
        auto* b = static_cast<ZRV_PRM_Script*>(nKernelServer::Instance()->Lookup("/test/script"));
        *inited = b->init();
        // The block is returned even when init failed, and the caller must release it. The next
        // call creates its block under the same path.
        return b;
    }
};

TEST_F(ScriptTest, ActsStartAtTheBeginningOrOnDemandAndRunOnceOrEveryFrame)
{
    ZRV_SCR_Agent* agent = agentOf(place("counter", "counter"));
    ASSERT_NE(agent, nullptr);
    // The acts marked "beginning" are already queued when the object is placed, before any frame
    // has run.
    EXPECT_TRUE(agent->isCommandRunning(0));
    EXPECT_TRUE(agent->isCommandRunning(1));
    EXPECT_FALSE(agent->isCommandRunning(2));
    frames(3);
    EXPECT_EQ(value(agent, "ticks"), 3);
    EXPECT_EQ(value(agent, "starts"), 1);
    // A once act leaves the queue when it has run, so it no longer counts as running.
    EXPECT_FALSE(agent->isCommandRunning(1));

    agent->runCommand(2);
    agent->runCommand(3);
    // runCommand only queues an act. Nothing is executed until the next frame.
    EXPECT_EQ(value(agent, "asked"), 0);
    frames(2);
    EXPECT_EQ(value(agent, "asked"), 1);
    EXPECT_EQ(value(agent, "loops"), 2);
    EXPECT_FALSE(agent->isCommandRunning(2));

    agent->stopCommand(3);
    frames(1);
    EXPECT_EQ(value(agent, "loops"), 2);
    // With act 3 stopped, only act 0 is left in the repeat queue.
    EXPECT_EQ(queued(space()->getRepeatCommands(), agent), 1);

    // an act started from a running act runs in the same pass
    agent->runCommand(4);
    frames(1);
    // Act 4 queues act 2 while the once queue is being worked through. asked rises from 1 to 2
    // within this single frame, so the queue has to cope with growing during its own pass.
    EXPECT_EQ(value(agent, "asked"), 2);
    EXPECT_EQ(queued(space()->getOnceCommands(), agent), 0);
}

TEST_F(ScriptTest, AnActStoppedAndStartedAgainBeforeTheNextFrameRunsOnce)
{
    ZRV_SCR_Agent* agent = agentOf(place("counter", "counter"));
    frames(1);
    // A stop followed by two starts must leave a single entry. One frame has run, so two more make
    // 3 ticks; a second entry would make it 5, and a stop that won over the starts would leave it
    // at 1.
    agent->stopCommand(0);
    agent->runCommand(0);
    agent->runCommand(0);
    frames(2);
    EXPECT_EQ(value(agent, "ticks"), 3);
    EXPECT_EQ(queued(space()->getRepeatCommands(), agent), 1);

    // The same for a once act: queued twice with a stop in between, it still runs a single time
    // over two frames.
    agent->runCommand(2);
    agent->stopCommand(2);
    agent->runCommand(2);
    frames(2);
    EXPECT_EQ(value(agent, "asked"), 1);
    // stopped after it was queued, a once act still runs once
    agent->runCommand(2);
    agent->stopCommand(2);
    frames(1);
    EXPECT_EQ(value(agent, "asked"), 2);
}

TEST_F(ScriptTest, QueuedActsOfARemovedObjectAreDropped)
{
    // Taken before the object is placed, because the demo's own objects have agents and repeating
    // acts too. The checks at the end compare with these numbers.
    const int agents = space()->getAgentsNumber();
    const int repeats = space()->getRepeatCommands().Size();
    ZRV_SCR_Agent* agent = agentOf(place("counter", "counter"));
    agent->runCommand(2);
    agent->runCommand(3);
    EXPECT_EQ(space()->getAgentsNumber(), agents + 1);
    // At this point acts 0 and 3 wait in the repeat queue and acts 1 and 2 in the once queue. The
    // agent pointer must not be used from here on.
    level->removeGameObject("counter");
    frames(2);
    EXPECT_TRUE(space()->getOnceCommands().Empty());
    EXPECT_EQ(space()->getRepeatCommands().Size(), repeats);
    EXPECT_EQ(space()->getAgentsNumber(), agents);
}

TEST_F(ScriptTest, AFrozenLevelRunsNoActsAndKeepsThemQueued)
{
    ZRV_SCR_Agent* agent = agentOf(place("counter", "counter"));
    level->freeze();
    frames(3);
    EXPECT_EQ(value(agent, "ticks"), 0);
    // The entry is act 1, "starts", which was queued when the object was placed and is still
    // waiting.
    EXPECT_EQ(queued(space()->getOnceCommands(), agent), 1);
    level->unfreeze();
    frames(1);
    // The three frozen frames are not made up for: one frame after the thaw gives one tick, not
    // four.
    EXPECT_EQ(value(agent, "ticks"), 1);
    EXPECT_EQ(value(agent, "starts"), 1);
}

TEST_F(ScriptTest, VariablesKeepTheirOrderAndTakeTheTypeOfTheirValue)
{
    place("counter", "counter");
    ZRV_SCR_Agent* agent = agentOf(level->findGameObject("counter"));
    // The agent is found in the level's script folder under the name of its object. It is kept in
    // a Lua global, so the later lua and luaValue calls can use it.
    ASSERT_TRUE(lua("agent = lookup('/run/default_level/script/agents/counter') "
                    "agent:setvariableint('count', 3)"));
    // Four variables come from the prototype, and setting the unknown name "count" adds a fifth.
    EXPECT_EQ(agent->getVariablesNumber(), 5);
    EXPECT_EQ(agent->getVariable("count").getInt(), 3);
    // Setting a known name replaces value and type in place, so only "where" is new and the number
    // goes from 5 to 6.
    ASSERT_TRUE(lua("agent:setvariablefloat('count', 1.5) agent:setvariablevector3('where', 1, 2, 3)"));
    EXPECT_EQ(agent->getVariable("count").getType(), ZRV_DT_Parameter::T_FLOAT);
    EXPECT_EQ(agent->getVariablesNumber(), 6);
    EXPECT_EQ(luaValue("agent:isvariable('count')"), "true");
    EXPECT_EQ(luaValue("agent:getvariablefloat('count')"), "1.5");
    // The vector comes back as three separate numbers, and select(3, ...) leaves the last of them.
    EXPECT_EQ(luaValue("select(3, agent:getvariablevector3('where'))"), "3");
    // a missing variable or one of another type reads as zero
    EXPECT_EQ(luaValue("agent:getvariableint('nothing')"), "0");
    // "count" is now the float 1.5. It is not rounded or converted to 1 when read as an int.
    EXPECT_EQ(luaValue("agent:getvariableint('count')"), "0");
    EXPECT_EQ(luaValue("agent:findcommandindexbyname('chain')"), "4");
    // Acts 0 to 3 all call count, and the first match wins.
    EXPECT_EQ(luaValue("agent:findcommandindexbyname('count')"), "0");
}

TEST_F(ScriptTest, ACommandIndexOutsideTheActsIsFatal)
{
    // In this style the child process starts the test program afresh and runs this test up to the
    // fatal statement, instead of going on from a bare fork. That matters when the process may
    // already have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ZRV_SCR_Agent* agent = agentOf(place("counter", "counter"));
    // The prototype has five acts, 0 to 4, so 5 is the first index out of range. The process must
    // end by exit code 1 with the failed condition in its error output.
    EXPECT_EXIT(agent->runCommand(5), ::testing::ExitedWithCode(1), "getCommandsNumber\\(\\)>i_index");
}

TEST_F(ScriptTest, BlocksParseTheirVariablesActsAndStartList)
{
    bool inited = false;
    // The values probe the parser's edges: a call without brackets, an unknown start word, an
    // unknown variable type, and vectors split by commas, spaces, tabs and a doubled comma.
    ZRV_PRM_Script* b = block(list("act", set(str("demand") + str("openGate") + flag(true)) +
                                              set(str("beginning") + str("close(1)") + flag(false)) +
                                              set(str("later") + str("spawn") + flag(false))) +
                                  list("state", set(str("speed") + str("float") + str("2.5")) +
                                                    set(str("colour") + str("red") + str("dark red")) +
                                                    set(str("where") + str("vector3") + str("1.5, 2\t3")) +
                                                    set(str("tint") + str("vector4") + str("1,2,,3 4")) +
                                                    set(str("on") + str("bool") + str("true"))) +
                                  "call('beginlist', 'start') call('addparamint', 1) call('endlist')",
                              &inited);
    ASSERT_TRUE(inited);
    ASSERT_EQ(b->getCommandsNumber(), 3);
    // A bare function name gets its brackets added, while text that already has them, like
    // close(1), is kept.
    EXPECT_STREQ(b->getCommand(0).text.Get(), "openGate()");
    EXPECT_STREQ(b->getCommand(1).text.Get(), "close(1)");
    EXPECT_TRUE(b->getCommand(0).once);
    EXPECT_EQ(b->getCommand(1).start, ZRV_PRM_Script::S_BEGINNING);
    // The unknown start word "later" falls back to on demand.
    EXPECT_EQ(b->getCommand(2).start, ZRV_PRM_Script::S_DEMAND);
    EXPECT_EQ(b->findCommandIndexByName("openGate"), 0);
    EXPECT_EQ(b->findCommandIndexByName("close"), 1);
    // The search compares the function name in front of the bracket, so the whole call text finds
    // nothing and gives -1.
    EXPECT_EQ(b->findCommandIndexByName("close(1)"), -1);
    ASSERT_EQ(b->getVariablesNumber(), 5);
    EXPECT_EQ(b->getVariableValue(0), ZRV_DT_Parameter(2.5f));
    // "red" is no known type, so the value is kept as a string.
    EXPECT_EQ(b->getVariableValue(1), ZRV_DT_Parameter("dark red"));
    EXPECT_EQ(b->getVariableValue(2), ZRV_DT_Parameter(vector3(1.5f, 2.0f, 3.0f)));
    // Empty parts between separators are skipped: "1,2,,3 4" yields four numbers, not five.
    EXPECT_EQ(b->getVariableValue(3), ZRV_DT_Parameter(vector4(1.0f, 2.0f, 3.0f, 4.0f)));
    EXPECT_EQ(b->getVariableValue(4), ZRV_DT_Parameter(true));
    EXPECT_STREQ(b->getVariableName(2).Get(), "where");
    ASSERT_EQ(b->getStartCommandsNumber(), 1);
    EXPECT_EQ(b->getStartCommand(0), 1);
    EXPECT_STREQ(ZRV_PRM_Script::typeToString(2).Get(), "void");
    // Frees the path /test/script, which the loop below uses again for the broken blocks.
    b->Release();

    // a variable that is not a triple, an act with a fourth value
    const std::string broken[] = {list("state", set(str("speed") + str("float"))),
                                  list("act", set(str("demand") + str("go") + flag(true) + flag(true)))};
    for (const std::string& calls : broken) {
        block(calls, &inited)->Release();
        EXPECT_FALSE(inited) << calls;
    }
}

TEST_F(ScriptTest, AVectorWithTheWrongNumberOfPartsIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ZRV_PRM_Script::stringToVector3("1, 2"), ::testing::ExitedWithCode(1), "tokens.Size\\(\\) == 3");
}

TEST(ParameterText, ValuesWriteTheirSavedTextForm)
{
    // Builds a list inside a list for the last case below. In the text both levels use the same
    // semicolon, so 1, "a" and the inner 2 and 3 become "1;a;2;3" and the nesting can't be seen.
    ZRV_DT_Parameter::List inner;
    inner.Append(ZRV_DT_Parameter(2));
    inner.Append(ZRV_DT_Parameter(3));
    ZRV_DT_Parameter::List outer;
    outer.Append(ZRV_DT_Parameter(1));
    outer.Append(ZRV_DT_Parameter("a"));
    outer.Append(ZRV_DT_Parameter(inner));
    const struct { ZRV_DT_Parameter value; const char* text; } cases[] = {
        {ZRV_DT_Parameter(), ""},
        {ZRV_DT_Parameter(-7), "-7"},
        {ZRV_DT_Parameter(0.5f), "0.500000"},
        {ZRV_DT_Parameter(false), "false"},
        {ZRV_DT_Parameter(vector3(1, 2, 3)), "1.000000,2.000000,3.000000"},
        {ZRV_DT_Parameter(vector4(1, 0, 0, 0.25f)), "1.000000,0.000000,0.000000,0.250000"},
        {ZRV_DT_Parameter("text"), "text"},
        {ZRV_DT_Parameter(outer), "1;a;2;3"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.value.toString().Get(), c.text);
}

// The key "t" goes down in the third frame and up in the fourth.
class InputScriptTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        // the Yard's load screen takes the feed's first 25 frames
        home.write("feed.txt", "27 key t down\n28 key t up\n");
        // Set before the base SetUp, which starts the engine that reads the feed. With frames 0 to
        // 24 spent on the load screen, feed frame 25 is the first one a test steps, so the press
        // at 27 falls in the third.
        setenv("ZRV_INPUT", (home.path() + "/feed.txt").c_str(), 1);
        ScriptTest::SetUp();
    }
    void TearDown() override
    {
        ScriptTest::TearDown();
        // The environment belongs to the whole process, so the feed would otherwise reach the
        // tests that run after this one.
        unsetenv("ZRV_INPUT");
    }
};

TEST_F(InputScriptTest, TestCommandsRunOnTheirInputAndAsynchronousCommandsEveryFrame)
{
    // Each function counts its calls and notes the actual agent as text, which shows whether the
    // space runs it on behalf of an object.
    ASSERT_TRUE(lua("presses = 0 ticks = 0 "
                    "function pressed() presses = presses + 1 "
                    "  pressAgent = tostring(lookup('/sys/servers/zrvscript'):getactualagent()) end "
                    "function tick() ticks = ticks + 1 "
                    "  tickAgent = tostring(lookup('/sys/servers/zrvscript'):getactualagent()) end "
                    "local input = lookup('/sys/servers/input') "
                    "input:beginmap() input:map('keyb0:t.pressed', 'test') input:endmap()"));
    ZRV_SCR_Space* s = space();
    // Mapping the same input twice keeps both commands, and one unmap takes away only the earlier.
    // "never(1)" goes and "pressed" stays. Unmapping an unknown name changes nothing.
    s->mapTestCommand("test", "never(1)");
    s->mapTestCommand("test", "pressed");
    s->unmapTestCommand("test");
    s->unmapTestCommand("nothing");
    ASSERT_EQ(s->getTestCommands().Size(), 1);
    EXPECT_STREQ(s->getTestCommands()[0].second.Get(), "pressed()");
    s->runCommandAsync("tick");
    frames(2);
    EXPECT_EQ(luaValue("presses"), "0");
    // The key goes down in the first of these frames and up in the next. Only the press counts,
    // while tick has run in all 2 + 3 = 5 frames.
    frames(3);
    EXPECT_EQ(luaValue("presses"), "1");
    // Commands of the space belong to no object, so there is no actual agent while they run,
    // unlike in an act.
    EXPECT_EQ(luaValue("pressAgent"), "nil");
    EXPECT_EQ(luaValue("ticks"), "5");
    EXPECT_EQ(luaValue("tickAgent"), "nil");

    // An asynchronous command is stopped by the text it was started with. "tick()" doesn't match
    // "tick", so the count still goes from 5 to 6.
    s->stopCommand("tick()");
    frames(1);
    EXPECT_EQ(luaValue("ticks"), "6");
    s->stopCommand("tick");
    frames(1);
    EXPECT_EQ(luaValue("ticks"), "6");
}

// Act 0 resets "count" at the beginning, act 1 counts it every frame from the
// beginning, act 2 counts "asked" once on demand.
class SavedScriptTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The prototype starts "count" at 5 and this act sets it to 0, so the value tells whether
        // the reset has run.
        ASSERT_TRUE(lua("function reset() lookup('/sys/servers/zrvscript'):getactualagent():setvariableint('count', 0) end"));
        writePrototype("keeper", "new('zrvprmscript', 'script') sel('script') " +
                                     list("act", set(str("beginning") + str("reset") + flag(true)) +
                                                     set(str("beginning") + str("count(\"count\")") + flag(false)) +
                                                     set(str("demand") + str("count(\"asked\")") + flag(true))) +
                                     list("state", set(str("count") + str("int") + str("5")) +
                                                       set(str("where") + str("vector3") + str("1, 2, 3")) +
                                                       set(str("asked") + str("int") + str("0"))) +
                                     "sel('..')\n");
    }

    // The script block of the creator the object makes of itself, or null.
    nRoot* storedBlock(ZRV_GO_GameObject* object)
    {
        nKernelServer* ks = nKernelServer::Instance();
        // Makes /test_out the current directory while the creator is built, and the guard puts the
        // old one back on return.
        nCwdGuard guard(ks->New("nroot", "/test_out"));
        ZRV_PRM_Creator* creator = object->createCreator();
        return creator ? creator->Find("script") : nullptr;
    }
};

TEST_F(SavedScriptTest, ALevelSavedWhileActsRunRestoresTheirStateAndRunsThemOn)
{
    place("keeper", "keeper");
    ZRV_SCR_Space* s = space();
    s->setSetupScript("system:scripts/yard.lua");
    s->mapTestCommand("test", "pressed");
    s->runCommandAsync("tick");
    frames(3);
    ZRV_SCR_Agent* agent = agentOf(level->findGameObject("keeper"));
    // In the first frame the reset comes before the counting act: 5 becomes 0, then 1, 2 and 3.
    EXPECT_EQ(value(agent, "count"), 3);
    // Queued but not run before the save, so it has to show up in the saved "start" list next to
    // act 1. Act 0 is done and is not listed.
    agent->runCommand(2);

    ASSERT_TRUE(level->SaveAs("levels:saved.n2"));
    const std::string text = home.read("levels/saved.n2");
    // the variables in their order, each as name, type and text; the running acts
    const char* const lines[] = {"call('setsetupscript', 'system:scripts/yard.lua')",
                                 "call('maptestcommand', 'test', 'pressed()')",
                                 "call('beginlist', 'start')", "call('addparamint', 1)", "call('addparamint', 2)",
                                 "call('beginlist', 'state')", "call('addparamstring', 'count')",
                                 "call('addparamstring', 'int')", "call('addparamstring', '3')",
                                 "call('addparamstring', 'where')", "call('addparamstring', 'vector3')",
                                 "call('addparamstring', '1.000000,2.000000,3.000000')"};
    size_t at = 0;
    for (const char* line : lines) {
        // Each search goes on from the last hit, so the lines must appear in this order as well as
        // be present. The saved count is the current 3, not the 5 of the prototype.
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << text;
    }
    // Asynchronous commands are not written to the file.
    EXPECT_EQ(text.find("tick"), std::string::npos);

    // Written before the saved level is activated, as that is when the setup script runs. The
    // counter survives in Lua and would show a second run as 2.
    home.write("system/scripts/yard.lua", "yardSetups = (yardSetups or 0) + 1");
    ASSERT_TRUE(game->activateLevelNow("levels:saved.n2"));
    // The fixture's pointer still names the earlier level. space() and frames() go through it, so
    // it has to be renewed before they are used.
    level = game->getActiveLevel();
    ASSERT_STREQ(level->GetName(), "saved");
    EXPECT_EQ(luaValue("yardSetups"), "1");
    EXPECT_EQ(space()->getTestCommands().Size(), 1);
    EXPECT_TRUE(space()->getAsyncCommands().Empty());

    agent = agentOf(level->findGameObject("keeper"));
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(value(agent, "count"), 3);
    // Act 0 is a "beginning" act, yet it stays still: for a saved object the saved list decides
    // what starts.
    EXPECT_FALSE(agent->isCommandRunning(0));
    EXPECT_TRUE(agent->isCommandRunning(1));
    frames(2);
    // the reset of the beginning did not run again
    EXPECT_EQ(value(agent, "count"), 5);
    // The request made before the save was carried over and ran once.
    EXPECT_EQ(value(agent, "asked"), 1);
}

TEST_F(SavedScriptTest, AnObjectStoresItsScriptStateOnlyWhenSomethingChanged)
{
    ZRV_GO_GameObject* object = place("keeper", "keeper");
    ZRV_SCR_Agent* agent = agentOf(object);
    frames(1);
    // Together with the next line this puts things back to where nothing needs storing: the reset
    // is done, the counting act is stopped and "count" has the prototype's 5 again.
    agent->stopCommand(1);
    agent->setVariable("count", ZRV_DT_Parameter(5));
    EXPECT_EQ(storedBlock(object), nullptr);

    agent->setVariable("asked", ZRV_DT_Parameter(7));
    auto* block = static_cast<ZRV_PRM_Parameters*>(storedBlock(object));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->IsA("zrvprmscript"));
    // One changed variable stores the whole list of three, not just the one that differs.
    EXPECT_EQ(block->getParam(ZRV_PRM_Parameters::P_STATE).getList().Size(), 3);
    // No act is running, so the list of acts to start is there but empty.
    EXPECT_TRUE(block->getParam(ZRV_PRM_Parameters::P_START).getList().Empty());
}

// Creators that give a script block of their own, as a level author writes
// them: prototype "keeper" has three acts.
class AuthoredScriptTest : public SavedScriptTest
{
protected:
    ZRV_GO_GameObject* placeWithScript(const char* name, const std::string& scriptCalls)
    {
        nKernelServer* ks = nKernelServer::Instance();
        // A folder for each object keeps the creators apart when one test places several.
        const std::string folder = std::string("/test_creators/") + name;
        nCwdGuard guard(ks->New("nroot", folder.c_str()));
        auto* creator = static_cast<ZRV_PRM_Creator*>(ks->NewNoFail("zrvprmcreator", name));
        creator->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter("prototypes:keeper.n2"));
        const std::string block = folder + "/" + name + "/script";
        // The block is made as the creator's child "script", the name the prototype uses for its
        // own. It has to be there before addGameObjects builds the object from the creator.
        EXPECT_TRUE(lua("new('zrvprmscript', '" + block + "') sel('" + block + "') " + scriptCalls + " sel('/')"));
        EXPECT_TRUE(level->addGameObjects(creator, nullptr));
        return level->findGameObject(name);
    }
};

// More acts than the prototype's: the object runs the creator's own, and a
// start index past them is skipped with a log line.
TEST_F(AuthoredScriptTest, ACreatorsOwnActsRunEvenBeyondThePrototypes)
{
    // The creator gives four acts where the prototype has three, so act 3 exists only in its own
    // list. The start index 9 is beyond both.
    ZRV_SCR_Agent* agent = agentOf(placeWithScript(
        "longer", list("act", set(str("demand") + str("count(\"asked\")") + flag(true)) +
                                  set(str("beginning") + str("count(\"count\")") + flag(false)) +
                                  set(str("beginning") + str("count(\"extra\")") + flag(false)) +
                                  set(str("demand") + str("count(\"late\")") + flag(false))) +
                      list("state", set(str("count") + str("int") + str("0")) + set(str("extra") + str("int") + str("0")) +
                                        set(str("late") + str("int") + str("0"))) +
                      "call('beginlist', 'start') call('addparamint', 9) call('endlist')"));
    ASSERT_NE(agent, nullptr);
    ASSERT_EQ(agent->getCommandsNumber(), 4);
    // Act 0 calls count too, so the first match is the act that counts "asked".
    EXPECT_EQ(agent->findCommandIndexByName("count"), 0);
    agent->runCommand(3);
    frames(2);
    // Act 2 started by itself at the beginning and act 3 by the call above, and both ran in each
    // of the two frames.
    EXPECT_EQ(value(agent, "extra"), 2);
    EXPECT_EQ(value(agent, "late"), 2);
    EXPECT_NE(home.read("zorvan.log").find("ZRV_SCR_Space: 'longer' has no act 9 to start."), std::string::npos);

    // a save keeps the creator's acts, so the running ones it lists still name them
    ASSERT_TRUE(level->SaveAs("levels:longer.n2"));
    ASSERT_TRUE(game->activateLevelNow("levels:longer.n2"));
    level = game->getActiveLevel();
    agent = agentOf(level->findGameObject("longer"));
    ASSERT_NE(agent, nullptr);
    ASSERT_EQ(agent->getCommandsNumber(), 4);
    EXPECT_TRUE(agent->isCommandRunning(2));
    EXPECT_TRUE(agent->isCommandRunning(3));
    frames(1);
    // The saved value 2 is carried over, and one more frame makes 3.
    EXPECT_EQ(value(agent, "extra"), 3);
}

// An authored "start" list starts its acts besides the "beginning" ones; a
// block the game saved starts only the acts it lists.
TEST_F(AuthoredScriptTest, AnAuthoredStartListAddsToTheBeginningActs)
{
    // Act 2 is the on-demand one, so without this list it would not start in either object.
    const std::string startAsked = "call('beginlist', 'start') call('addparamint', 2) call('endlist')";
    ZRV_SCR_Agent* authored = agentOf(placeWithScript("authored", startAsked));
    // The type "saved" is the only difference between the two blocks, so it alone decides how the
    // start list is read.
    ZRV_SCR_Agent* saved = agentOf(placeWithScript("saved", "call('setparamstring', 'type', 'saved') " + startAsked));
    for (ZRV_SCR_Agent* agent : {authored, saved})
        ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(authored->isCommandRunning(0));
    EXPECT_TRUE(authored->isCommandRunning(1));
    EXPECT_TRUE(authored->isCommandRunning(2));
    EXPECT_FALSE(saved->isCommandRunning(0));
    EXPECT_FALSE(saved->isCommandRunning(1));
    EXPECT_TRUE(saved->isCommandRunning(2));
    frames(1);
    // The reset takes 5 to 0 and the counting act then makes it 1.
    EXPECT_EQ(value(authored, "count"), 1);
    // Neither the reset nor the counting act was started, so the prototype's 5 is untouched.
    EXPECT_EQ(value(saved, "count"), 5);
}
