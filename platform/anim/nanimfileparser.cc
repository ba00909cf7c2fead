/*
 * Reads the text form of an animation into groups of curves, line by line. Parse splits each line
 * into tokens and ParseLine sends them on: first the header, then group lines, each followed by
 * its curve lines. Curves go to the last group in the list, which is checked for completeness when
 * the next group starts or the text ends. The first failure stops the loop, and its message
 * carries file and line.
 */
#include "anim/nanimfileparser.h"
#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// Above this a key count is a typing error rather than a clip.
const int MaxKeys = 100000;

// Everything from a # on is a comment; without one, find gives npos and the whole line is kept.
// Blank and comment lines give no tokens, and a carriage return at the end is dropped as white
// space.
std::vector<std::string> Tokenize(const std::string& lineText)
{
    std::istringstream in(lineText.substr(0, lineText.find('#')));
    std::vector<std::string> tokens;
    std::string token;
    while (in >> token)
        tokens.push_back(token);
    return tokens;
}

// Locale-independent and strict: the whole token must be a finite number.
bool ToFloat(const std::string& s, float& out)
{
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // from_chars also reads inf and nan, so isfinite has to refuse them.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The whole token must be used up: 12.5 stops at the point and fails, and so does a value too
// large for int.
bool ToInt(const std::string& s, int& out)
{
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

bool nAnimFileParser::Parse(const std::string& text, const char* filename, nArray<nAnimGroup>& groups, nString& error)
{
    groups.Clear();
    nAnimFileParser parser(filename, groups);
    std::istringstream in(text);
    std::string lineText;
    bool ok = true;
    while (ok && std::getline(in, lineText)) {
        // Counted before the line is examined, blank lines included, so messages number lines from
        // the top of the text.
        ++parser.line;
        const std::vector<std::string> tokens = Tokenize(lineText);
        if (!tokens.empty())
            ok = parser.ParseLine(tokens);
    }
    if (ok)
        ok = parser.Finish();
    if (!ok) {
        error = parser.error;
        // A failed parse leaves no groups behind, not even those that were complete.
        groups.Clear();
    }
    return ok;
}

// Records the message and returns false, so a caller can report and leave in one statement.
bool nAnimFileParser::Fail(int atLine, const std::string& what)
{
    error = nString::Printf("%s:%d: %s", file, atLine, what.c_str());
    return false;
}

bool nAnimFileParser::ParseLine(const std::vector<std::string>& tokens)
{
    // Until the header has been accepted, any line with tokens is taken for it.
    if (!haveHeader)
        return ParseHeader(tokens);
    if (tokens[0] == "group")
        return ParseGroup(tokens);
    if (tokens[0] == "t" || tokens[0] == "r" || tokens[0] == "s")
        return ParseCurve(tokens);
    return Fail(line, "unknown keyword '" + tokens[0] + "'");
}

bool nAnimFileParser::ParseHeader(const std::vector<std::string>& tokens)
{
    if (tokens.size() != 2 || tokens[0] != "nanim")
        return Fail(line, "expected the header 'nanim 1'");
    if (tokens[1] != "1")
        return Fail(line, "unknown version '" + tokens[1] + "', this program reads version 1");
    haveHeader = true;
    return true;
}

// group <name> keys <n> keytime <seconds> loop <repeat|clamp>
bool nAnimFileParser::ParseGroup(const std::vector<std::string>& tokens)
{
    // The previous group gets no more curves, so it is checked now; CloseGroup has already set the
    // error if it fails.
    if (!groups.Empty() && !CloseGroup())
        return false;
    // Four keyword and value pairs make eight tokens, so a group name cannot contain spaces.
    if (tokens.size() != 8 || tokens[2] != "keys" || tokens[4] != "keytime" || tokens[6] != "loop")
        return Fail(line, "expected 'group <name> keys <n> keytime <seconds> loop <repeat|clamp>'");
    int numKeys;
    if (!ToInt(tokens[3], numKeys) || numKeys < 1 || numKeys > MaxKeys)
        return Fail(line, nString::Printf("key count '%s' is not a whole number from 1 to %d",
                                          tokens[3].c_str(), MaxKeys).Std());
    float keyTime;
    if (!ToFloat(tokens[5], keyTime) || keyTime <= 0.0f)
        return Fail(line, "key time '" + tokens[5] + "' is not a number above 0");
    nAnimGroup::LoopType loop;
    if (tokens[7] == "repeat")
        loop = nAnimGroup::Repeat;
    else if (tokens[7] == "clamp")
        loop = nAnimGroup::Clamp;
    else
        return Fail(line, "loop type '" + tokens[7] + "' is neither 'repeat' nor 'clamp'");

    nAnimGroup group;
    group.SetName(tokens[1].c_str());
    group.Setup(numKeys, keyTime, loop);
    groups.Append(group);
    // Kept for CloseGroup, which runs many lines later but reports the line where the group began.
    groupLine = line;
    return true;
}

// <t|r|s> followed by one key (the value for the whole group) or one key per
// group key; translation and scale keys have three numbers, rotations four.
bool nAnimFileParser::ParseCurve(const std::vector<std::string>& tokens)
{
    if (groups.Empty())
        return Fail(line, "curve before the first group");
    nAnimGroup& group = groups.Back();
    // The curve's position decides what it is, and the letter only confirms it. Curve 4 is the
    // rotation of bone 1, since 4 % 3 is 1 and 4 / 3 is 1, so its line must start with r.
    const int index = group.GetNumCurves();
    const nAnimCurve::Kind kind = nAnimCurve::KindOfCurve(index);
    if (tokens[0] != std::string(1, nAnimCurve::Letter(kind)))
        return Fail(line, nString::Printf("curve %d of group '%s' is the %s of bone %d: expected '%c', found '%s'",
                                          index, group.GetName(), nAnimCurve::KindName(kind), index / 3,
                                          nAnimCurve::Letter(kind), tokens[0].c_str()).Std());
    const size_t width = (kind == nAnimCurve::Rotation) ? 4 : 3;
    const size_t numbers = tokens.size() - 1;
    // A rotation in a group of 10 keys has either 4 numbers or 40. In a group of one key both
    // forms are the same.
    const size_t keyed = width * size_t(group.GetNumKeys());
    if (numbers != width && numbers != keyed)
        return Fail(line, nString::Printf("expected %zu numbers (one key) or %zu (%d keys), found %zu",
                                          width, keyed, group.GetNumKeys(), numbers).Std());
    nAnimCurve curve(kind);
    // Starts at 1 to skip the letter. The count check above ensures that each step finds a full
    // key: rotation keys start at tokens 1, 5, 9.
    for (size_t first = 1; first < tokens.size(); first += width) {
        // Translation and scale fill three places, and the fourth stays 0.
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (size_t i = 0; i < width; ++i)
            if (!ToFloat(tokens[first + i], v[i]))
                return Fail(line, "'" + tokens[first + i] + "' is not a number");
        vector4 key(v[0], v[1], v[2], v[3]);
        if (kind == nAnimCurve::Rotation) {
            const float len = key.len();
            // A rotation this close to zero has no direction to normalize.
            if (len < 1.0e-6f)
                return Fail(line, nString::Printf("rotation key %zu has no length", (first - 1) / width).Std());
            // Unit keys stay as written, so text written back reads the same.
            if (std::fabs(len - 1.0f) > 1.0e-6f)
                key.norm();
        }
        curve.AddKey(key);
    }
    group.AddCurve(curve);
    return true;
}

bool nAnimFileParser::Finish()
{
    // Keeps the reported line at 1 or above, even for an empty text.
    const int lastLine = n_max(line, 1);
    if (!haveHeader)
        return Fail(lastLine, "expected the header 'nanim 1'");
    if (groups.Empty())
        return Fail(lastLine, "no group");
    // No further group line follows the last group, so it is checked here.
    return CloseGroup();
}

// Curves come in threes per bone: 6 curves make two bones, while 7 leave one unfinished and are
// refused, as is a group without curves.
bool nAnimFileParser::CloseGroup()
{
    const nAnimGroup& group = groups.Back();
    if (group.GetNumCurves() == 0 || group.GetNumCurves() % 3 != 0)
        return Fail(groupLine, nString::Printf("group '%s' has %d curves; each bone needs three (t, r, s)",
                                               group.GetName(), group.GetNumCurves()).Std());
    return true;
}
