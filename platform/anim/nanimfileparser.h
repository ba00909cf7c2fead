#ifndef N_ANIMFILEPARSER_H
#define N_ANIMFILEPARSER_H
// Reads the text form of animation files (docs/formats.md, "Animations").
#include "anim/nanimgroup.h"
#include "kernel/narray.h"
#include "kernel/nstring.h"
#include <string>
#include <vector>

class nAnimFileParser
{
public:
    // Fills `groups` from `text`; on failure answers false with `error` set
    // to "<filename>:<line>: <what is wrong>".
    static bool Parse(const std::string& text, const char* filename, nArray<nAnimGroup>& groups, nString& error);

private:
    nAnimFileParser(const char* filename, nArray<nAnimGroup>& groups) : file(filename), groups(groups) {}

    bool ParseLine(const std::vector<std::string>& tokens);
    bool ParseHeader(const std::vector<std::string>& tokens);
    bool ParseGroup(const std::vector<std::string>& tokens);
    bool ParseCurve(const std::vector<std::string>& tokens);
    bool CloseGroup();
    bool Finish();
    bool Fail(int atLine, const std::string& what);

    const char* file;
    nArray<nAnimGroup>& groups;
    nString error;
    int line = 0;
    int groupLine = 0;
    bool haveHeader = false;
};

#endif
