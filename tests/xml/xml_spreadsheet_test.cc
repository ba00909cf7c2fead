/*
 * Writes small Excel 2003 XML workbooks to a temporary directory, opens them through
 * nXmlSpreadSheet and compares the tables and cells that come out. The fixture's helpers wrap a
 * body in workbook tags, write it over the same file and reopen the same sheet object, so one test
 * can go through many workbooks. Broken input must leave the sheet closed and empty, with a reason
 * in a log that the fixture captures. The conversions of a single cell are tested apart, on cells
 * built directly from text.
 */
#include "xml/nxmlspreadsheet.h"
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class CaptureLog : public nLogHandler
{
public:
    // Lines are appended as they come, so the text grows until a test clears it.
    void Print(const char* line) override { text += line; }
    std::string text;
};

const char* const Head =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
    " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";

// The text goes in unescaped, so a caller who needs markup characters must write them as entities.
std::string Str(const char* text)
{
    return std::string("<Cell><Data ss:Type=\"String\">") + text + "</Data></Cell>";
}

// A workbook on disk behind the assign "tmp:".
class XmlTest : public ::testing::Test
{
protected:
    XmlTest()
    {
        // The members are constructed before this body runs, so the kernel server already exists
        // for these calls.
        nfilepackage();
        ks.SetLogHandler(&log);
        // mkdtemp() writes the final name over the X's, so the pattern must be a writable array
        // and not a pointer to a literal. Each test gets a directory of its own.
        char pattern[] = "/tmp/zrv_xml_XXXXXX";
        root = std::string(mkdtemp(pattern)) + "/";
        nFileServer2::Instance()->SetAssign("tmp", root.c_str());
    }
    ~XmlTest() override { std::filesystem::remove_all(root); }

    // Opens the workbook made of `body` between the workbook tags.
    bool OpenBody(const std::string& body)
    {
        return OpenText(Head + body + "</Workbook>\n");
    }
    bool OpenText(const std::string& text)
    {
        // The stream is a temporary that ends with this statement, which flushes and closes the
        // file before the sheet opens it.
        std::ofstream(root + "book.xml", std::ios::binary) << text;
        sheet.SetFilename("tmp:book.xml");
        return sheet.Open();
    }

    // The order of these members matters. They are destroyed from last to first, so the sheet goes
    // while the kernel server is alive, and the log outlives the server that was given its
    // address.
    CaptureLog log;
    nKernelServer ks;
    std::string root;
    nXmlSpreadSheet sheet;
};

TEST_F(XmlTest, ReadsTablesRowsAndCellsWithSkips)
{
    ASSERT_TRUE(OpenBody(
        "<Worksheet ss:Name=\"guns\"><Table>\n"
        " <Row>" + Str("ID") + Str("Attack") + "<Cell ss:Index=\"4\"><Data ss:Type=\"String\">Price</Data></Cell></Row>\n"
        " <Row>" + Str("uzi") + "<Cell><Data ss:Type=\"Number\">3</Data></Cell>" + Str("x") + Str("1 2 3") + "</Row>\n"
        " <Row ss:Index=\"4\"><Cell ss:MergeAcross=\"1\">" "<Data ss:Type=\"String\">wide</Data></Cell>" + Str("after") +
        "</Row>\n"
        " <Row><Cell ss:StyleID=\"s1\"/><Cell><Data ss:Type=\"String\">a &amp; b&#10;c</Data></Cell></Row>\n"
        "</Table></Worksheet>\n"
        "<Worksheet ss:Name=\"empty\"/>\n"));
    ASSERT_EQ(sheet.NumTables(), 2);
    const nXmlTable& t = *sheet.TableAt(0);
    EXPECT_STREQ(t.Name().Get(), "guns");
    // Indices in the file count from 1 and those in the table from 0. ss:Index="4" on the third
    // row element makes it row 3, the next element becomes row 4, and the skipped row 2 still
    // counts.
    EXPECT_EQ(t.NumRows(), 5);
    EXPECT_EQ(t.NumColumns(), 4);
    EXPECT_EQ(t.FindColumn("Price"), 3);
    // Titles are matched by exact case, and -1 means there is no such column.
    EXPECT_EQ(t.FindColumn("price"), -1);
    EXPECT_STREQ(t.Cell(1, "ID").AsString().Get(), "uzi");
    EXPECT_EQ(t.Cell(1, "Attack").AsInt(), 3);
    EXPECT_STREQ(t.Cell(1, "Price").AsString().Get(), "1 2 3");
    // Row 2 was skipped with ss:Index; the merged cell covers columns 0 and 1.
    EXPECT_FALSE(t.Cell(2, "ID").IsValid());
    EXPECT_STREQ(t.Cell(3, 0).AsString().Get(), "wide");
    EXPECT_FALSE(t.Cell(3, 1).IsValid());
    // ss:MergeAcross="1" takes one column beyond the cell's own, so the next cell lands in column
    // 2.
    EXPECT_STREQ(t.Cell(3, 2).AsString().Get(), "after");
    // A style-only cell holds nothing; entities come through.
    EXPECT_FALSE(t.Cell(4, 0).IsValid());
    EXPECT_STREQ(t.Cell(4, 1).AsString().Get(), "a & b\nc");
    // Outside the table.
    EXPECT_STREQ(t.Cell(99, 0).AsString().Get(), "<invalid>");
    EXPECT_FALSE(t.Cell(-1, 2).IsValid());
    // A worksheet without a Table element still counts as a table, with no rows.
    EXPECT_EQ(sheet.TableAt(1)->NumRows(), 0);
}

TEST_F(XmlTest, RichTextAndPrefixedNamesRead)
{
    ASSERT_TRUE(OpenText(
        "<?xml version=\"1.0\"?>\n<ss:Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
        "<ss:Worksheet ss:Name=\"s\"><ss:Table><ss:Row><ss:Cell>"
        "<ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\"><B>big</B>  gun</ss:Data>"
        "</ss:Cell></ss:Row></ss:Table></ss:Worksheet></ss:Workbook>"));
    // Text is gathered across the nested B element, and both blanks after it are kept.
    EXPECT_STREQ(sheet.TableAt(0)->Cell(0, 0).AsString().Get(), "big  gun");
}

TEST(XmlCell, ReadingRules)
{
    // `boolean` is the flag passed to the cell's constructor; the other fields are what each
    // reading of the text must give.
    struct Case
    {
        const char* text;
        bool boolean;
        int i;
        float f;
        bool b;
        vector4 v;
    };
    // Numbers are read from the front and the rest is ignored, so "12abc" gives 12. "1" is true
    // only in a cell flagged boolean, while "TRUE" is true without the flag. Vectors split at
    // commas, semicolons and blanks: "1, 2;3  4 5" gives 1, 2, 3, 4 and drops the 5, and missing
    // components are 0.
    const Case cases[] = {
        {"12abc", false, 12, 12.0f, false, {12, 0, 0, 0}},
        {"-2.5", false, -2, -2.5f, false, {-2.5f, 0, 0, 0}},
        {"1", true, 1, 1.0f, true, {1, 0, 0, 0}},
        {"1", false, 1, 1.0f, false, {1, 0, 0, 0}},
        {"0", true, 0, 0.0f, false, {0, 0, 0, 0}},
        {"TRUE", false, 0, 0.0f, true, {0, 0, 0, 0}},
        {"yes", false, 0, 0.0f, false, {0, 0, 0, 0}},
        {"1, 2;3  4 5", false, 1, 1.0f, false, {1, 2, 3, 4}},
        {"", false, 0, 0.0f, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        nXmlTableCell cell(c.text, c.boolean);
        EXPECT_TRUE(cell.IsValid());
        EXPECT_EQ(cell.AsInt(), c.i);
        EXPECT_FLOAT_EQ(cell.AsFloat(), c.f);
        EXPECT_EQ(cell.AsBool(), c.b);
        vector4 v = cell.AsVector4();
        EXPECT_EQ(v.x, c.v.x);
        EXPECT_EQ(v.y, c.v.y);
        EXPECT_EQ(v.z, c.v.z);
        EXPECT_EQ(v.w, c.v.w);
        EXPECT_EQ(cell.AsVector3().z, c.v.z);
    }
    // A default cell differs from one holding empty text: that one is valid, this one is not,
    // though both read as zero.
    nXmlTableCell invalid;
    EXPECT_STREQ(invalid.AsString().Get(), "<invalid>");
    EXPECT_EQ(invalid.AsInt(), 0);
    EXPECT_EQ(invalid.AsFloat(), 0.0f);
    EXPECT_FALSE(invalid.AsBool());
    EXPECT_EQ(invalid.AsVector3().x, 0.0f);
}

TEST_F(XmlTest, BrokenWorkbooksFailToOpenWithAReason)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* logged;
    };
    const std::string table = "<Worksheet><Table>";
    const std::string end = "</Table></Worksheet></Workbook>";
    std::string deep;
    // The elements are opened and never closed. The expected message is the one about depth, so
    // nesting must be checked while reading and not after the end is reached.
    for (int i = 0; i < 50000; i++)
        deep += "<B>";
    // An index must move forward: a row 2 after row 3 fails, and so does a cell 1 after a first
    // cell that already took column 1. 99999999999 does not fit 32 bits. The byte e9 opens a
    // three-byte UTF-8 sequence, but a "<" follows it.
    const Case cases[] = {
        {"not xml", "<Workbook><Worksheet>", "line 1: "},
        {"cut short", std::string(Head) + "<Worksheet>\n<Table>\n", "line 6: "},
        {"other root", "<?xml version=\"1.0\"?><html/>", "not an Excel 2003 XML workbook"},
        {"row backwards", Head + table + "<Row ss:Index=\"3\"/><Row ss:Index=\"2\"/>" + end,
         "line 4: bad Index \"2\""},
        {"cell repeats", Head + table + "<Row>" + Str("a") + "<Cell ss:Index=\"1\"/></Row>" + end, "bad Index \"1\""},
        {"huge index", Head + table + "<Row ss:Index=\"99999999999\"/>" + end, "bad Index"},
        {"no number", Head + table + "<Row><Cell ss:MergeAcross=\"x\"/></Row>" + end, "bad MergeAcross"},
        {"not utf-8", Head + table + "<Row>" + Str("caf\xe9") + "</Row>" + end, "line 4: not UTF-8 text"},
        {"too deep", Head + table + "<Row><Cell><Data ss:Type=\"String\">" + deep, "line 4: elements nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the search.
        log.text.clear();
        EXPECT_FALSE(OpenText(c.text));
        EXPECT_FALSE(sheet.IsOpen());
        EXPECT_EQ(sheet.NumTables(), 0);
        EXPECT_NE(log.text.find("nXmlSpreadSheet: 'tmp:book.xml'"), std::string::npos) << log.text;
        EXPECT_NE(log.text.find(c.logged), std::string::npos) << log.text;
    }
    sheet.SetFilename("tmp:missing.xml");
    EXPECT_FALSE(sheet.Open());
}

TEST_F(XmlTest, UnknownColumnTitleIsFatal)
{
    ASSERT_TRUE(OpenBody("<Worksheet><Table><Row>" + Str("ID") + "</Row></Table></Worksheet>"));
    // FindColumn() answers an unknown title with -1, but reading a cell by such a title ends the
    // process with code 1.
    EXPECT_EXIT(sheet.TableAt(0)->Cell(1, "Text"), ::testing::ExitedWithCode(1),
                "nXmlTable::Cell: invalid column title 'Text'!");
}

}  // namespace
