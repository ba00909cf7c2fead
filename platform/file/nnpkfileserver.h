#ifndef N_NPKFILESERVER_H
#define N_NPKFILESERVER_H
// The file server that also reads npk archives. An npk archive is a zip
// file; its entries are paths relative to the folder that holds it, and a
// file on disk shadows an archive entry of the same path. Of two archives
// holding the same entry, the one mounted later answers.
#include "file/nfileserver2.h"
#include <map>
#include <memory>
#include <vector>

class nNpkArchive;

class nNpkFileServer : public nFileServer2
{
public:
    nNpkFileServer();
    // Mounts every archive with that extension in the folder, in name order.
    // A file that is not a readable zip is logged and skipped. Answers the
    // number of archives mounted.
    int ParseDirectory(const char* dir, const char* extension);
    bool Mount(const char* archivePath);
    void UnmountAll();

    bool FileExists(const char* path) const override;
    bool DirectoryExists(const char* path) const override;
    nFile* NewFileObject() const override;
    nDirectory* NewDirectoryObject() const override;

    // The content of the archive entry at a mangled path; false when no
    // mounted archive holds it or it can't be read.
    bool ReadEntry(const std::string& hostPath, std::string& out) const;
    // Adds the archive entries right inside a mangled folder: name -> is folder.
    void ListEntries(const std::string& hostDir, std::map<std::string, bool>& out) const;

protected:
    ~nNpkFileServer() override;

private:
    const nNpkArchive* FindFile(const std::string& hostPath) const;

    std::vector<std::unique_ptr<nNpkArchive>> archives;
};

bool nnpkfileserver_init(nClass* cl, nKernelServer* ks);

#endif
