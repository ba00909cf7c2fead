#ifndef N_XMLTABLE_H
#define N_XMLTABLE_H
// One worksheet of a workbook. Row 0 holds the column titles. Cells are kept
// sparse, so rows and cells skipped in the file cost nothing; a row or column
// outside the table reads as an invalid cell.
#include "xml/nxmltablecell.h"
#include <vector>

class nXmlTable
{
public:
    explicit nXmlTable(const nString& name) : name(name) {}

    const nString& Name() const { return name; }
    // One past the last row and column that hold a cell.
    int NumRows() const { return numRows; }
    int NumColumns() const { return numColumns; }

    // The column whose row-0 title is exactly that text, -1 when none is.
    int FindColumn(const char* title) const;
    const nXmlTableCell& Cell(int row, int column) const;
    // A title the table lacks is fatal.
    const nXmlTableCell& Cell(int row, const char* title) const;

    // For the reader: cells come in row order and, within a row, in column order.
    void AddCell(int row, int column, const nXmlTableCell& cell);

private:
    struct Entry
    {
        int row;
        int column;
        nXmlTableCell cell;
    };

    nString name;
    std::vector<Entry> entries;  // sorted by row, then column
    int numRows = 0;
    int numColumns = 0;
};

#endif
