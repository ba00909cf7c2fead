#ifndef N_NPKFILE_H
#define N_NPKFILE_H
// A file of the npk file server: the disk file when there is one, else the
// archive entry of that path, read into memory. Writing always goes to disk.
#include "file/ndiskfile.h"
#include "kernel/nref.h"
#include <string>

class nNpkFileServer;

class nNpkFile : public nDiskFile
{
public:
    explicit nNpkFile(nNpkFileServer* server);
    bool Open(const char* path, const char* mode) override;
    void Close() override;
    bool IsOpen() const override;
    int Read(void* buffer, int numBytes) override;
    int Write(const void* buffer, int numBytes) override;
    int GetSize() const override;
    int Tell() const override;
    bool Seek(int offset, SeekType whence) override;
    bool Eof() const override;

protected:
    ~nNpkFile() override = default;

private:
    nRef<nNpkFileServer> server;
    bool inArchive = false;
    std::string data;
    size_t pos = 0;
};

#endif
