#ifndef N_CMDPROTO_H
#define N_CMDPROTO_H
// A parsed command prototype: "outs_name_ins" with the letters v i f s b o.
#include "kernel/ntypes.h"
#include "kernel/narg.h"
#include <string>
#include <vector>

class nCmd;
typedef void (*nCmdHandler)(void* obj, nCmd* cmd);

class nCmdProto
{
public:
    // Fatal on a malformed prototype: command tables are fixed at build time.
    nCmdProto(const char* proto, nFourCC code, nCmdHandler handler);

    const std::string& GetName() const { return name; }
    const std::string& GetProtoDef() const { return protoDef; }
    nFourCC GetId() const { return id; }
    nCmdHandler GetHandler() const { return handler; }
    int GetNumInArgs() const { return int(inTypes.size()); }
    int GetNumOutArgs() const { return int(outTypes.size()); }
    nArg::Type GetInType(int i) const { return inTypes[size_t(i)]; }
    nArg::Type GetOutType(int i) const { return outTypes[size_t(i)]; }
    // The input letters, for error messages ("ffff").
    std::string GetInLetters() const;

private:
    static std::vector<nArg::Type> ParseTypes(const std::string& letters, const char* proto);

    std::string protoDef;
    std::string name;
    nFourCC id;
    nCmdHandler handler;
    std::vector<nArg::Type> inTypes;
    std::vector<nArg::Type> outTypes;
};

#endif
