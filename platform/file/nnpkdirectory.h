#ifndef N_NPKDIRECTORY_H
#define N_NPKDIRECTORY_H
// A folder of the npk file server: the disk entries merged with the entries
// of the mounted archives; a disk entry shadows an archive entry of its name.
#include "file/ndiskdirectory.h"
#include "kernel/nref.h"

class nNpkFileServer;

class nNpkDirectory : public nDiskDirectory
{
public:
    explicit nNpkDirectory(nNpkFileServer* server);
    // True when the folder is on disk or in an archive.
    bool Open(const char* path) override;

protected:
    ~nNpkDirectory() override = default;

private:
    nRef<nNpkFileServer> server;
};

#endif
