/*
 * Converts a cell's text to the type asked for, anew on each call. The two vector readers share
 * ReadNumbers, which splits the text into tokens.
 */
#include "xml/nxmltablecell.h"
#include <cstdlib>
#include <strings.h>

const nString& nXmlTableCell::AsString() const
{
    static const nString invalidText("<invalid>");
    return valid ? text : invalidText;
}

int nXmlTableCell::AsInt() const
{
    return valid ? atoi(text.Get()) : 0;
}

float nXmlTableCell::AsFloat() const
{
    return valid ? float(atof(text.Get())) : 0.0f;
}

bool nXmlTableCell::AsBool() const
{
    if (!valid)
        return false;
    // A 1 counts only in a Boolean cell; a number cell holding 1 reads as false.
    return (boolean && text == "1") || strcasecmp(text.Get(), "true") == 0;
}

vector3 nXmlTableCell::AsVector3() const
{
    float v[3];
    ReadNumbers(v, 3);
    return vector3(v[0], v[1], v[2]);
}

vector4 nXmlTableCell::AsVector4() const
{
    float v[4];
    ReadNumbers(v, 4);
    return vector4(v[0], v[1], v[2], v[3]);
}

void nXmlTableCell::ReadNumbers(float* values, int count) const
{
    std::vector<nString> tokens;
    if (valid)
        tokens = text.Tokenize(" \t\r\n,;");
    // "1;2" read as three numbers gives 1, 2, 0.
    for (int i = 0; i < count; i++)
        values[i] = i < int(tokens.size()) ? float(atof(tokens[size_t(i)].Get())) : 0.0f;
}
