/*
 * Loads localized texts from workbooks into a hash map and answers lookups by ID. Open must come
 * before AddLocaleTable, which passes each table of the workbook to AddTable; lookups don't check
 * the open flag and simply find nothing after Close.
 */
#include "locale/nlocaleserver.h"
#include "xml/nxmlspreadsheet.h"
#include "kernel/nlog.h"

bool nLocaleServer::Open()
{
    isOpen = true;
    return true;
}

void nLocaleServer::Close()
{
    texts.clear();
    isOpen = false;
}

bool nLocaleServer::AddLocaleTable(const char* workbook)
{
    if (!isOpen) {
        n_printf("nLocaleServer: not open, can't add '%s'\n", workbook);
        return false;
    }
    nXmlSpreadSheet sheet;
    sheet.SetFilename(workbook);
    if (!sheet.Open()) {
        n_printf("nLocaleServer: can't open locale table '%s'\n", workbook);
        return false;
    }
    bool ok = true;
    // AddTable stands before && so that it still runs after an earlier table has failed.
    for (int i = 0; i < sheet.NumTables(); i++)
        ok = AddTable(*sheet.TableAt(i), workbook) && ok;
    return ok;
}

bool nLocaleServer::AddTable(const nXmlTable& table, const char* workbook)
{
    const int idColumn = table.FindColumn("ID");
    const int textColumn = table.FindColumn("Text");
    // Checked before the row loop, so a table that fails here adds no texts.
    if (idColumn < 0 || textColumn < 0) {
        n_printf("nLocaleServer: table '%s' of '%s' lacks the column 'ID' or 'Text'\n", table.Name().Get(), workbook);
        return false;
    }
    // Rows without an ID or a text are left out, so their IDs read as missing.
    for (int row = 1; row < table.NumRows(); row++) {
        const nXmlTableCell& id = table.Cell(row, idColumn);
        const nXmlTableCell& text = table.Cell(row, textColumn);
        // Assignment through [] lets a repeated ID take the later text, also within one table.
        if (id.IsValid() && !id.AsString().IsEmpty() && text.IsValid())
            texts[id.AsString().Std()] = text.AsString().Std();
    }
    return true;
}

nString nLocaleServer::GetLocaleText(const char* id) const
{
    auto it = texts.find(id);
    if (it != texts.end())
        return nString(it->second);
    return nString("Localize: ") + id;
}

bool nLocaleServer::HasLocaleText(const char* id) const
{
    return texts.count(id) != 0;
}
