/*
 * Holds what the script servers share: the wording of argument errors and a RunCall that refuses
 * and logs the text unless a derived server overrides it.
 */
#include "script/nscriptserver.h"
#include "kernel/ncmdproto.h"
#include "kernel/nlog.h"

nString nScriptServer::CmdExpectation(const nRoot* obj, const nCmdProto* proto)
{
    // A command without inputs ends in "expects ()".
    std::string letters = proto->GetNumInArgs() ? proto->GetInLetters() : "";
    return nString::Printf("%s: %s expects (%s)", obj->GetClass()->GetName(),
                           proto->GetName().c_str(), letters.c_str());
}

bool nScriptServer::RunCall(const char* text, nString& result)
{
    result.Format("refused '%s': %s runs no calls from data", text, GetClass()->GetName());
    n_printf("%s\n", result.Get());
    return false;
}
