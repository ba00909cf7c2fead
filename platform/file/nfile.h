#ifndef N_FILE_H
#define N_FILE_H
// A file opened through the file server, so assigns and archives apply.
// Archive entries are read-only. Release() closes and frees it.
#include "kernel/nreferenced.h"
#include "kernel/nstring.h"
#include <string>

class nFile : public nReferenced
{
public:
    enum SeekType { CURRENT, START, END };

    // mode as fopen: "r", "rb", "w", "wb", "a"
    virtual bool Open(const char* path, const char* mode) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Bytes read or written; 0 on failure.
    virtual int Read(void* buffer, int numBytes) = 0;
    virtual int Write(const void* buffer, int numBytes) = 0;
    virtual int GetSize() const = 0;
    virtual int Tell() const = 0;
    virtual bool Seek(int offset, SeekType whence) = 0;
    virtual bool Eof() const = 0;

    // Reads one line into `line` without its line end; false at the end.
    bool GetLine(nString& line);
    int PutS(const char* text);
    // The whole content from the current position on.
    std::string ReadAll();

protected:
    ~nFile() override = default;
};

#endif
