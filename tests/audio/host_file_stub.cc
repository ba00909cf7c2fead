// Until the file server lands: host files behind the file server's API.
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include <cstdio>
#include <sys/stat.h>

namespace {

class HostFile : public nFile
{
public:
    bool Open(const char* path, const char* mode) override { return (f = fopen(path, mode)) != nullptr; }
    // Setting f to null makes a second call do nothing, so the destructor can run this again after
    // an explicit Close.
    void Close() override { if (f) fclose(f); f = nullptr; }
    bool IsOpen() const override { return f != nullptr; }
    int Read(void* b, int n) override { return int(fread(b, 1, size_t(n), f)); }
    int Write(const void* b, int n) override { return int(fwrite(b, 1, size_t(n), f)); }
    // Asks the open descriptor for the size, so the read position stays where it is; seeking to
    // the end and back would move it.
    int GetSize() const override { struct stat st; fstat(fileno(f), &st); return int(st.st_size); }
    int Tell() const override { return int(ftell(f)); }
    // An origin that is neither START nor CURRENT counts from the end.
    bool Seek(int o, SeekType w) override { return fseek(f, o, w == START ? SEEK_SET : w == CURRENT ? SEEK_CUR : SEEK_END) == 0; }
    bool Eof() const override { return feof(f) != 0; }
protected:
    ~HostFile() override { Close(); }
private:
    FILE* f = nullptr;
};

}  // namespace

nFileServer2* nFileServer2::instance = nullptr;
// The constructor registers the new object itself, which is why Instance() can return its new
// expression without storing it.
nFileServer2::nFileServer2() { instance = this; }
nFileServer2::~nFileServer2() = default;
nFileServer2* nFileServer2::Instance() { return instance ? instance : new nFileServer2; }
bool nFileServer2::FileExists(const char* path) const { struct stat st; return stat(path, &st) == 0; }
bool nFileServer2::DirectoryExists(const char*) const { return false; }
nFile* nFileServer2::NewFileObject() const { return new HostFile; }
nDirectory* nFileServer2::NewDirectoryObject() const { return nullptr; }
