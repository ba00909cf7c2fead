#ifndef N_PERSISTSERVER_H
#define N_PERSISTSERVER_H
// Writes and reads object files. While an object file is written, each
// object's SaveCmds takes commands by code with GetCmd, fills their inputs
// in prototype order and writes them with PutCmd.
#include "kernel/nroot.h"
#include "kernel/nobjectpersistence.h"
#include "kernel/ncmd.h"
#include <memory>
#include <string>

class nPersistServer : public nRoot, public nObjectPersistence
{
public:
    nPersistServer();

    // A command of the object's class by code, owned by the server until PutCmd.
    nCmd* GetCmd(nRoot* obj, nFourCC code);
    // Writes the command as `call('name', ...)`; false when not writing.
    bool PutCmd(nCmd* cmd);

    // Object file of obj and its children; written to a temporary file and
    // renamed over the old one.
    bool SaveObject(nRoot* obj, const char* path) override;
    // The same text, without touching any file.
    bool SaveToString(nRoot* obj, std::string& out);
    nRoot* LoadObject(const char* path, const char* name) override;

protected:
    ~nPersistServer() override;

private:
    bool WriteObject(nRoot* obj, bool isRoot);

    std::string* out = nullptr;
    int depth = 0;
    std::unique_ptr<nCmd> pendingCmd;
};

#endif
