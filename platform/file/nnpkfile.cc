/*
 * Decides in Open whether the object reads from memory or from disk; inArchive then sends later
 * calls to data and pos or to the nDiskFile base. An archive entry is loaded whole, so reads and
 * seeks no longer need the server. Close returns the object to the disk side.
 */
#include "file/nnpkfile.h"
#include "file/nnpkfileserver.h"
#include <algorithm>
#include <cstring>

nNpkFile::nNpkFile(nNpkFileServer* s) : server(s) {}

bool nNpkFile::Open(const char* path, const char* mode)
{
    Close();
    // The qualified call skips the virtual override, which also says yes for archive entries and
    // would keep them from being read here.
    if (IsReadMode(mode) && server.isvalid() && !server->nFileServer2::FileExists(path)
        && server->ReadEntry(server->ManglePath(path).Std(), data)) {
        inArchive = true;
        return true;
    }
    return nDiskFile::Open(path, mode);
}

void nNpkFile::Close()
{
    inArchive = false;
    data.clear();
    pos = 0;
    nDiskFile::Close();
}

bool nNpkFile::IsOpen() const
{
    return inArchive || nDiskFile::IsOpen();
}

int nNpkFile::Read(void* buffer, int numBytes)
{
    if (!inArchive)
        return nDiskFile::Read(buffer, numBytes);
    if (numBytes <= 0 || pos >= data.size())
        return 0;
    size_t count = std::min(size_t(numBytes), data.size() - pos);
    memcpy(buffer, data.data() + pos, count);
    pos += count;
    return int(count);
}

int nNpkFile::Write(const void* buffer, int numBytes)
{
    return inArchive ? 0 : nDiskFile::Write(buffer, numBytes);
}

int nNpkFile::GetSize() const
{
    return inArchive ? int(data.size()) : nDiskFile::GetSize();
}

int nNpkFile::Tell() const
{
    return inArchive ? int(pos) : nDiskFile::Tell();
}

bool nNpkFile::Seek(int offset, SeekType whence)
{
    if (!inArchive)
        return nDiskFile::Seek(offset, whence);
    long base = whence == START ? 0 : whence == END ? long(data.size()) : long(pos);
    long target = base + offset;
    // The end itself is a valid target: with 100 bytes, END and -10 gives 90, START and 100 is
    // allowed, and 101 is refused with pos unchanged.
    if (target < 0 || target > long(data.size()))
        return false;
    pos = size_t(target);
    return true;
}

bool nNpkFile::Eof() const
{
    return inArchive ? pos >= data.size() : nDiskFile::Eof();
}
