/*
 * Turns Tcl text into a list of statements by using Tcl's parser without its evaluator. Parse cuts
 * off one command at a time and keeps a running line number; wordText joins the pieces of each
 * word and refuses those that would need evaluation. The first failure ends the reading, and
 * statements completed before it stay in the output.
 */
#include "script/ntclcallparser.h"
#include <tcl.h>
#include <algorithm>
#include <mutex>

namespace {

int linesIn(const char* from, const char* to)
{
    return int(std::count(from, to, '\n'));
}

// The literal text of one word, or false with what was found.
bool wordText(const Tcl_Token* word, std::string& out, std::string& error)
{
    if (word->type == TCL_TOKEN_EXPAND_WORD) {
        error = "found '{*}'";
        return false;
    }
    // The word's component tokens follow it directly in the array, so they are at indexes 1 to
    // numComponents. The kinds accepted here have no components of their own, which makes a step
    // of one enough.
    for (int i = 1; i <= word->numComponents; i++) {
        const Tcl_Token& part = word[i];
        switch (part.type) {
        case TCL_TOKEN_TEXT:
            out.append(part.start, size_t(part.size));
            break;
        case TCL_TOKEN_BS: {
            char buf[TCL_UTF_MAX + 1];
            // Decodes one escape into UTF-8 bytes: the two characters \t become a single tab.
            int length = Tcl_UtfBackslash(part.start, nullptr, buf);
            out.append(buf, size_t(length));
            break;
        }
        case TCL_TOKEN_COMMAND:
            // At most 40 bytes are quoted, so a long script in brackets doesn't fill the message.
            error = "found the command substitution '" + std::string(part.start, size_t(std::min(part.size, 40))) + "'";
            return false;
        case TCL_TOKEN_VARIABLE:
            error = "found the variable '" + std::string(part.start, size_t(std::min(part.size, 40))) + "'";
            return false;
        default:
            error = "found a Tcl word that is not plain text";
            return false;
        }
    }
    // A std::string can hold a NUL, but code that reads the word as a C string would stop there
    // and see a shorter one.
    if (out.find('\0') != std::string::npos) {
        error = "found a word with a NUL byte";
        return false;
    }
    return true;
}

}  // namespace

bool nTclCallParser::Parse(const std::string& text, nScriptStatements& out, int& errorLine, std::string& error)
{
    static std::once_flag initOnce;
    std::call_once(initOnce, [] { Tcl_FindExecutable(nullptr); });
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    const char* at = begin;
    int line = 1;
    while (at < end) {
        Tcl_Parse parse;
        if (Tcl_ParseCommand(nullptr, at, int(end - at), 0, &parse) != TCL_OK) {
            // The command's start gives a better line than the reading position, which may lie
            // before blank lines and comments; it is used only if it points into the text.
            errorLine = line + linesIn(at, parse.commandStart >= at && parse.commandStart <= end ? parse.commandStart : at);
            error = "found Tcl words that don't close";
            Tcl_FreeParse(&parse);
            return false;
        }
        const char* start = parse.commandStart;
        const char* next = parse.commandStart + parse.commandSize;
        line += linesIn(at, start);
        nScriptStatement statement;
        statement.line = line;
        bool ok = true;
        const Tcl_Token* token = parse.tokenPtr;
        for (int w = 0; ok && w < parse.numWords; w++) {
            std::string word;
            ok = wordText(token, word, error);
            if (w == 0)
                statement.name = word;
            else
                statement.args.push_back({nScriptValue::Word, false, 0.0, word});
            // Steps over the word and its components to the next word: a plain word is two tokens,
            // itself and its text.
            token += token->numComponents + 1;
        }
        int words = parse.numWords;
        Tcl_FreeParse(&parse);
        if (!ok) {
            errorLine = line;
            return false;
        }
        // Trailing blank lines or comments parse as a command of no words and yield no statement.
        if (words > 0)
            out.push_back(std::move(statement));
        // Without progress the loop would read the same place forever.
        if (next <= at)
            break;
        line += linesIn(start, next);
        at = next;
    }
    return true;
}
