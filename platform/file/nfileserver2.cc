/*
 * Turns paths with assigns, such as "levels:a.n2", into host paths, decides whether they may be
 * used, and offers whole-file operations on top. Assigns live as objects in a kernel table, filled
 * with home and user when first needed. ManglePath expands them, Expand adds the folder of the
 * leading assign, and Resolve checks the result while access is confined. The file operations go
 * through Resolve themselves or through the Open of the file object they create, so a new one must
 * do the same before it touches the disk.
 */
#include "file/nfileserver2.h"
#include "file/ndiskfile.h"
#include "file/ndiskdirectory.h"
#include "kernel/nkernelserver.h"
#include "kernel/napploghandler.h"
#include "kernel/nenv.h"
#include "kernel/nlog.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ZRV_DEFAULT_HOME
#error "ZRV_DEFAULT_HOME must name the bundled demo folder"
#endif

static const char* const AssignTablePath = "/sys/share/assigns";
static const char* const FileServerPath = "/sys/servers/file2";

nFileServer2* nFileServer2::instance = nullptr;
int nFileServer2::scriptDepth = 0;
int nFileServer2::dataDepth = 0;

namespace {

// Assign names become object names in the assign table.
bool IsValidAssignName(const char* name)
{
    return name && *name && !strpbrk(name, ":/\\") && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

std::string WithBackslashesConverted(const char* path)
{
    std::string s(path ? path : "");
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return s;
}

// A fresh name beside the target; O_EXCL keeps two writers apart and the
// mode honours the umask like any new file.
int OpenTempFile(const std::string& target, std::string& temp)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; attempt++) {
        // The pid separates processes and the counter the writes within one: "save.n2" becomes
        // "save.n2.tmp412_0". RemoveStaleTempFiles reads the pid back, so both must change
        // together.
        temp = target + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsBelow(const std::string& host, const std::string& folder)
{
    if (folder.empty())
        return false;
    std::string base = WithoutTrailingSlash(folder);
    std::string path = WithoutTrailingSlash(host);
    if (base == "/")
        return true;
    // The slash belongs to the comparison: "/data/home" contains "/data/home/a" but not
    // "/data/homework".
    return path == base || path.compare(0, base.size() + 1, base + "/") == 0;
}

// The assign a path starts with ("levels" of "levels:a.n2"), or empty.
std::string LeadingAssign(const std::string& path)
{
    size_t colon = path.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::string();
    std::string name = path.substr(0, colon);
    // A slash before the colon makes the colon part of a file name, as in "dir/a:b"; ManglePath
    // applies the same rule.
    return name.find('/') == std::string::npos ? name : std::string();
}

}

nFileServer2::nFileServer2() = default;

nFileServer2::~nFileServer2()
{
    if (instance == this)
        instance = nullptr;
}

void nFileServer2::Initialize()
{
    AssignTable();
    if (GetFullName() == FileServerPath)
        instance = this;
}

nFileServer2* nFileServer2::Instance()
{
    if (!instance)
        nKernelServer::Instance()->NewNoFail("nfileserver2", FileServerPath);
    return instance;
}

nRoot* nFileServer2::AssignTable()
{
    nKernelServer* ks = nKernelServer::Instance();
    if (nRoot* table = ks->Lookup(AssignTablePath))
        return table;
    nRoot* table = ks->NewNoFail("nroot", AssignTablePath);
    const char* home = getenv("ZRV_HOME");
    // Set only when the table is created, so later calls keep changed assigns. An empty ZRV_HOME
    // counts as unset.
    PutAssign(table, "home", home && *home ? home : ZRV_DEFAULT_HOME);
    PutAssign(table, "user", nAppLogHandler::UserFolder("Tamberlin Soft").c_str());
    return table;
}

void nFileServer2::PutAssign(nRoot* table, const char* name, const char* path)
{
    nRoot* old = table->Find(name);
    std::string value = WithBackslashesConverted(path);
    if (value.empty()) {
        if (old) {
            old->Remove();
            old->Release();
        }
        return;
    }
    // ManglePath joins by plain concatenation, so "/data/levels" needs its slash before "a.n2" can
    // follow.
    if (value.back() != '/')
        value += '/';
    nEnv* env = old ? static_cast<nEnv*>(old)
                    : static_cast<nEnv*>(nKernelServer::Instance()->NewNoFail("nenv", (table->GetFullName() + "/" + name).Get()));
    env->SetS(value.c_str());
}

void nFileServer2::SetAssign(const char* name, const char* path)
{
    if (!IsValidAssignName(name)) {
        n_printf("nFileServer2: invalid assign name '%s'\n", name ? name : "");
        return;
    }
    // scripts may add assigns inside the game's folders, never move them
    std::string host;
    if (IsConfined() && (strcmp(name, "home") == 0 || strcmp(name, "user") == 0)) {
        n_printf("nFileServer2: refused to change the assign '%s:'\n", name);
        return;
    }
    // The target of a new assign must be readable under the same rules as a file; an empty path
    // only removes the assign and needs no check.
    if (IsConfined() && path && *path && !Resolve(path, Read, host))
        return;
    PutAssign(AssignTable(), name, path);
}

nString nFileServer2::GetAssign(const char* name) const
{
    if (!IsValidAssignName(name))
        return nString();
    nRoot* env = AssignTable()->Find(name);
    return env ? nString(static_cast<nEnv*>(env)->GetS()) : nString();
}

// Replaces the leading assign until none is left. With levels as "home:levels/" and home as
// "/data/", "levels:a.n2" becomes "home:levels/a.n2" and then "/data/levels/a.n2". An unknown
// assign stays in the text, which is then treated as a relative file name.
nString nFileServer2::ManglePath(const char* path) const
{
    std::string p = WithBackslashesConverted(path);
    std::set<std::string> expanded;
    for (;;) {
        size_t colon = p.find(':');
        if (colon == std::string::npos || colon == 0)
            break;
        std::string name = p.substr(0, colon);
        if (name.find('/') != std::string::npos)
            break;
        nString value = GetAssign(name.c_str());
        if (value.IsEmpty())
            break;
        // Each name may expand once, which ends a loop such as a: to b: and back to a:.
        if (!expanded.insert(name).second) {
            n_printf("nFileServer2: assign '%s:' refers to itself\n", name.c_str());
            break;
        }
        p = value.Std() + p.substr(colon + 1);
    }
    std::filesystem::path host(p);
    if (host.is_relative()) {
        std::error_code ec;
        host = std::filesystem::current_path(ec) / host;
    }
    // Dots are folded in the text alone, so the file need not exist. IsBelow relies on it:
    // "/data/home/../x" has to arrive as "/data/x".
    return nString(host.lexically_normal().string());
}

std::string nFileServer2::AssignFolder(const char* name) const
{
    // For an unset assign ManglePath would return a path in the working directory; the empty
    // string makes IsBelow return false instead.
    return GetAssign(name).IsEmpty() ? std::string() : ManglePath((std::string(name) + ":").c_str()).Std();
}

std::string nFileServer2::Expand(const char* path, std::string& folder) const
{
    std::string p = WithBackslashesConverted(path);
    folder = AssignFolder(LeadingAssign(p).c_str());
    return ManglePath(p.c_str()).Std();
}

// Fills in host even when it refuses. Unconfined code passes at once; confined code reads below
// home and user and writes below user.
bool nFileServer2::Resolve(const char* path, Access access, std::string& host) const
{
    std::string folder;
    host = Expand(path, folder);
    if (!IsConfined())
        return true;
    // With levels at "/data/home/levels/", "levels:../x.n2" lands at "/data/home/x.n2" and is
    // refused, although it still lies below home.
    if (!folder.empty() && !IsBelow(host, folder)) {
        n_printf("nFileServer2: refused '%s': it climbs out of its assign's folder\n", path);
        return false;
    }
    if (!IsBelow(host, AssignFolder("user")) && !(access == Read && IsBelow(host, AssignFolder("home")))) {
        n_printf(access == Read ? "nFileServer2: refused '%s': it is outside the game's folders\n"
                                : "nFileServer2: refused to write '%s': scripts write only below user:\n",
                 path);
        return false;
    }
    // While dataDepth is above 0, even user: is closed to confined writes.
    if (access == Write && dataDepth > 0) {
        n_printf("nFileServer2: refused to write '%s' while a data file loads\n", path);
        return false;
    }
    return true;
}

bool nFileServer2::IsInside(const char* path, const char* assign) const
{
    // Unlike Resolve, the test below holds whether or not access is confined.
    std::string folder;
    std::string host = Expand(path, folder);
    // the player's folder never counts as part of another, even inside it
    bool user = strcmp(assign, "user") == 0;
    if ((folder.empty() || IsBelow(host, folder)) && IsBelow(host, AssignFolder(assign)) &&
        (user || !IsBelow(host, AssignFolder("user"))))
        return true;
    n_printf("nFileServer2: refused '%s': it is not below %s:\n", path, assign);
    return false;
}

bool nFileServer2::DiskFileExists(const std::string& hostPath) const
{
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool nFileServer2::FileExists(const char* path) const
{
    std::string host;
    return Resolve(path, Read, host) && DiskFileExists(host);
}

bool nFileServer2::DirectoryExists(const char* path) const
{
    std::string host;
    struct stat st;
    return Resolve(path, Read, host) && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool nFileServer2::MakePath(const char* dir)
{
    std::string host;
    if (!Resolve(dir, Write, host))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(host, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and a look at the result.
    if (ec || !std::filesystem::is_directory(host, ec)) {
        n_printf("nFileServer2: can't make path '%s'\n", dir);
        return false;
    }
    return true;
}

bool nFileServer2::DeleteFile(const char* path)
{
    std::string host;
    if (!Resolve(path, Write, host))
        return false;
    if (unlink(host.c_str()) != 0) {
        n_printf("nFileServer2: can't delete '%s': %s\n", path, strerror(errno));
        return false;
    }
    return true;
}

// A temporary file of WriteFile: "<target>.tmp<pid>_<n>"; its pid, or 0.
static long tempFileWriter(const std::string& name)
{
    // Searches from the right because the target's own name may contain ".tmp". "save.n2.tmp412_7"
    // gives 412; "a.tmp412" and "a.tmp412_7x" give 0.
    const size_t at = name.rfind(".tmp");
    if (at == std::string::npos)
        return 0;
    char* end = nullptr;
    const long pid = strtol(name.c_str() + at + 4, &end, 10);
    if (pid <= 0 || *end != '_')
        return 0;
    const char* counter = end + 1;
    strtoul(counter, &end, 10);
    return (end != counter && *end == '\0') ? pid : 0;
}

int nFileServer2::RemoveStaleTempFiles(const char* dir)
{
    std::string host;
    if (!Resolve(dir, Write, host))
        return 0;
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(host, ec)) {
        const std::string name = entry.path().filename().string();
        const long pid = tempFileWriter(name);
        // a writer that still runs (a second game) is left to finish
        if (!pid || !entry.is_regular_file(ec) || pid == long(getpid()) || kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (unlink(entry.path().c_str()) == 0) {
            n_printf("nFileServer2: removed '%s', left by a write that did not finish\n", entry.path().c_str());
            removed++;
        }
    }
    return removed;
}

bool nFileServer2::CopyFile(const char* from, const char* to)
{
    std::string data;
    // The source is held in memory whole, and a failed read leaves the target untouched.
    return ReadFile(from, data) && WriteFile(to, data);
}

bool nFileServer2::RenameFile(const char* from, const char* to)
{
    std::string hostFrom, hostTo;
    // The source needs write access as well, since it disappears from its old place.
    if (!Resolve(from, Write, hostFrom) || !Resolve(to, Write, hostTo))
        return false;
    if (rename(hostFrom.c_str(), hostTo.c_str()) != 0) {
        n_printf("nFileServer2: can't rename '%s' to '%s': %s\n", from, to, strerror(errno));
        return false;
    }
    return true;
}

nFile* nFileServer2::NewFileObject() const
{
    return new nDiskFile;
}

nDirectory* nFileServer2::NewDirectoryObject() const
{
    return new nDiskDirectory;
}

bool nFileServer2::ReadFile(const char* path, std::string& out) const
{
    nFile* file = NewFileObject();
    bool ok = file->Open(path, "rb");
    if (ok) {
        out = file->ReadAll();
        // A short read is a failure too; out may then hold the part that was read.
        ok = int(out.size()) == file->GetSize();
    }
    file->Release();
    if (!ok)
        n_printf("nFileServer2: can't read '%s'\n", path);
    return ok;
}

bool nFileServer2::WriteFile(const char* path, const std::string& data)
{
    std::string target;
    if (!Resolve(path, Write, target))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    std::string temp;
    int fd = OpenTempFile(target, temp);
    // Synced before the rename, so the target's name doesn't move to data that is not on disk yet.
    // Until the rename, the old file stays as it was.
    bool ok = fd >= 0 && WriteAll(fd, data) && fsync(fd) == 0;
    // close can report a write error late, so its result counts.
    if (fd >= 0 && close(fd) != 0)
        ok = false;
    if (ok && rename(temp.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok) {
        // A valid fd means this call created temp; otherwise the name may belong to another
        // writer.
        if (fd >= 0)
            unlink(temp.c_str());
        n_printf("nFileServer2: can't write '%s'\n", path);
    }
    return ok;
}
