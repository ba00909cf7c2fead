#ifndef N_XMLTABLECELL_H
#define N_XMLTABLECELL_H
// One cell of a workbook table. A cell that a row lacks is invalid and reads
// as the text "<invalid>", 0, false or a zero vector.
#include "kernel/nstring.h"
#include "math/vector3.h"
#include "math/vector4.h"

class nXmlTableCell
{
public:
    // An invalid cell.
    nXmlTableCell() = default;
    // boolean: the cell's data is of the SpreadsheetML type "Boolean".
    nXmlTableCell(const nString& text, bool boolean) : text(text), valid(true), boolean(boolean) {}

    bool IsValid() const { return valid; }
    const nString& AsString() const;
    // The leading integer or number of the text, as atoi and atof read it.
    int AsInt() const;
    float AsFloat() const;
    // A Boolean 1, or the text "true" in any case; everything else is false.
    bool AsBool() const;
    // The numbers of the text, separated by blanks, commas or semicolons;
    // missing ones are 0.
    vector3 AsVector3() const;
    vector4 AsVector4() const;

private:
    void ReadNumbers(float* values, int count) const;

    nString text;
    bool valid = false;
    bool boolean = false;
};

#endif
