#include "xml/nxmlspreadsheet.h"
#include "file/nfileserver2.h"
#include "kernel/nlog.h"
#include <tinyxml.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Excel's own sheet size.
const int MaxRows = 1048576;
const int MaxColumns = 16384;
// Far deeper than any workbook nests its elements (rich text included), and
// shallow enough for the parser, which recurses once per level.
const int MaxDepth = 256;

int LineAt(const std::string& text, size_t end)
{
    return 1 + int(std::count(text.begin(), text.begin() + std::min(end, text.size()), '\n'));
}

size_t SkipPast(const std::string& text, size_t from, const char* close)
{
    const size_t at = text.find(close, from);
    return at == std::string::npos ? text.size() : at + strlen(close);
}

// The byte offset of the first byte that breaks UTF-8 (or is a NUL), or
// npos. The parser reads past the end of the text on some broken sequences.
size_t FindBadUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        const bool badLead = lead == 0 || extra < 0 || (extra == 1 && lead < 0xC2) || lead > 0xF4;
        if (badLead || i + size_t(extra) >= text.size() + (extra == 0 ? 1 : 0))
            return i;
        for (int k = 1; k <= extra; k++)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return i;
        i += size_t(extra) + 1;
    }
    return std::string::npos;
}

// The line of the first element that opens deeper than MaxDepth, or 0.
// A rough walk over the tags: comments, sections and declarations are
// skipped, quoted attribute values may hold '>'.
int FindTooDeep(const std::string& text)
{
    int depth = 0;
    for (size_t i = text.find('<'); i < text.size(); i = text.find('<', i)) {
        if (text.compare(i, 4, "<!--") == 0) {
            i = SkipPast(text, i, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = SkipPast(text, i, "]]>");
        } else if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
            i = SkipPast(text, i, ">");
        } else if (text.compare(i, 2, "</") == 0) {
            depth--;
            i = SkipPast(text, i, ">");
        } else {
            size_t end = i + 1;
            for (char quote = 0; end < text.size() && (quote || text[end] != '>'); end++)
                if (text[end] == '"' || text[end] == '\'')
                    quote = quote == text[end] ? 0 : (quote ? quote : text[end]);
            if (end < text.size() && text[end - 1] != '/' && ++depth > MaxDepth)
                return LineAt(text, i);
            i = end;
        }
    }
    return 0;
}

// Element and attribute names are compared without their namespace prefix
// ("ss:Index" and "Index" are one name).
const char* LocalName(const char* name)
{
    const char* colon = strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool IsNamed(const TiXmlElement* element, const char* name)
{
    return strcmp(LocalName(element->Value()), name) == 0;
}

const char* FindAttribute(const TiXmlElement* element, const char* name)
{
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        if (strcmp(LocalName(a->Name()), name) == 0)
            return a->Value();
    return nullptr;
}

// The children of `parent` with that local name, in order.
const TiXmlElement* FirstChild(const TiXmlElement* parent, const char* name)
{
    for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
        if (IsNamed(e, name))
            return e;
    return nullptr;
}

const TiXmlElement* NextSibling(const TiXmlElement* element, const char* name)
{
    for (const TiXmlElement* e = element->NextSiblingElement(); e; e = e->NextSiblingElement())
        if (IsNamed(e, name))
            return e;
    return nullptr;
}

// All text below a node: rich-text data wraps parts of it in format tags.
void AppendText(const TiXmlNode* node, std::string& out)
{
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlText* text = child->ToText())
            out += text->Value();
        else
            AppendText(child, out);
    }
}

}  // namespace

bool nXmlSpreadSheet::Open()
{
    Close();
    std::string bytes;
    if (!nFileServer2::Instance()->ReadFile(filename.Get(), bytes))
        return false;
    if (!Parse(bytes)) {
        tables.clear();
        return false;
    }
    isOpen = true;
    return true;
}

void nXmlSpreadSheet::Close()
{
    tables.clear();
    isOpen = false;
}

const nXmlTable* nXmlSpreadSheet::TableAt(int index) const
{
    n_assert(index >= 0 && index < NumTables());
    return &tables[size_t(index)];
}

bool nXmlSpreadSheet::Parse(const std::string& text)
{
    // Cell texts keep their blanks and line ends.
    TiXmlBase::SetCondenseWhiteSpace(false);
    const size_t bad = FindBadUtf8(text);
    if (bad != std::string::npos) {
        n_printf("nXmlSpreadSheet: '%s' line %d: not UTF-8 text\n", filename.Get(), LineAt(text, bad));
        return false;
    }
    if (const int line = FindTooDeep(text)) {
        n_printf("nXmlSpreadSheet: '%s' line %d: elements nested deeper than %d\n", filename.Get(), line, MaxDepth);
        return false;
    }
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (doc.Error()) {
        // the parser knows no place for an error at the end of the text
        const int line = doc.ErrorRow() > 0 ? doc.ErrorRow() : LineAt(text, text.size());
        n_printf("nXmlSpreadSheet: '%s' line %d: %s\n", filename.Get(), line, doc.ErrorDesc());
        return false;
    }
    const TiXmlElement* workbook = doc.RootElement();
    if (!workbook || !IsNamed(workbook, "Workbook"))
        return Fail(workbook, "not an Excel 2003 XML workbook");
    for (const TiXmlElement* sheet = FirstChild(workbook, "Worksheet"); sheet; sheet = NextSibling(sheet, "Worksheet"))
        if (!ReadWorksheet(sheet))
            return false;
    return true;
}

bool nXmlSpreadSheet::ReadWorksheet(const TiXmlElement* sheet)
{
    const char* name = FindAttribute(sheet, "Name");
    tables.emplace_back(nString(name ? name : ""));
    nXmlTable& table = tables.back();
    const TiXmlElement* tableElement = FirstChild(sheet, "Table");
    if (!tableElement)
        return true;
    int row = 0;
    for (const TiXmlElement* r = FirstChild(tableElement, "Row"); r; r = NextSibling(r, "Row"), row++) {
        // ss:Index counts from 1 and only skips forward.
        int index = row + 1;
        if (!ReadNumber(r, "Index", row + 1, MaxRows, index))
            return false;
        if (index > MaxRows)
            return Fail(r, "row beyond the last row");
        row = index - 1;
        if (!ReadRow(r, row, table))
            return false;
    }
    return true;
}

bool nXmlSpreadSheet::ReadRow(const TiXmlElement* rowElement, int row, nXmlTable& table)
{
    int column = 0;
    for (const TiXmlElement* c = FirstChild(rowElement, "Cell"); c; c = NextSibling(c, "Cell")) {
        int index = column + 1;
        if (!ReadNumber(c, "Index", column + 1, MaxColumns, index))
            return false;
        if (index > MaxColumns)
            return Fail(c, "cell beyond the last column");
        column = index - 1;
        // A cell without data (only a style) holds no value.
        if (const TiXmlElement* data = FirstChild(c, "Data")) {
            std::string text;
            AppendText(data, text);
            const char* type = FindAttribute(data, "Type");
            table.AddCell(row, column, nXmlTableCell(nString(text), type && strcmp(type, "Boolean") == 0));
        }
        // A merged cell covers MergeAcross columns beyond its own.
        int span = 0;
        if (!ReadNumber(c, "MergeAcross", 0, MaxColumns, span))
            return false;
        column += 1 + span;
    }
    return true;
}

bool nXmlSpreadSheet::ReadNumber(const TiXmlElement* element, const char* attribute, int low, int high, int& value)
{
    const char* text = FindAttribute(element, attribute);
    if (!text)
        return true;
    char* end = nullptr;
    errno = 0;
    long number = strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || number < low || number > high) {
        nString what;
        what.Format("bad %s \"%s\"", attribute, text);
        return Fail(element, what.Get());
    }
    value = int(number);
    return true;
}

bool nXmlSpreadSheet::Fail(const TiXmlElement* element, const char* what)
{
    n_printf("nXmlSpreadSheet: '%s' line %d: %s\n", filename.Get(), element ? element->Row() : 0, what);
    return false;
}
