/*
 * Builds line and whole-file access on the virtual Read, Write, GetSize and Tell of the class that
 * implements them.
 */
#include "file/nfile.h"
#include <cstring>

bool nFile::GetLine(nString& line)
{
    std::string text;
    char c;
    bool any = false;
    while (Read(&c, 1) == 1) {
        any = true;
        if (c == '\n')
            break;
        text += c;
    }
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    line = text;
    // An empty line returns true with empty text, and a last line without a newline still counts;
    // false means no byte was left.
    return any;
}

int nFile::PutS(const char* text)
{
    return Write(text, int(strlen(text)));
}

std::string nFile::ReadAll()
{
    int left = GetSize() - Tell();
    std::string data(size_t(left > 0 ? left : 0), '\0');
    if (!data.empty())
        data.resize(size_t(Read(data.data(), int(data.size()))));
    return data;
}
