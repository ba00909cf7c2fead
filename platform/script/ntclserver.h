#ifndef N_TCLSERVER_H
#define N_TCLSERVER_H
// The Tcl 8.6 script server at "/sys/servers/tcl". It reads the object
// files whose header names "ntclserver", each in a fresh safe interpreter
// with only the object vocabulary of nTclBinding.
#include "script/nscriptserver.h"

struct Tcl_Interp;

class nTclServer : public nScriptServer
{
public:
    nTclServer();

    bool Run(const char* text, nString& result) override;
    bool RunScript(const char* file, nString& result) override;
    // Calls a command (a proc) without arguments.
    bool RunFunction(const char* name, nString& result) override;
    bool RunObjectFile(const std::string& text, const char* file,
                       nCreatedObjects& created, nString& result) override;

protected:
    ~nTclServer() override;

private:
    // The result, or the error with "file:line: " before it when a file is named.
    static bool Evaluate(Tcl_Interp* in, const std::string& text, const char* file, nString& result);
    bool Logged(bool ok, const nString& result);

    Tcl_Interp* interp = nullptr;
    int loads = 0;
};

#endif
