/*
 * Loads locale tables from fixture workbooks and checks both the texts returned for ids and the
 * messages logged when a table is refused. The fixture captures the log, sets up the file and
 * locale classes and creates the server, but leaves it closed, so a test has to call Open before
 * adding tables.
 */
#include "locale/nlocalepackage.h"
#include "locale/nlocaleserver.h"
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Lines pile up and are never cleared, so the tests search the text for a message instead of
// comparing all of it.
class CaptureLog : public nLogHandler
{
public:
    void Print(const char* line) override { text += line; }
    std::string text;
};

// The server made the way the text server makes it, with the fixture
// workbooks behind the assign "texts:".
class LocaleTest : public ::testing::Test
{
protected:
    LocaleTest()
    {
        ks.SetLogHandler(&log);
        // Both packages come before New, which gives null for a class it doesn't know.
        nfilepackage();
        nlocalepackage();
        nFileServer2::Instance()->SetAssign("texts", LOCALE_FIXTURES);
        server = static_cast<nLocaleServer*>(ks.New("nlocaleserver", "/sys/servers/locale"));
    }
    std::string Text(const char* id) { return server->GetLocaleText(id).Std(); }

    // Declared before ks and so destroyed after it, because the kernel is given a pointer to this
    // handler.
    CaptureLog log;
    nKernelServer ks;
    nLocaleServer* server;
};

TEST_F(LocaleTest, TextsOfEveryTableByIdAndLaterFilesReplace)
{
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(server->IsA("nroot"));
    ASSERT_TRUE(server->Open());
    EXPECT_TRUE(server->AddLocaleTable("texts:texts.xml"));
    EXPECT_EQ(Text("menu_start"), "Start game");
    EXPECT_EQ(Text("shop_buy"), "Buy");  // columns found by title, in any order
    EXPECT_EQ(Text("menu_empty"), "");
    // An empty text is a valid entry, and only HasLocaleText tells it from a missing one.
    EXPECT_TRUE(server->HasLocaleText("menu_empty"));
    // Ids are case sensitive, and an unknown id comes back with the prefix "Localize: ".
    EXPECT_EQ(Text("Menu_Start"), "Localize: Menu_Start");
    EXPECT_FALSE(server->HasLocaleText("Menu_Start"));
    EXPECT_FALSE(server->HasLocaleText(""));

    // The table without the two columns is refused, the other one is added.
    EXPECT_FALSE(server->AddLocaleTable("texts:override.xml"));
    EXPECT_NE(log.text.find("nLocaleServer: table 'notes' of 'texts:override.xml' lacks the column 'ID' or 'Text'\n"),
              std::string::npos);
    // The call returned false, yet the usable table took effect: menu_quit has the new text, while
    // menu_start keeps the earlier one.
    EXPECT_EQ(Text("menu_quit"), "Leave");
    EXPECT_EQ(Text("menu_start"), "Start game");

    server->Close();
    EXPECT_FALSE(server->HasLocaleText("menu_start"));
}

TEST_F(LocaleTest, AddingFailsWhileClosedOrForAMissingWorkbook)
{
    // Nothing has opened the server yet, so even a workbook that exists is refused.
    EXPECT_FALSE(server->AddLocaleTable("texts:texts.xml"));
    EXPECT_NE(log.text.find("nLocaleServer: not open, can't add 'texts:texts.xml'\n"), std::string::npos);
    EXPECT_FALSE(server->HasLocaleText("menu_start"));

    server->Open();
    EXPECT_FALSE(server->AddLocaleTable("texts:nosuch.xml"));
    EXPECT_NE(log.text.find("nLocaleServer: can't open locale table 'texts:nosuch.xml'\n"), std::string::npos);
}

}  // namespace
