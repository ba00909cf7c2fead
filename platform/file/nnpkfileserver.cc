/*
 * Lays mounted archives over the disk functions of nFileServer2: a query turns its path into a
 * host path and asks the disk, then the archives. The order of the archives vector is the
 * priority, last one first, and FindFile and ListEntries walk it backwards for that reason. The
 * file and folder objects made here come back through ReadEntry and ListEntries, which look at
 * archives alone.
 */
#include "file/nnpkfileserver.h"
#include "file/nnpkarchive.h"
#include "file/nnpkfile.h"
#include "file/nnpkdirectory.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include <filesystem>
#include <set>

nNpkFileServer::nNpkFileServer() = default;

nNpkFileServer::~nNpkFileServer() = default;

int nNpkFileServer::ParseDirectory(const char* dir, const char* extension)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(ManglePath(dir).Std(), ec);
    if (ec)
        return 0;
    std::set<std::string> names;  // mounted in name order
    for (const auto& entry : it) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && nString(entry.path().string()).CheckExtension(extension))
            names.insert(entry.path().string());
    }
    int mounted = 0;
    // Later mounts answer first, so an entry held by both a.npk and b.npk is read from b.npk. An
    // archive mounted before counts too, as Mount answers true for it.
    for (const std::string& name : names)
        mounted += Mount(name.c_str()) ? 1 : 0;
    return mounted;
}

bool nNpkFileServer::Mount(const char* archivePath)
{
    std::string host = ManglePath(archivePath).Std();
    // A repeated mount leaves the archive at its old place in the priority order.
    for (const auto& archive : archives)
        if (archive->GetPath() == host)
            return true;
    auto archive = std::make_unique<nNpkArchive>();
    if (!archive->Open(host)) {
        n_printf("nNpkFileServer: can't mount '%s'\n", archivePath);
        return false;
    }
    archives.push_back(std::move(archive));
    return true;
}

void nNpkFileServer::UnmountAll()
{
    // Pointers from FindFile die here; an nNpkFile already open on an entry reads on from its own
    // copy.
    archives.clear();
}

const nNpkArchive* nNpkFileServer::FindFile(const std::string& hostPath) const
{
    for (auto it = archives.rbegin(); it != archives.rend(); ++it)
        if ((*it)->HasFile(hostPath))
            return it->get();
    return nullptr;
}

bool nNpkFileServer::FileExists(const char* path) const
{
    std::string host = ManglePath(path).Std();
    return DiskFileExists(host) || FindFile(host);
}

bool nNpkFileServer::DirectoryExists(const char* path) const
{
    if (nFileServer2::DirectoryExists(path))
        return true;
    std::string host = ManglePath(path).Std();
    for (const auto& archive : archives)
        if (archive->HasDirectory(host))
            return true;
    return false;
}

// The file objects only read the server, so handing out a mutable reference is safe.
nFile* nNpkFileServer::NewFileObject() const
{
    return new nNpkFile(const_cast<nNpkFileServer*>(this));
}

nDirectory* nNpkFileServer::NewDirectoryObject() const
{
    return new nNpkDirectory(const_cast<nNpkFileServer*>(this));
}

bool nNpkFileServer::ReadEntry(const std::string& hostPath, std::string& out) const
{
    const nNpkArchive* archive = FindFile(hostPath);
    // Only the archive that FindFile picks is tried: if its entry is damaged the read fails, even
    // when an older archive holds the same path.
    return archive && archive->Read(hostPath, out);
}

void nNpkFileServer::ListEntries(const std::string& hostDir, std::map<std::string, bool>& out) const
{
    // List keeps names already present, so the newest archive goes first to decide whether a name
    // is a file or a folder.
    for (auto it = archives.rbegin(); it != archives.rend(); ++it)
        (*it)->List(hostDir, out);
}

bool nnpkfileserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nNpkFileServer");
    cl->SetInstanceSize(sizeof(nNpkFileServer));
    ks->AddClass("nfileserver2", cl);
    return true;
}
