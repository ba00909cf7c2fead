#ifndef N_PERSISTSERVER_H
#define N_PERSISTSERVER_H
// Writes and reads object files. While an object file is written, each
// object's SaveCmds takes commands by code with GetCmd, fills their inputs
// in prototype order and writes them with PutCmd.
//
// The form (always written as Lua; docs/formats.md has it whole):
//   -- $parser:nluaserver$ $class:<module>$ $end$
//   call('<command>', <inputs>...)          the root's save commands
//   new('<module>', '<name>')               then each child in child order
//   sel('<name>')
//       call(...)                           its commands and children
//   sel('..')
//   -- $end$                                required when the header says $end$
// Files are read as data, never run: only these three statements with
// literal arguments, in the Lua form or in Tcl words ("ntclserver").
#include "kernel/nroot.h"
#include "kernel/nobjectpersistence.h"
#include "kernel/ncmd.h"
#include <memory>
#include <string>

class nPersistServer : public nRoot, public nObjectPersistence
{
public:
    nPersistServer();

    // A command of the object's class by code, owned by the server until
    // PutCmd; an unknown code is fatal.
    nCmd* GetCmd(nRoot* obj, nFourCC code);
    // Writes the command as `call('name', ...)`; false when not writing.
    bool PutCmd(nCmd* cmd);

    // Object file of obj and its children; written to a temporary file and
    // renamed over the old one. Nothing is written when a SaveCmds fails.
    bool SaveObject(nRoot* obj, const char* path) override;
    // The same text, without touching any file.
    bool SaveToString(nRoot* obj, std::string& out);
    // Loads the file as the object at `name` (absolute or relative to the
    // current object). On failure everything the load made is released.
    nRoot* LoadObject(const char* path, const char* name, nString* reason = nullptr) override;

protected:
    ~nPersistServer() override;

private:
    bool WriteObject(nRoot* obj);
    void WriteObjectArgument(const nRoot* obj, const nCmd* cmd);
    void WriteIndent();
    nRoot* Load(const char* path, const char* name, nString& reason);

    std::string* out = nullptr;
    int depth = 0;
    nRoot* savedRoot = nullptr;
    nRoot* writing = nullptr;
    std::unique_ptr<nCmd> pendingCmd;
};

#endif
