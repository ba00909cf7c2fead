#ifndef N_XMLSPREADSHEET_H
#define N_XMLSPREADSHEET_H
// An Excel 2003 XML workbook (SpreadsheetML), read through the file server so
// that assigns and archives apply. Open answers false on any failure and
// logs why; what a failure means is the caller's decision.
#include "xml/nxmltable.h"
#include <string>
#include <vector>

class TiXmlElement;

class nXmlSpreadSheet
{
public:
    void SetFilename(const char* name) { filename = name; }
    const nString& GetFilename() const { return filename; }

    bool Open();
    void Close();
    bool IsOpen() const { return isOpen; }

    // The worksheets in file order.
    int NumTables() const { return int(tables.size()); }
    const nXmlTable* TableAt(int index) const;

private:
    bool Parse(const std::string& text);
    bool ReadWorksheet(const TiXmlElement* sheet);
    bool ReadRow(const TiXmlElement* rowElement, int row, nXmlTable& table);
    // A whole-number attribute in [low, high]; an absent one leaves `value` as it is.
    bool ReadNumber(const TiXmlElement* element, const char* attribute, int low, int high, int& value);
    bool Fail(const TiXmlElement* element, const char* what);

    nString filename;
    bool isOpen = false;
    std::vector<nXmlTable> tables;
};

#endif
