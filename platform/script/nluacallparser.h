#ifndef N_LUACALLPARSER_H
#define N_LUACALLPARSER_H
// Reads Lua text that may hold nothing but calls of a name with literal
// arguments, `name(arg, ...)`, one after the other (an optional ';' after
// each), with comments. An argument is a string, a number, true, false,
// nil, `lookup('path')`, or one of the writer's forms of infinity and NaN
// (1/0, -1/0, 0/0). Nothing is run: the text only becomes statements.
#include "script/nscriptstatement.h"

class nLuaCallParser
{
public:
    // False with the line and what was found when the text holds anything else.
    static bool Parse(const std::string& text, nScriptStatements& out, int& errorLine, std::string& error);
};

#endif
