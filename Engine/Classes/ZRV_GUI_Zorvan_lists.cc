// The GUI's actors and items lists, read from workbooks.
#include "ZRV_GUI_Zorvan.h"
#include "kernel/nlog.h"
#include "xml/nxmlspreadsheet.h"
#include "xml/nxmltable.h"

// Opens the workbook and hands back its one table; null (after the message
// the caller's texts give) when there is none to read.
static const nXmlTable* openList(nXmlSpreadSheet& book, const ZRV_DT_String& file, const char* cantOpen,
                                 const char* notOne, const char* empty)
{
    // The three texts are used as printf formats, so each needs exactly one %s. The first two
    // receive the file name, the last one the table's name.
    book.SetFilename(file.Get());
    if (!book.Open()) {
        n_message(cantOpen, file.Get());
        return nullptr;
    }
    if (book.NumTables() != 1) {
        n_printf(notOne, file.Get());
        return nullptr;
    }
    const nXmlTable* table = book.TableAt(0);
    // Both loaders start at row 1, so a table holding only row 0 passes here and simply yields no
    // entries.
    if (table->NumRows() < 1) {
        n_printf(empty, table->Name().Get());
        return nullptr;
    }
    // The table comes from the book, so the callers finish with it before they close the book.
    return table;
}

void ZRV_GUI_Zorvan::setActorsFile(const ZRV_DT_String& file)
{
    nXmlSpreadSheet book;
    const nXmlTable* table = openList(book, file, "Can't open actors file '%s'!\n",
                                      "Actors file '%s' must contain exactly one table with actors.\n",
                                      "Actors list '%s' is empty!\n");
    // A null table skips the loop, and Close below still runs.
    for (int row = 1; table && row < table->NumRows(); row++) {
        std::string id = table->Cell(row, "ID").AsString().Get();
        // This test has to come before m_actors[id], which would insert the id. The map is not
        // cleared first, so an id loaded by an earlier call counts as a duplicate too. The break
        // gives up this row and those after it but keeps the ones already read.
        if (m_actors.count(id)) {
            n_printf("Actor '%s' is not unique!\n", id.c_str());
            break;
        }
        ActorEntry& entry = m_actors[id];
        entry.brush = table->Cell(row, "Brush").AsString();
        entry.color = table->Cell(row, "Color").AsVector4();
    }
    book.Close();
}

void ZRV_GUI_Zorvan::setItemsFile(const ZRV_DT_String& file)
{
    nXmlSpreadSheet book;
    const nXmlTable* table = openList(book, file, "ZRV_GUI_Zorvan: Can't open items file '%s'!\n",
                                      "ZRV_GUI_Zorvan: Items file '%s' must contain exactly one table with items.\n",
                                      "ZRV_GUI_Zorvan: Items list '%s' is empty!\n");
    if (table) {
        static const char* const titles[4] = {"Brush", "BrushOff", "BrushOn", "BrushHL"};
        int columns[4];
        // The columns are looked up once for all rows; a negative number marks a title the table
        // lacks.
        for (int i = 0; i < 4; i++)
            columns[i] = table->FindColumn(titles[i]);
        for (int row = 1; row < table->NumRows(); row++) {
            std::string id = table->Cell(row, "ID").AsString().Get();
            if (m_items.count(id)) {
                n_printf("ZRV_GUI_Zorvan: Item '%s' is not unique!\n", id.c_str());
                break;
            }
            ItemEntry& entry = m_items[id];
            ZRV_DT_String* fields[4] = {&entry.brush, &entry.brushOff, &entry.brushOn, &entry.brushHL};
            // Each brush is optional: a missing column or an invalid cell leaves the field as the
            // new entry had it.
            for (int i = 0; i < 4; i++)
                if (columns[i] >= 0 && table->Cell(row, columns[i]).IsValid())
                    *fields[i] = table->Cell(row, columns[i]).AsString();
        }
    }
    book.Close();
}
