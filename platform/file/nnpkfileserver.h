#ifndef N_NPKFILESERVER_H
#define N_NPKFILESERVER_H
// The file server that also reads npk archives. An npk archive is a zip
// file; its entries are paths relative to the folder that holds it, and a
// file on disk shadows an archive entry of the same path.
#include "file/nfileserver2.h"

class nNpkFileServer : public nFileServer2
{
public:
    nNpkFileServer();
    // Mounts every archive with that extension in the folder, in name order.
    // A file that is not a readable zip is logged and skipped.
    int ParseDirectory(const char* dir, const char* extension);
    bool Mount(const char* archivePath);
    void UnmountAll();

    bool FileExists(const char* path) const override;
    bool DirectoryExists(const char* path) const override;
    nFile* NewFileObject() const override;
    nDirectory* NewDirectoryObject() const override;

protected:
    ~nNpkFileServer() override;
};

#endif
