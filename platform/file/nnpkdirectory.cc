#include "file/nnpkdirectory.h"
#include "file/nnpkfileserver.h"

nNpkDirectory::nNpkDirectory(nNpkFileServer* s) : server(s) {}

bool nNpkDirectory::Open(const char* path)
{
    Close();
    if (!server.isvalid())
        return false;
    std::string host = server->ManglePath(path).Std();
    Entries found;
    // disk entries go in first, so the archive's entry of the same name is dropped
    bool onDisk = ReadDisk(host, found);
    server->ListEntries(host, found);
    if (!onDisk && !server->DirectoryExists(path))
        return false;
    SetEntries(path, std::move(found));
    return true;
}
