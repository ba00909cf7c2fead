#ifndef N_FILESERVER2_H
#define N_FILESERVER2_H
// The kernel's file server at "/sys/servers/file2": assigns ("name:rest",
// assigns may refer to other assigns, "\" counts as "/"), files, folders.
// Assigns are shared by every file-server object, so a replacement keeps them.
//
// Paths that come from scripts and data stay inside the game's folders:
// while a ScriptScope lives (a script runs) a path must lead below "home:" or
// "user:" and may write only below "user:"; while a DataScope lives (an
// object file loads) nothing may be written at all. A path that names an
// assign may not climb out of that assign's folder with "..". The engine's
// own callers outside those scopes are not limited.
#include "kernel/nroot.h"
#include "kernel/nstring.h"
#include <string>

class nFile;
class nDirectory;
class nKernelServer;

class nFileServer2 : public nRoot
{
public:
    enum Access { Read, Write };

    // Marks the time a script runs; nests.
    class ScriptScope
    {
    public:
        ScriptScope() { scriptDepth++; }
        ~ScriptScope() { scriptDepth--; }
        ScriptScope(const ScriptScope&) = delete;
        ScriptScope& operator=(const ScriptScope&) = delete;
    };
    // Marks the time an object file loads; nests, and wins over a ScriptScope.
    class DataScope
    {
    public:
        DataScope() { dataDepth++; }
        ~DataScope() { dataDepth--; }
        DataScope(const DataScope&) = delete;
        DataScope& operator=(const DataScope&) = delete;
    };
    // A file the engine names itself (a system font) while a script runs.
    class EngineScope
    {
    public:
        EngineScope() : scripts(scriptDepth), data(dataDepth) { scriptDepth = dataDepth = 0; }
        ~EngineScope()
        {
            scriptDepth = scripts;
            dataDepth = data;
        }
        EngineScope(const EngineScope&) = delete;
        EngineScope& operator=(const EngineScope&) = delete;

    private:
        int scripts;
        int data;
    };
    static bool IsConfined() { return scriptDepth > 0 || dataDepth > 0; }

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
    // ManglePath with the limits of the scopes; false after a log line
    // saying why the path is refused.
    bool Resolve(const char* path, Access access, std::string& host) const;
    // Whether the path leads below the folder of the assign (e.g. "home"),
    // without climbing out of an assign it names; logs when not. A path
    // below "user:" is never below another assign.
    bool IsInside(const char* path, const char* assign) const;

    virtual bool FileExists(const char* path) const;
    virtual bool DirectoryExists(const char* path) const;
    // Creates the missing folders of a directory path.
    bool MakePath(const char* dir);
    bool DeleteFile(const char* path);
    // Removes the temporary files of writes into the folder whose process
    // is gone (killed mid-write); answers how many.
    int RemoveStaleTempFiles(const char* dir);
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
    // Assigns expanded and "." and ".." resolved; `folder` is the expanded
    // folder of the first assign the path names, empty when it names none.
    std::string Expand(const char* path, std::string& folder) const;
    std::string AssignFolder(const char* name) const;
    static nFileServer2* instance;
    static int scriptDepth;
    static int dataDepth;
};

bool nfileserver2_init(nClass* cl, nKernelServer* ks);

#endif
