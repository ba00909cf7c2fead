// Loads the input as an object file through the persistence server, in a
// fresh kernel for every input, so no input sees what an earlier one made.
// Beside the kernel's and the script classes, the scene nodes that models
// are made of. An object file may call any script command of any object:
// this kernel's classes have none that write or delete a file, so a run
// touches no disk. The load runs in an error trap, as the game loads levels
// and save games: a fatal error fails the load.
#include "nfuzzfile.h"
#include "nfuzzlog.h"
#include "nfuzzpersistserver.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include "scene/nscenepackage.h"
#include "script/nluapackage.h"
#include "script/ntclserver.h"

namespace {

// A class without script commands: the file server's copy and delete
// commands stay out of reach.
template <class T>
bool bareClassInit(nClass* cl, nKernelServer* ks)
{
    cl->SetInstanceSize(sizeof(T));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = nFuzzFile::Write(data, size);
    nFuzzLog log;
    nKernelServer ks;
    ks.SetLogHandler(&log);
    ks.AddModule("nfileserver2", bareClassInit<nFileServer2>, n_new_object<nFileServer2>);
    ks.AddModule("npersistserver", bareClassInit<nFuzzPersistServer>, n_new_object<nFuzzPersistServer>);
    ks.AddModule("ntclserver", bareClassInit<nTclServer>, n_new_object<nTclServer>);
    nluapackage();
    nscenepackage();
    ks.New("nluaserver", "/sys/servers/script");
    nErrorTrap trap;
    try {
        ks.GetPersistence()->LoadObject(path.c_str(), "/fuzz/object");
    } catch (const nFatalError&) {
    }
    return 0;
}
