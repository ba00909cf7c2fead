// The text server: localized texts through its locale server, dialogue
// workbooks, and dialogues played sentence by sentence with speech files,
// named booleans of the level and the demo humanoid as a speaker.
#include "level_fixture.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_TXT_Server.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimtrack.h"
#include "audio/nsound3.h"
#include "locale/nlocaleserver.h"
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// One worksheet; each row is "ID|Text|Value|Action|Actor", where an empty
// part is a cell the row leaves out, as editors write them.
std::string sheet(const std::string& name, const std::vector<std::string>& rows)
{
    std::string xml = " <Worksheet ss:Name=\"" + name + "\">\n  <Table>\n";
    for (const std::string& row : rows) {
        xml += "   <Row>";
        std::stringstream parts(row);
        std::string cell;
        bool skipped = false;
        for (int column = 1; std::getline(parts, cell, '|'); column++) {
            if (cell.empty()) {
                // A cell left out is only remembered here. The next written cell then carries its
                // 1-based column in ss:Index, so "s2||x;S7|ifjump|monk" gives "x;S7" the index 3,
                // and the cells after it follow on without one.
                skipped = true;
                continue;
            }
            xml += skipped ? "<Cell ss:Index=\"" + std::to_string(column) + "\">" : "<Cell>";
            xml += "<Data ss:Type=\"String\">" + cell + "</Data></Cell>";
            skipped = false;
        }
        xml += "</Row>\n";
    }
    return xml + "  </Table>\n </Worksheet>\n";
}

// Wraps finished worksheets in the spreadsheet root element. An empty string gives a well-formed
// workbook without tables, which the "none.xml" case relies on.
std::string workbook(const std::string& sheets)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
           " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n" +
           sheets + "</Workbook>\n";
}

// Title row put first in most of the sheets. A sheet holding just this row is a dialogue with no
// sentences, which the server treats differently from a sheet without any rows.
const char* const kTitles = "ID|Text|Value|Action|Actor";

// A silent 16-bit mono PCM file of that many seconds.
void writeWav(const std::string& path, double seconds)
{
    const uint32_t rate = 8000;
    // The frame count is cut to a whole number before it is doubled, so the size stays a multiple
    // of the 2-byte sample: 0.5 s gives 4000 samples and 8000 bytes.
    const uint32_t bytes = uint32_t(seconds * rate) * 2;
    // An ofstream does not create missing folders, so without this the open would fail when the
    // folder isn't there yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the number's bytes as they lie in memory. RIFF wants little-endian
    // fields, so the header comes out right on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own 8-byte chunk head: 44 header bytes minus 8 is 36, plus the
    // samples, so 8036 for half a second.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // Format chunk of 16 bytes: PCM, one channel, the sample rate, bytes per second, bytes per
    // sample frame and bits per sample. The byte rate and the frame size must agree with the
    // 16-bit mono data written below.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
}

// Fixture that holds the running text server and feeds it workbooks written into the test's home.
// A test usually calls load(), then play(), then steps the returned dialogue with next(), because
// playDialog() alone doesn't enter the first sentence.
class TextTest : public LevelTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to come first, since the server instance is fetched right after it.
        LevelTest::SetUp();
        text = ZRV_TXT_Server::getInstance();
        ASSERT_NE(text, nullptr);
    }

    // Writes the workbook into the home and loads it.
    void load(const std::string& sheets, const std::string& file = "dialogs_test.xml")
    {
        // The file goes under the home's system/text and is read back through the "system:" path,
        // so the two file names must stay in step.
        home.write("system/text/" + file, workbook(sheets));
        text->addDialogFile(("system:text/" + file).c_str());
    }
    ZRV_TXT_Dialog* play(const char* name)
    {
        // A non-fatal check, because gtest's ASSERT macros can't be used in a function that
        // returns a value. Callers go on with whatever dialogue the server reports as playing.
        EXPECT_TRUE(text->playDialog(name));
        return text->getPlayingDialog();
    }
    int logCount(const std::string& line) const
    {
        const std::string log = home.read("zorvan.log");
        int count = 0;
        // Counts plain substring matches and moves on by one character after each. Callers end the
        // text with a newline so that a longer message with the same beginning isn't counted.
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            count++;
        return count;
    }
    // Copies the characters into a std::string, so EXPECT_EQ compares the text and not two
    // pointers.
    std::string current(ZRV_TXT_Dialog* dialog) const { return dialog->getCurrentSentenceId().Get(); }

    ZRV_TXT_Server* text = nullptr;
};

TEST_F(TextTest, OpenMakesTheLocaleServerWhoseTextsTheServerAnswers)
{
    EXPECT_TRUE(text->isOpen());
    EXPECT_EQ(logCount("ZRV_TXT_Server: Opening TXT server!\n"), 1);
    nRoot* locale = nKernelServer::Instance()->Lookup("/sys/servers/locale");
    // The class is checked before the cast below, as static_cast itself would accept a node of
    // another class.
    ASSERT_TRUE(locale && locale->IsA("nlocaleserver"));
    EXPECT_TRUE(static_cast<nLocaleServer*>(locale)->IsOpen());

    home.write("system/text/texts_test.xml",
               workbook(sheet("menu", {"ID|Text", "newgame|New game", "quit|Leave"})));
    ASSERT_TRUE(lua("lookup('/sys/servers/text'):addtextfile('system:text/texts_test.xml')"));
    EXPECT_STREQ(text->getText("newgame").Get(), "New game");
    EXPECT_TRUE(text->hasText("quit"));
    // Keys are case sensitive. A missing one is answered with "Localize: " and the key, so
    // hasText() is the way to tell a real text from that substitute.
    EXPECT_STREQ(text->getText("Quit").Get(), "Localize: Quit");
    EXPECT_FALSE(text->hasText("Quit"));

    nSound3* speech = text->getSpeechSound();
    ASSERT_NE(speech, nullptr);
    EXPECT_TRUE(speech->IsAmbient());
    EXPECT_EQ(speech->GetCategory(), 2);
    EXPECT_TRUE(speech->IsStreaming());
    EXPECT_FALSE(speech->IsLooping());

    text->close();
    EXPECT_EQ(logCount("ZRV_TXT_Server: Closing TXT server!\n"), 1);
    // Closing drops the speech sound, so a pointer fetched earlier must not be used after close().
    EXPECT_EQ(text->getSpeechSound(), nullptr);
}

TEST_F(TextTest, OpeningAgainWhileTheLocaleServerExistsIsFatal)
{
    // The threadsafe style starts the test program anew for the child process instead of only
    // forking it, which matters when the engine may have other threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The locale server outlives close(), so the second open() finds it already there and ends the
    // process with code 1. It happens in the child process, so this test's own server stays open.
    EXPECT_EXIT(
        {
            text->close();
            text->open();
        },
        ::testing::ExitedWithCode(1), "ZRV_TXT_Server is only place where the texts could be managed!");
}

TEST_F(TextTest, WorkbooksBecomeDialoguesAndTheirProblemsAreLogged)
{
    // The first "talk" sheet repeats the ID s1, and a second sheet repeats the name "talk".
    // "titles" has a title row alone and "empty" has no row at all, so each of the loader's
    // messages has its own cause.
    load(sheet("talk", {kTitles, "s1|Hello|2|speech|monk", "s2||x;S7|ifjump|monk", "s1|Hi again|3;4|Speech|Zorvan",
                        "s3|Bye||exitgame|monk"}) +
         sheet("titles", {kTitles}) + sheet("talk", {kTitles, "other|Not loaded|1||monk"}) + sheet("empty", {}));

    ASSERT_TRUE(text->isDialog("talk"));
    ZRV_TXT_Dialog* talk = text->getDialog("talk");
    // Four rows but three sentences, because the second s1 is merged into the first.
    EXPECT_EQ(talk->getSentencesNumber(), 3);
    EXPECT_FALSE(talk->hasSentence("other"));
    EXPECT_EQ(logCount("Name of dialog table 'talk' is not unique!\n"), 1);

    // The repeated ID keeps its place, takes the later cells and appends the values.
    EXPECT_EQ(logCount("Sentence 's1' is not unique!\n"), 1);
    const ZRV_TXT_Sentence& s1 = talk->getSentence("s1");
    EXPECT_STREQ(s1.getText().Get(), "Hi again");
    EXPECT_STREQ(s1.getActorName().Get(), "Zorvan");
    // The first s1 row brings "2" and the second "3;4", split at the semicolon, so the values are
    // 2, 3, 4 and index 2 holds "4".
    ASSERT_EQ(s1.getValuesNumber(), 3);
    EXPECT_STREQ(s1.getValue(2).Get(), "4");
    // "Speech" is not "speech": a window action of that name.
    EXPECT_EQ(s1.getActionType(), ZRV_TXT_Sentence::A_WINDOW);
    EXPECT_STREQ(s1.getActionName().Get(), "Speech");

    const ZRV_TXT_Sentence& s2 = talk->getSentence("s2");
    EXPECT_EQ(s2.getActionType(), ZRV_TXT_Sentence::A_IFJUMP);
    // A built-in action is told by its type and has an empty name. An action name is kept for
    // window actions such as "exitgame" below.
    EXPECT_STREQ(s2.getActionName().Get(), "");
    EXPECT_STREQ(s2.getValue(1).Get(), "S7");
    EXPECT_STREQ(talk->getSentence("s3").getActionName().Get(), "exitgame");

    EXPECT_TRUE(text->isDialog("titles"));
    // A sheet with titles but no sentences loads without a message, while one without rows is
    // logged. Both still become dialogues that can be looked up.
    EXPECT_EQ(text->getDialog("titles")->getSentencesNumber(), 0);
    EXPECT_TRUE(text->isDialog("empty"));
    EXPECT_EQ(logCount("Dialog 'empty' don't contain sentences!\n"), 1);
    EXPECT_EQ(logCount("Dialog 'titles' don't contain sentences!\n"), 0);

    text->addDialogFile("system:text/nosuch.xml");
    EXPECT_EQ(logCount("Can't open dialog file 'system:text/nosuch.xml'!\n"), 1);
    load("", "none.xml");
    EXPECT_EQ(logCount("Dialog file 'system:text/none.xml' doesn't contain tables with any dialog.\n"), 1);
    EXPECT_FALSE(text->playDialog("nosuch"));
}

TEST_F(TextTest, RowsWithoutAnActionColumnAreSpeech)
{
    // Cells are matched to columns by their titles. Taken by position, "monk" in the fourth column
    // would be read as the action and the type would be a window action.
    load(sheet("plain", {"ID|Text|Value|Actor", "p1|Plain|1|monk"}));
    EXPECT_EQ(text->getDialog("plain")->getSentence("p1").getActionType(), ZRV_TXT_Sentence::A_SPEECH);
}

TEST_F(TextTest, ASpokenLineWaitsItsDisplayTimeOrItsSpeechFile)
{
    // The speech file is found by the sentence ID, so "voiced" plays dubbing:voiced.wav. It must
    // exist before next() reaches that sentence.
    writeWav(home.path() + "/dubbing/voiced.wav", 0.5);
    load(sheet("lines", {kTitles, "silent|Hello|2|speech|monk", "voiced|Hello|2||monk", "after||||monk"}));
    ZRV_TXT_Dialog* dialog = play("lines");
    EXPECT_TRUE(text->isDialogPlaying());
    // Before the first next() no sentence is current, and the time left is -1, the same value as
    // when a wait is over.
    EXPECT_DOUBLE_EQ(dialog->getTimeLeft(), -1.0);

    // No speech file: the display time plus the letters at 0.1 s each.
    ASSERT_TRUE(dialog->next());
    EXPECT_EQ(current(dialog), "silent");
    EXPECT_FALSE(text->getSpeechSound()->IsLoaded());
    // Value 2 plus five letters of "Hello" at 0.1 s makes 2.5 s.
    EXPECT_DOUBLE_EQ(dialog->getTimeLeft(), 2.5);
    text->update(1.0);
    EXPECT_DOUBLE_EQ(dialog->getTimeLeft(), 1.5);

    // With one: exactly until the speech ends.
    ASSERT_TRUE(dialog->next());
    nSound3* speech = text->getSpeechSound();
    ASSERT_TRUE(speech->IsLoaded());
    EXPECT_STREQ(speech->GetFilename(), "dubbing:voiced.wav");
    // While speech plays the time left is not a countdown. It stays at 1.0 and drops to -1.0 once
    // the sound has ended: 0.4 s is still inside the 0.5 s file, 0.6 s is past it.
    EXPECT_DOUBLE_EQ(dialog->getTimeLeft(), 1.0);
    frames(20);  // 0.4 s
    EXPECT_DOUBLE_EQ(dialog->getTimeLeft(), 1.0);
    frames(10);
    EXPECT_DOUBLE_EQ(dialog->getTimeLeft(), -1.0);

    // A line without a file unloads the last one.
    ASSERT_TRUE(dialog->next());
    EXPECT_FALSE(speech->IsLoaded());
}

TEST_F(TextTest, ActionsRunWithinOneNextUntilASentenceThatWaits)
{
    // The values of ifjump are a parameter name and the sentence to go to when it is true. The
    // rows form a loop s1, s2, s3, s4, s1 that is left through s5 once s3 has set "met".
    load(sheet("flow", {kTitles, "s1|Hi|1|speech|monk", "s2||met;s5|ifjump|monk", "s3||met|set|monk",
                        "s4||s1|jump|monk", "s5||brief_enemies|brief_enemies|monk", "s6|||sound|monk", "s7|Ünïcödé|1||monk"}));
    ZRV_RPG_Server* rpg = ZRV_RPG_Server::getInstance();
    ASSERT_NE(rpg, nullptr);
    // The first pass depends on "met" not existing yet. If the level defined it as true, the
    // ifjump would go to s5 at once.
    EXPECT_FALSE(rpg->isParam("met"));

    ZRV_TXT_Dialog* dialog = play("flow");
    ASSERT_TRUE(dialog->next());
    EXPECT_EQ(current(dialog), "s1");
    // "met" is missing: ifjump goes on, set makes it true, the jump returns to s1.
    ASSERT_TRUE(dialog->next());
    EXPECT_EQ(current(dialog), "s1");
    ASSERT_TRUE(rpg->isParam("met"));
    EXPECT_TRUE(rpg->getParam("met").getBool());
    // Now true: the same ifjump lands on the window action.
    ASSERT_TRUE(dialog->next());
    EXPECT_EQ(current(dialog), "s5");
    EXPECT_DOUBLE_EQ(dialog->getTimeLeft(), -1.0);
    // A "sound" keeps the time left as it was.
    ASSERT_TRUE(dialog->next());
    EXPECT_EQ(current(dialog), "s6");
    EXPECT_DOUBLE_EQ(dialog->getTimeLeft(), -1.0);
    // Letters, not bytes.
    ASSERT_TRUE(dialog->next());
    // "Ünïcödé" has seven letters, so 1 + 0.7 s. Counted as UTF-8 bytes it would be eleven and
    // give 2.1 s.
    EXPECT_DOUBLE_EQ(dialog->getTimeLeft(), 1.7);

    // Past the last row the server stops it.
    EXPECT_FALSE(dialog->next());
    EXPECT_FALSE(text->isDialogPlaying());
    EXPECT_FALSE(dialog->isPlaying());
    EXPECT_EQ(current(dialog), "");

    // Replayed, it starts again at its first sentence.
    ASSERT_EQ(play("flow"), dialog);
    ASSERT_TRUE(dialog->next());
    EXPECT_EQ(current(dialog), "s1");
    // Actors are counted by distinct name: seven rows of "monk" make one.
    EXPECT_EQ(dialog->getActorsNumber(), 1);
    EXPECT_STREQ(dialog->getActor(0).Get(), "monk");
}

TEST_F(TextTest, ADialogueWithoutSentencesStopsAtTheFirstNext)
{
    load(sheet("titles", {kTitles}));
    ZRV_TXT_Dialog* dialog = play("titles");
    EXPECT_FALSE(dialog->next());
    EXPECT_FALSE(text->isDialogPlaying());
}

TEST_F(TextTest, BrokenSentencesAndEndlessChainsStopTheDialogue)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        const char* invalid;
    };
    // A jump to an ID that doesn't exist, an ifjump without its target, and a set and a jump that
    // circle with no sentence that waits. In the last case next() has to break off by itself, and
    // it names l1 as the invalid sentence.
    const Case cases[] = {
        {"missing", {kTitles, "j1||nowhere|jump|monk"}, "j1"},
        {"novalue", {kTitles, "i1||flag|ifjump|monk"}, "i1"},
        {"loop", {kTitles, "l1||flag|set|monk", "l2||l1|jump|monk"}, "l1"},
    };
    std::string sheets;
    for (const Case& c : cases)
        sheets += sheet(c.name, c.rows);
    load(sheets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZRV_TXT_Dialog* dialog = play(c.name);
        EXPECT_FALSE(dialog->next());
        EXPECT_FALSE(text->isDialogPlaying());
        EXPECT_EQ(current(dialog), "");
        EXPECT_EQ(logCount(std::string("Dialog '") + c.name + "': invalid sentence '" + c.invalid + "'.\n"), 1);
    }
}

TEST_F(TextTest, TheSpeakerTalksAndPlaysItsAnimations)
{
    ZRV_GO_GameObject* object = level->findGameObject("humanoid");
    ASSERT_TRUE(object && object->getType() == ZRV_GO_GameObject::ACTOR);
    auto* monk = static_cast<ZRV_GO_Actor*>(object);
    nAnimTrack* talk = monk->getAnimEditor()->getTrack(ZRV_GO_Actor::T_TALK);
    nAnimTrack* hit = monk->getAnimEditor()->findTrack("hit");
    nAnimTrack* attack = monk->getAnimEditor()->findTrack("attack");
    frames(2);  // the timelines know their lengths once animated
    const double attackLength = attack->getTimeline()->GetDuration();
    ASSERT_GT(attackLength, 0.0);

    load(sheet("monk", {kTitles, "m1|Hello|1|speech|monk", "m2||hit|anim|monk", "m3||attack|animsync|monk",
                        "m4|Hi|1||Zorvan", "m5||attack|animsync|Zorvan"}));
    ZRV_TXT_Dialog* dialog = play("monk");
    EXPECT_EQ(dialog->getActorsNumber(), 2);
    // Actors are numbered in the order in which the rows first name them.
    EXPECT_STREQ(dialog->getActor(1).Get(), "Zorvan");
    dialog->setActorObject("monk", monk);
    EXPECT_EQ(dialog->getActorObject("monk"), monk);

    ASSERT_TRUE(dialog->next());
    EXPECT_TRUE(talk->isPlaying());

    // "anim" plays and goes on; "animsync" waits the timeline's length.
    ASSERT_TRUE(dialog->next());
    EXPECT_EQ(current(dialog), "m3");
    // A stopped track may still be blending out or may have ended already, so both states are
    // accepted.
    EXPECT_TRUE(talk->isFadingOut() || !talk->isPlaying());
    EXPECT_TRUE(hit->isPlaying());
    EXPECT_TRUE(attack->isPlaying());
    EXPECT_DOUBLE_EQ(dialog->getTimeLeft(), attackLength);

    // The next sentence stops the waited animation; "Zorvan" has no object,
    // so its lines play without a speaker and its animsync is skipped.
    ASSERT_TRUE(dialog->next());
    EXPECT_EQ(current(dialog), "m4");
    EXPECT_TRUE(attack->isFadingOut() || !attack->isPlaying());
    // m5 is skipped for want of an object and no row follows, so the dialogue ends within this
    // call.
    EXPECT_FALSE(dialog->next());

    // Stopping switches the talking off.
    play("monk");
    // The monk's object is still bound from the first run, so it talks again without another
    // setActorObject().
    ASSERT_TRUE(dialog->next());
    EXPECT_TRUE(talk->isPlaying() && !talk->isFadingOut());
    text->stopDialog();
    EXPECT_TRUE(talk->isFadingOut() || !talk->isPlaying());
}

}  // namespace
