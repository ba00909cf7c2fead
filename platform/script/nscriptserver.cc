#include "script/nscriptserver.h"
#include "kernel/ncmdproto.h"

nString nScriptServer::CmdExpectation(const nRoot* obj, const nCmdProto* proto)
{
    std::string letters = proto->GetNumInArgs() ? proto->GetInLetters() : "";
    return nString::Printf("%s: %s expects (%s)", obj->GetClass()->GetName(),
                           proto->GetName().c_str(), letters.c_str());
}
