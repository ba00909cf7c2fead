// Opens the input as an Excel XML workbook and reads the cells of its first
// rows in every way the role-playing tables and the dialogues read them.
#include "nfuzzfile.h"
#include "nfuzzlog.h"
#include "xml/nxmlspreadsheet.h"
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nFuzzLog::MakeKernel();
    nXmlSpreadSheet sheet;
    sheet.SetFilename(nFuzzFile::Write(data, size).c_str());
    if (!sheet.Open())
        return 0;
    for (int t = 0; t < sheet.NumTables(); t++) {
        const nXmlTable* table = sheet.TableAt(t);
        table->FindColumn("ID");
        // the sheet may be huge and sparse: its corner is enough
        for (int row = 0; row < std::min(table->NumRows(), 64); row++) {
            for (int column = 0; column < std::min(table->NumColumns(), 64); column++) {
                const nXmlTableCell& cell = table->Cell(row, column);
                cell.AsString();
                cell.AsInt();
                cell.AsFloat();
                cell.AsBool();
                cell.AsVector4();
            }
        }
    }
    return 0;
}
