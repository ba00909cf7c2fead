#ifndef N_DIRECTORY_H
#define N_DIRECTORY_H
// Entries of a folder, disk entries and archive entries merged, in
// ascending byte order of their names.
#include "kernel/nreferenced.h"
#include "kernel/nstring.h"
#include <vector>

class nDirectory : public nReferenced
{
public:
    enum EntryType { FILE, DIRECTORY, INVALID };

    virtual bool Open(const char* path) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool SetToFirstEntry() = 0;
    virtual bool SetToNextEntry() = 0;
    // The entry's full path as the caller named the folder ("savegames:save_1.n2").
    virtual nString GetEntryName() const = 0;
    virtual EntryType GetEntryType() const = 0;

protected:
    ~nDirectory() override = default;
};

#endif
