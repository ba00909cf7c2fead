/*
 * Keeps the cells of one worksheet as a sorted sparse list and finds them by position or by column
 * title. AddCell insists on ascending order, which lets Cell use a binary search and FindColumn
 * stop after row 0.
 */
#include "xml/nxmltable.h"
#include "kernel/nlog.h"
#include <algorithm>

int nXmlTable::FindColumn(const char* title) const
{
    for (const Entry& e : entries) {
        if (e.row != 0)
            break;
        if (e.cell.AsString() == title)
            return e.column;
    }
    return -1;
}

const nXmlTableCell& nXmlTable::Cell(int row, int column) const
{
    // Static, so the reference returned for a missing cell stays valid.
    static const nXmlTableCell invalidCell;
    auto before = [](const Entry& e, std::pair<int, int> key) {
        return e.row < key.first || (e.row == key.first && e.column < key.second);
    };
    auto it = std::lower_bound(entries.begin(), entries.end(), std::make_pair(row, column), before);
    if (it == entries.end() || it->row != row || it->column != column)
        return invalidCell;
    return it->cell;
}

const nXmlTableCell& nXmlTable::Cell(int row, const char* title) const
{
    int column = FindColumn(title);
    if (column < 0)
        n_error("nXmlTable::Cell: invalid column title '%s'!", title);
    return Cell(row, column);
}

void nXmlTable::AddCell(int row, int column, const nXmlTableCell& cell)
{
    n_assert(entries.empty() || entries.back().row < row ||
             (entries.back().row == row && entries.back().column < column));
    entries.push_back({row, column, cell});
    numRows = std::max(numRows, row + 1);
    // Rows differ in length, so the widest counts: last columns 4 and then 1 give 5.
    numColumns = std::max(numColumns, column + 1);
}
