/*
 * Checks that a piece of Lua text is one plain call and hands back its name and arguments as data.
 * Parse lets nLuaCallParser split the text into statements, then narrows the answer step by step;
 * Require runs the same check for callers that want an exception instead of a reason.
 */
#include "script/nscriptcall.h"
#include "script/nluacallparser.h"
#include <cstring>
#include <stdexcept>

namespace {

bool isKeyword(const std::string& name)
{
    static const char* const keywords[] = {"and",   "break", "do",  "else", "elseif", "end",   "false",
                                           "for",   "function", "if", "in", "local",  "nil",   "not",
                                           "or",    "repeat", "return", "then", "true", "until", "while"};
    for (const char* k : keywords)
        if (name == k)
            return true;
    return false;
}

}  // namespace

bool nScriptCall::Parse(const char* text, nScriptStatement& call, std::string& reason)
{
    nScriptStatements statements;
    int line = 0;
    if (!nLuaCallParser::Parse(text ? text : "", statements, line, reason))
        return false;
    if (statements.size() != 1) {
        reason = statements.empty() ? "no call" : "more than one call";
        return false;
    }
    // The statement moves out before the last two checks, so call may hold a rejected one: it
    // counts only when the result is true.
    call = std::move(statements[0]);
    // "if('x')" has the shape of a call, so only the name gives a keyword away.
    if (isKeyword(call.name)) {
        reason = "'" + call.name + "' is not a function name";
        return false;
    }
    for (const nScriptValue& arg : call.args) {
        if (arg.kind == nScriptValue::Path) {
            reason = "expected a literal argument, found 'lookup'";
            return false;
        }
    }
    return true;
}

void nScriptCall::Require(const char* text)
{
    // The parsed call is dropped: the form is checked here, not whether such a function exists.
    nScriptStatement call;
    std::string reason;
    if (!Parse(text, call, reason))
        throw std::runtime_error(std::string("'") + (text ? text : "") +
                                 "' is not a call of a function by name with literal arguments: " + reason);
}
