/*
 * Implements the formatting, searching, splitting and file-name parts of nString on top of
 * std::string. Searches answer -1 when nothing is found, and the cutting methods return new
 * strings, while the converting and stripping ones change the text in place. The file-name helpers
 * work on the text alone and never look at the disk.
 */
#include "kernel/nstring.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

void nString::AppendInt(int i)
{
    str += std::to_string(i);
}

void nString::AppendFloat(float f)
{
    char buf[64];
    // Always six decimals: 0.5 appends "0.500000".
    snprintf(buf, sizeof(buf), "%f", double(f));
    str += buf;
}

void nString::FormatV(const char* fmt, va_list args)
{
    va_list copy;
    // Measuring uses up a va_list, so it runs on a copy and the original is left for the real
    // pass.
    va_copy(copy, args);
    int len = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (len < 0) {
        str.clear();
        return;
    }
    // One byte more for the terminator, which the assign below leaves out again.
    std::vector<char> buf(size_t(len) + 1);
    vsnprintf(buf.data(), buf.size(), fmt, args);
    str.assign(buf.data(), size_t(len));
}

void nString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

nString nString::Printf(const char* fmt, ...)
{
    nString s;
    va_list args;
    va_start(args, fmt);
    s.FormatV(fmt, args);
    va_end(args);
    return s;
}

int nString::FindChar(char c, int start) const
{
    size_t pos = str.find(c, size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int nString::FindLastOf(const char* chars) const
{
    size_t pos = str.find_last_of(chars);
    return pos == std::string::npos ? -1 : int(pos);
}

nString nString::SubString(int from, int count) const
{
    // A start outside the text gives an empty string, while a count past the end is cut: "nebula"
    // from 4 with count 10 gives "la". A negative count takes the rest.
    if (from < 0 || from >= Length())
        return nString();
    return nString(str.substr(size_t(from), size_t(count)));
}

nString nString::Substitute(const char* what, const char* with) const
{
    size_t whatLen = strlen(what);
    // An empty pattern would match at the same position forever.
    if (whatLen == 0)
        return *this;
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t hit = str.find(what, pos);
        if (hit == std::string::npos)
            break;
        out.append(str, pos, hit - pos);
        out += with;
        // Continues behind the match, so inserted text is not searched again: "aaa" with "aa"
        // replaced by "b" gives "ba".
        pos = hit + whatLen;
    }
    out.append(str, pos, std::string::npos);
    return nString(out);
}

void nString::ToLower()
{
    std::transform(str.begin(), str.end(), str.begin(), [](unsigned char c) { return char(tolower(c)); });
}

void nString::ToUpper()
{
    std::transform(str.begin(), str.end(), str.begin(), [](unsigned char c) { return char(toupper(c)); });
}

void nString::Strip(const char* chars)
{
    size_t first = str.find_first_not_of(chars);
    // Nothing but strip characters, or no text at all. Past this point a last character to keep
    // must exist.
    if (first == std::string::npos) {
        str.clear();
        return;
    }
    size_t last = str.find_last_not_of(chars);
    str = str.substr(first, last - first + 1);
}

std::vector<nString> nString::Tokenize(const char* separators) const
{
    std::vector<nString> tokens;
    size_t pos = 0;
    while (pos < str.size()) {
        // Skipping the whole run of separators is what drops empty tokens: "a,,b" split at ","
        // gives "a" and "b".
        size_t start = str.find_first_not_of(separators, pos);
        if (start == std::string::npos)
            break;
        size_t end = str.find_first_of(separators, start);
        if (end == std::string::npos)
            end = str.size();
        tokens.emplace_back(str.substr(start, end - start));
        pos = end;
    }
    return tokens;
}

int nString::AsInt() const
{
    // Text that doesn't start with a number gives 0, which can't be told from a real "0".
    return atoi(str.c_str());
}

float nString::AsFloat() const
{
    return float(atof(str.c_str()));
}

bool nString::AsBool() const
{
    // "TRUE" and "1" are true; anything else, such as "yes", is false.
    return strcasecmp(str.c_str(), "true") == 0 || str == "1";
}

const char* nString::GetExtension() const
{
    size_t dot = str.find_last_of('.');
    size_t sep = str.find_last_of("/\\:");
    // A dot before the last separator belongs to a directory, so "a.b/c" has no extension. A
    // trailing dot gives an empty extension, not null.
    if (dot == std::string::npos || (sep != std::string::npos && sep > dot))
        return nullptr;
    return str.c_str() + dot + 1;
}

bool nString::CheckExtension(const char* ext) const
{
    const char* own = GetExtension();
    return own && strcasecmp(own, ext) == 0;
}

void nString::StripExtension()
{
    const char* ext = GetExtension();
    // The extra 1 removes the dot: in "a.tga" the extension starts at 2, so the text is cut to
    // length 1.
    if (ext)
        str.resize(size_t(ext - str.c_str()) - 1);
}

nString nString::ExtractFileName() const
{
    size_t sep = str.find_last_of("/\\:");
    return sep == std::string::npos ? *this : nString(str.substr(sep + 1));
}

nString nString::ExtractDirName() const
{
    size_t sep = str.find_last_of("/\\:");
    // Keeps the separator, so directory and file name joined give the original path.
    return sep == std::string::npos ? nString() : nString(str.substr(0, sep + 1));
}

void nString::ConvertBackslashes()
{
    std::replace(str.begin(), str.end(), '\\', '/');
}
