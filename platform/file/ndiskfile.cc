#include "file/ndiskfile.h"
#include "file/nfileserver2.h"
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

nDiskFile::~nDiskFile()
{
    Close();
}

bool nDiskFile::IsReadMode(const char* mode)
{
    return mode[0] == 'r' && !strchr(mode, '+');
}

bool nDiskFile::Open(const char* path, const char* mode)
{
    Close();
    std::string host = nFileServer2::Instance()->ManglePath(path).Std();
    if (mode[0] == 'w' || mode[0] == 'a') {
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
    static const int origins[] = {SEEK_CUR, SEEK_SET, SEEK_END};
    return file && fseek(file, offset, origins[whence]) == 0;
}

bool nDiskFile::Eof() const
{
    return !file || Tell() >= GetSize();
}
