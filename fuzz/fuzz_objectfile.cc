// Loads the input as an object file through the persistence server, in a
// fresh kernel for every input, so no input sees what an earlier one made.
// The reader parses the Lua or the Tcl form as data and builds the tree with
// the kernel's classes, the file server's and the scene nodes that models
// are made of; the same bytes also go through the parsers alone, with the
// end marker's check, as the check of call texts sees them. A load runs in
// an error trap, as the game loads levels and save games: a fatal error
// fails the load. Nothing may be written while a file loads, so a run
// touches no disk whatever the input calls.
#include "nfuzzfile.h"
#include "nfuzzlog.h"
#include "nfuzzpersistserver.h"
#include "file/nfileserver2.h"
#include "file/nfilepackage.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include "scene/nscenepackage.h"
#include "script/nluacallparser.h"
#include "script/ntclcallparser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = nFuzzFile::Write(data, size);
    std::string text(reinterpret_cast<const char*>(data), size);
    nScriptStatements statements;
    int line = 0;
    std::string error;
    nLuaCallParser::Parse(text, statements, line, error);
    statements.clear();
    nTclCallParser::Parse(text, statements, line, error);

    nFuzzLog log;
    nKernelServer ks;
    ks.SetLogHandler(&log);
    nfilepackage();
    ks.AddModule("npersistserver", [](nClass* cl, nKernelServer* k) {
        cl->SetInstanceSize(sizeof(nFuzzPersistServer));
        k->AddClass("nroot", cl);
        cl->BeginCmds();
        cl->EndCmds();
        return true;
    }, n_new_object<nFuzzPersistServer>);
    nscenepackage();
    nErrorTrap trap;
    try {
        ks.GetPersistence()->LoadObject(path.c_str(), "/fuzz/object");
    } catch (const nFatalError&) {
    }
    return 0;
}
