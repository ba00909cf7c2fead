#ifndef N_TCLCALLPARSER_H
#define N_TCLCALLPARSER_H
// Reads the Tcl form of an object file as data: commands of plain words
// ("quoted" and {braced} words, backslash escapes, comments), each word
// taken literally. Variables ($x), command substitution ([...]) and {*}
// are refused; nothing is evaluated.
#include "script/nscriptstatement.h"

class nTclCallParser
{
public:
    // False with the line and what was found; every argument is a Word.
    static bool Parse(const std::string& text, nScriptStatements& out, int& errorLine, std::string& error);
};

#endif
