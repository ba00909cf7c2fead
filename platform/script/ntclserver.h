#ifndef N_TCLSERVER_H
#define N_TCLSERVER_H
// The Tcl 8.6 script server at "/sys/servers/tcl": the object vocabulary of
// nTclBinding in a safe interpreter (no files, no processes). Object files
// of the Tcl form are read as data by the persistence server, not here.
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

protected:
    ~nTclServer() override;

private:
    // The result, or the error with "file:line: " before it when a file is named.
    static bool Evaluate(Tcl_Interp* in, const std::string& text, const char* file, nString& result);
    bool Logged(bool ok, const nString& result);

    Tcl_Interp* interp = nullptr;
};

#endif
