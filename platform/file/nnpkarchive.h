#ifndef N_NPKARCHIVE_H
#define N_NPKARCHIVE_H
// One mounted npk archive: a zip file read with libzip. Its entries are
// known by host path: the folder holding the archive plus the entry name.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <zip.h>

class nNpkArchive
{
public:
    nNpkArchive() = default;
    nNpkArchive(const nNpkArchive&) = delete;
    nNpkArchive& operator=(const nNpkArchive&) = delete;
    ~nNpkArchive();

    // hostPath is absolute and normalised; false when it is no readable zip.
    bool Open(const std::string& hostPath);
    const std::string& GetPath() const { return path; }

    bool HasFile(const std::string& hostPath) const;
    bool HasDirectory(const std::string& hostPath) const;
    // The whole entry; false when it can't be read (a damaged archive).
    bool Read(const std::string& hostPath, std::string& out) const;
    // Adds the files and folders right inside the folder: name -> is folder.
    void List(const std::string& hostDir, std::map<std::string, bool>& out) const;

private:
    void AddEntry(const std::string& folder, const char* name, zip_uint64_t index);

    std::string path;
    zip_t* zip = nullptr;
    std::map<std::string, zip_uint64_t> files;  // host path -> entry index
    std::set<std::string> dirs;                 // host paths, no trailing "/"
    mutable std::mutex mutex;                   // libzip reads are not thread-safe
};

#endif
