#ifndef N_SCRIPTSERVER_H
#define N_SCRIPTSERVER_H
// Base of the script servers. Failures answer false with the error text in
// `result`, which the server also logs.
#include "kernel/nroot.h"
#include "kernel/nref.h"
#include "kernel/nstring.h"
#include <string>
#include <vector>

class nCmdProto;

class nScriptServer : public nRoot
{
public:
    // Runs a command string of the game's own (a script, a console line).
    virtual bool Run(const char* text, nString& result) = 0;
    // Reads the file through the file server and runs it.
    virtual bool RunScript(const char* file, nString& result) = 0;
    // Calls a global function without arguments.
    virtual bool RunFunction(const char* name, nString& result) = 0;
    // Runs Lua text that data carries, a call of a function of the game's
    // scripts by name with literal arguments (see nScriptCall); anything
    // else is refused with a log line. This server runs none.
    virtual bool RunCall(const char* text, nString& result);
    // Once per frame; false once the interpreter is unusable.
    virtual bool Trigger() { return true; }

    // "zrvgame: setlevelname expects (s)", the start of every argument error.
    static nString CmdExpectation(const nRoot* obj, const nCmdProto* proto);
};

#endif
