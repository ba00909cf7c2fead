#ifndef N_DISKDIRECTORY_H
#define N_DISKDIRECTORY_H
// A folder on disk, read whole at Open: its entries sorted by name.
#include "file/ndirectory.h"
#include <map>
#include <string>

class nDiskDirectory : public nDirectory
{
public:
    nDiskDirectory() = default;
    bool Open(const char* path) override;
    void Close() override;
    bool IsOpen() const override;
    bool IsEmpty() const override;
    bool SetToFirstEntry() override;
    bool SetToNextEntry() override;
    nString GetEntryName() const override;
    EntryType GetEntryType() const override;

protected:
    ~nDiskDirectory() override = default;
    // name -> is folder; a std::map keeps them in ascending byte order.
    typedef std::map<std::string, bool> Entries;
    // Adds the entries of a host folder; false when it is no folder.
    static bool ReadDisk(const std::string& hostDir, Entries& out);
    // Opens the directory on these entries under the name the caller gave.
    void SetEntries(const char* path, Entries entries);

private:
    Entries entries;
    Entries::const_iterator current;
    nString prefix;
    bool open = false;
};

#endif
