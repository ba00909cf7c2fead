#ifndef N_FILESERVER2_H
#define N_FILESERVER2_H
// The kernel's file server at "/sys/servers/file2": assigns ("name:rest",
// assigns may refer to other assigns, "\" counts as "/"), files, folders.
// Assigns are shared by every file-server object, so a replacement keeps them.
#include "kernel/nroot.h"
#include "kernel/nstring.h"
#include <string>

class nFile;
class nDirectory;
class nKernelServer;

class nFileServer2 : public nRoot
{
public:
    nFileServer2();
    // The current file server; made at "/sys/servers/file2" on first use.
    static nFileServer2* Instance();
    void Initialize() override;

    // name without the colon; path absolute or made of assigns. An empty
    // path removes the assign; a missing trailing "/" is added.
    void SetAssign(const char* name, const char* path);
    // Empty when not set.
    nString GetAssign(const char* name) const;
    // Expands assigns to an absolute host path, "." and ".." resolved. A
    // relative path is relative to the current directory; an unknown assign
    // stays part of the name.
    nString ManglePath(const char* path) const;

    virtual bool FileExists(const char* path) const;
    virtual bool DirectoryExists(const char* path) const;
    // Creates the missing folders of a directory path.
    bool MakePath(const char* dir);
    bool DeleteFile(const char* path);
    bool CopyFile(const char* from, const char* to);
    // Renames over an existing target.
    bool RenameFile(const char* from, const char* to);

    // New objects with one reference; Release() frees them.
    virtual nFile* NewFileObject() const;
    virtual nDirectory* NewDirectoryObject() const;

    // Whole-file helpers. WriteFile writes a temporary file beside the target
    // and renames it over the old one, so a failed write loses nothing.
    bool ReadFile(const char* path, std::string& out) const;
    bool WriteFile(const char* path, const std::string& data);

protected:
    ~nFileServer2() override;
    // The disk test of FileExists, without archives.
    bool DiskFileExists(const std::string& hostPath) const;

private:
    // The shared assign table, "/sys/share/assigns"; made with "home" and
    // "user" set when it is first needed.
    static nRoot* AssignTable();
    static void PutAssign(nRoot* table, const char* name, const char* path);
    static nFileServer2* instance;
};

bool nfileserver2_init(nClass* cl, nKernelServer* ks);

#endif
