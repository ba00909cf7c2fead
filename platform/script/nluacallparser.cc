/*
 * Turns text into statements with a hand-written recursive descent scanner. Parse drives one
 * Scanner, which goes from statement to argument list to value, each step starting where the
 * shared position stands and moving it on. A step that fails sets the shared error text and
 * returns false, and its callers pass that false straight up. The line counter has to follow the
 * line breaks consumed, since statements and errors both take their line from it.
 */
#include "script/nluacallparser.h"
#include <cctype>
#include <cstdlib>
#include <locale.h>

namespace {

// The cast matters: isalpha is undefined for negative values, which a plain char holds for bytes
// above 127 where char is signed.
bool isNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

class Scanner
{
public:
    explicit Scanner(const std::string& t) : text(t) {}

    // Succeeds only at the end of the text. On failure, out keeps the statements read before the
    // bad one.
    bool Statements(nScriptStatements& out)
    {
        for (;;) {
            if (!SkipSpace())
                return false;
            if (AtEnd())
                return true;
            nScriptStatement statement;
            // Taken before the call is read, because its arguments may span several lines.
            statement.line = line;
            if (!Statement(statement))
                return false;
            out.push_back(std::move(statement));
            if (!SkipSpace())
                return false;
            // Takes one ';' per call: a second one, or one at the start of the text, fails as a
            // missing call.
            if (Peek() == ';')
                pos++;
        }
    }

    int line = 1;
    std::string error;

private:
    bool AtEnd() const { return pos >= text.size(); }
    // Past the end this gives a NUL character, so callers can compare without a bounds check of
    // their own.
    char Peek(size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }

    // What stands at the current position, for error texts.
    std::string Found() const
    {
        if (AtEnd())
            return "the end of the text";
        size_t end = pos;
        if (isNameChar(text[pos]))
            while (end < text.size() && isNameChar(text[end]))
                end++;
        else
            end++;
        std::string word = text.substr(pos, end - pos);
        if (word.size() == 1 && !std::isprint(static_cast<unsigned char>(word[0])))
            return "a control byte";
        return "'" + word + "'";
    }

    // Found reads from pos, so a caller that has moved past the offending word sets pos back
    // first. The result is always false, to be returned directly.
    bool Fail(const std::string& expected)
    {
        error = "expected " + expected + ", found " + Found();
        return false;
    }

    // '[' '='* '[' at pos: the level, else -1.
    int LongBracketLevel() const
    {
        if (Peek() != '[')
            return -1;
        // A local index, so looking ahead leaves pos alone. '[[' gives 0, '[==[' gives 2 and '[=x'
        // gives -1.
        size_t p = pos + 1;
        int level = 0;
        while (p < text.size() && text[p] == '=') {
            level++;
            p++;
        }
        return p < text.size() && text[p] == '[' ? level : -1;
    }

    // A long bracket's body from its opening at pos; false when it never closes.
    bool LongBracket(int level, std::string* body)
    {
        pos += size_t(level) + 2;
        // a line break right after the opening is not part of the text
        if (Peek() == '\r' || Peek() == '\n') {
            char first = text[pos++];
            // Two unlike characters, such as CR LF, are one line break; of two equal ones only the
            // first is dropped.
            if ((Peek() == '\r' || Peek() == '\n') && Peek() != first)
                pos++;
            line++;
        }
        // The closing bracket must have the same level: for level 2 it is ']==]', and a ']]'
        // before it is plain text.
        std::string close = "]" + std::string(size_t(level), '=') + "]";
        size_t end = text.find(close, pos);
        if (end == std::string::npos) {
            error = "a long string or comment that never ends";
            return false;
        }
        for (size_t i = pos; i < end; i++)
            line += text[i] == '\n';
        if (body)
            body->assign(text, pos, end - pos);
        pos = end + close.size();
        return true;
    }

    // Fails only on a long comment that never closes.
    bool SkipSpace()
    {
        while (!AtEnd()) {
            char c = Peek();
            if (c == '\n') {
                line++;
                pos++;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                pos++;
            } else if (c == '-' && Peek(1) == '-') {
                pos += 2;
                int level = LongBracketLevel();
                if (level >= 0) {
                    if (!LongBracket(level, nullptr))
                        return false;
                } else {
                    // Stops before the line break so that the outer loop counts it.
                    while (!AtEnd() && Peek() != '\n')
                        pos++;
                }
            } else {
                break;
            }
        }
        return true;
    }

    std::string Name()
    {
        size_t start = pos;
        while (!AtEnd() && isNameChar(Peek()))
            pos++;
        return text.substr(start, pos - start);
    }

    bool Statement(nScriptStatement& statement)
    {
        if (!isNameStart(Peek()))
            return Fail("a call");
        size_t start = pos;
        statement.name = Name();
        if (!SkipSpace())
            return false;
        if (Peek() != '(') {
            // Back to the name, so that 'x = 1' is reported as found 'x' and not '='.
            pos = start;
            return Fail("a call");
        }
        return Arguments(statement.args, true);
    }

    // From '(' to ')'; nested: whether lookup('path') is allowed.
    bool Arguments(std::vector<nScriptValue>& args, bool nested)
    {
        pos++;
        if (!SkipSpace())
            return false;
        // The empty list is accepted only here; after a comma a value must follow, so 'f(1,)'
        // fails.
        if (Peek() == ')') {
            pos++;
            return true;
        }
        for (;;) {
            nScriptValue value;
            if (!SkipSpace() || !Value(value, nested) || !SkipSpace())
                return false;
            args.push_back(std::move(value));
            if (Peek() == ')') {
                pos++;
                return true;
            }
            if (Peek() != ',')
                return Fail("',' or ')'");
            pos++;
        }
    }

    bool Value(nScriptValue& value, bool nested)
    {
        char c = Peek();
        if (c == '\'' || c == '"') {
            value.kind = nScriptValue::String;
            return QuotedString(value.text);
        }
        int level = LongBracketLevel();
        if (level >= 0) {
            value.kind = nScriptValue::String;
            return LongBracket(level, &value.text) && NoNul(value.text);
        }
        if (c == '-' || c == '.' || std::isdigit(static_cast<unsigned char>(c)))
            return Number(value);
        if (!isNameStart(c))
            return Fail("a literal argument");
        size_t start = pos;
        std::string word = Name();
        if (word == "true" || word == "false") {
            value.kind = nScriptValue::Bool;
            value.b = word == "true";
            return true;
        }
        // No kind is set: nil leaves the value as it was constructed.
        if (word == "nil")
            return true;
        // Inside a lookup nested is false, so lookup(lookup('a')) falls through to the literal
        // argument error.
        if (word == "lookup" && nested) {
            std::vector<nScriptValue> inner;
            if (!SkipSpace())
                return false;
            size_t open = pos;
            if (Peek() == '(' && Arguments(inner, false) && inner.size() == 1 &&
                inner[0].kind == nScriptValue::String) {
                value.kind = nScriptValue::Path;
                value.text = inner[0].text;
                return true;
            }
            // An empty error means that the argument list was absent, or well formed but not one
            // string; a more exact error from inside is kept.
            if (error.empty()) {
                pos = open;
                error = "lookup takes one literal path";
            }
            return false;
        }
        pos = start;
        return Fail("a literal argument");
    }

    bool NoNul(const std::string& s)
    {
        if (s.find('\0') == std::string::npos)
            return true;
        error = "a string with a NUL byte";
        return false;
    }

    bool QuotedString(std::string& out)
    {
        char quote = text[pos++];
        for (;;) {
            // A bare line break is an error; one after a backslash goes into the text.
            if (AtEnd() || Peek() == '\n') {
                error = "a string that never ends";
                return false;
            }
            char c = text[pos++];
            if (c == quote)
                return NoNul(out);
            if (c != '\\') {
                out += c;
                continue;
            }
            if (AtEnd()) {
                error = "a string that never ends";
                return false;
            }
            char e = text[pos++];
            switch (e) {
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'v': out += '\v'; break;
            case '\n': out += '\n'; line++; break;
            default:
                if (std::isdigit(static_cast<unsigned char>(e))) {
                    // Takes at most three digits: '\0651' gives code 65 and then a plain '1',
                    // while '\300' is over the limit.
                    int code = e - '0';
                    for (int i = 0; i < 2 && std::isdigit(static_cast<unsigned char>(Peek())); i++)
                        code = code * 10 + (text[pos++] - '0');
                    if (code > 255) {
                        error = "an escape above 255 in a string";
                        return false;
                    }
                    out += char(code);
                } else {
                    out += e;  // \\, \', \" and any other character stand for themselves
                }
            }
        }
    }

    // A numeral as Lua reads it (decimal with fraction and exponent, or hex),
    // in the C locale whatever the process's locale.
    bool Numeral(double& out)
    {
        size_t start = pos;
        // Needed because strtod would also accept words such as inf or nan, and because an empty
        // word would pass the end check below.
        bool digitFirst = std::isdigit(static_cast<unsigned char>(Peek())) ||
                          (Peek() == '.' && std::isdigit(static_cast<unsigned char>(Peek(1))));
        while (digitFirst && !AtEnd()) {
            char c = Peek();
            // A sign belongs to the numeral only right after an exponent letter: '1e-5' is one
            // word, while '1-5' stops after the 1.
            bool sign = (c == '+' || c == '-') && (text[pos - 1] == 'e' || text[pos - 1] == 'E');
            if (!isNameChar(c) && c != '.' && !sign)
                break;
            pos++;
        }
        std::string word = text.substr(start, pos - start);
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        char* end = nullptr;
        bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
        out = hex ? double(strtoull(word.c_str(), &end, 16)) : strtod_l(word.c_str(), &end, cLocale);
        // The whole word must convert: '12ab' stops at the a, and '0x1.8' at the dot, since hex is
        // read as an integer.
        if (!digitFirst || *end != '\0') {
            pos = start;
            return Fail("a number");
        }
        return true;
    }

    bool Number(nScriptValue& value)
    {
        value.kind = nScriptValue::Number;
        bool negative = Peek() == '-';
        if (negative) {
            pos++;
            if (!SkipSpace())
                return false;
        }
        if (!Numeral(value.number))
            return false;
        // Negated before the division, so that -1/0 becomes minus infinity.
        if (negative)
            value.number = -value.number;
        if (!SkipSpace())
            return false;
        if (Peek() != '/')
            return true;
        // the writer's infinities and NaN: a numeral over zero
        pos++;
        double divisor = 1.0;
        if (!SkipSpace() || !Numeral(divisor))
            return false;
        // '4/2' ends here; past this point the divisor is zero, and the division gives an
        // infinity, or NaN for 0/0.
        if (divisor != 0.0) {
            error = "an expression: only 1/0, -1/0 and 0/0 may divide";
            return false;
        }
        value.number = value.number / divisor;
        return true;
    }

    // Only a reference, so the text must outlive the scanner.
    const std::string& text;
    size_t pos = 0;
};

}  // namespace

// errorLine and error are written only on failure; out is appended to, not cleared.
bool nLuaCallParser::Parse(const std::string& text, nScriptStatements& out, int& errorLine, std::string& error)
{
    Scanner scanner(text);
    if (scanner.Statements(out))
        return true;
    errorLine = scanner.line;
    error = scanner.error;
    return false;
}
