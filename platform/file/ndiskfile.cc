/*
 * Wraps a stdio stream whose path the file server resolves and checks at Open. Plain read modes
 * take a route that admits regular files only; the other modes count as writes and go straight to
 * fopen. With no file open, the calls do nothing and return 0 or false, and Eof is true.
 */
#include "file/ndiskfile.h"
#include "file/nfileserver2.h"
#include "kernel/nlog.h"
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

nDiskFile::~nDiskFile()
{
    Close();
}

bool nDiskFile::IsReadMode(const char* mode)
{
    // A plus makes it a write, so "r+" needs write access although it starts with r.
    return mode[0] == 'r' && !strchr(mode, '+');
}

// Reading opens regular files only: a FIFO or a device named like a data
// file would block the game or never end.
static FILE* OpenRegularForReading(const std::string& host, const char* mode)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before fstat can tell
    // what it is.
    int fd = open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode))
            n_printf("nDiskFile: '%s' is not a regular file\n", host.c_str());
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the stream owns fd and fclose closes it; on failure it has to be closed here.
    FILE* file = fdopen(fd, mode);
    if (!file)
        close(fd);
    return file;
}

bool nDiskFile::Open(const char* path, const char* mode)
{
    Close();
    std::string host;
    if (!nFileServer2::Instance()->Resolve(path, IsReadMode(mode) ? nFileServer2::Read : nFileServer2::Write, host))
        return false;
    if (IsReadMode(mode)) {
        file = OpenRegularForReading(host, mode);
        return file != nullptr;
    }
    if (mode[0] == 'w' || mode[0] == 'a') {
        // A failure here is not reported on its own: fopen then fails for want of the folder.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(host).parent_path(), ec);
    }
    file = fopen(host.c_str(), mode);
    return file != nullptr;
}

void nDiskFile::Close()
{
    if (file) {
        fclose(file);
        file = nullptr;
    }
}

bool nDiskFile::IsOpen() const
{
    return file != nullptr;
}

int nDiskFile::Read(void* buffer, int numBytes)
{
    if (!file || numBytes <= 0)
        return 0;
    return int(fread(buffer, 1, size_t(numBytes), file));
}

int nDiskFile::Write(const void* buffer, int numBytes)
{
    if (!file || numBytes <= 0)
        return 0;
    return int(fwrite(buffer, 1, size_t(numBytes), file));
}

int nDiskFile::GetSize() const
{
    if (!file)
        return 0;
    // Bytes still in the stream's buffer would be missing from the size fstat reports.
    fflush(file);
    struct stat st;
    return fstat(fileno(file), &st) == 0 ? int(st.st_size) : 0;
}

int nDiskFile::Tell() const
{
    return file ? int(ftell(file)) : 0;
}

bool nDiskFile::Seek(int offset, SeekType whence)
{
    // Indexed by SeekType, so the order must stay CURRENT, START, END.
    static const int origins[] = {SEEK_CUR, SEEK_SET, SEEK_END};
    return file && fseek(file, offset, origins[whence]) == 0;
}

bool nDiskFile::Eof() const
{
    // Compares positions instead of asking feof, so it turns true right after the last byte,
    // without a read that fails.
    return !file || Tell() >= GetSize();
}
