#ifndef N_DISKFILE_H
#define N_DISKFILE_H
// A file on disk, opened through the assigns of the file server.
#include "file/nfile.h"
#include <cstdio>

class nDiskFile : public nFile
{
public:
    nDiskFile() = default;
    // A write or append mode creates the missing folders first.
    bool Open(const char* path, const char* mode) override;
    void Close() override;
    bool IsOpen() const override;
    int Read(void* buffer, int numBytes) override;
    int Write(const void* buffer, int numBytes) override;
    int GetSize() const override;
    int Tell() const override;
    bool Seek(int offset, SeekType whence) override;
    // True once the position reached the end.
    bool Eof() const override;

protected:
    ~nDiskFile() override;
    static bool IsReadMode(const char* mode);

private:
    FILE* file = nullptr;
};

#endif
