/*
 * Lists a host folder from a snapshot: Open resolves the path and reads the names into a sorted
 * map, and a cursor walks that map, so later changes on disk don't show until the next Open. After
 * Open the cursor stands at the end; SetToFirstEntry has to come before the entry getters give
 * anything.
 */
#include "file/ndiskdirectory.h"
#include "file/nfileserver2.h"
#include <filesystem>

bool nDiskDirectory::ReadDisk(const std::string& hostDir, Entries& out)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(hostDir, ec);
    if (ec)
        return false;
    for (const auto& entry : it) {
        // An entry whose type can't be read is still listed, as a file, since is_directory returns
        // false on error.
        std::error_code typeError;
        out.emplace(entry.path().filename().string(), entry.is_directory(typeError));
    }
    return true;
}

void nDiskDirectory::SetEntries(const char* path, Entries newEntries)
{
    entries = std::move(newEntries);
    current = entries.end();
    prefix = path;
    // Entry names are appended to the prefix: "home:levels" gains a slash, while "savegames:" and
    // an empty path stay as they are.
    char last = prefix.IsEmpty() ? ':' : prefix[prefix.Length() - 1];
    if (last != '/' && last != '\\' && last != ':')
        prefix += "/";
    open = true;
}

bool nDiskDirectory::Open(const char* path)
{
    Close();
    Entries found;
    std::string host;
    if (!nFileServer2::Instance()->Resolve(path, nFileServer2::Read, host) || !ReadDisk(host, found))
        return false;
    SetEntries(path, std::move(found));
    return true;
}

void nDiskDirectory::Close()
{
    entries.clear();
    // clear() invalidates an iterator to an entry, so the cursor goes to the end, which the
    // getters test for.
    current = entries.end();
    prefix.Clear();
    open = false;
}

bool nDiskDirectory::IsOpen() const
{
    return open;
}

bool nDiskDirectory::IsEmpty() const
{
    return entries.empty();
}

bool nDiskDirectory::SetToFirstEntry()
{
    current = entries.begin();
    return current != entries.end();
}

bool nDiskDirectory::SetToNextEntry()
{
    if (current != entries.end())
        ++current;
    return current != entries.end();
}

nString nDiskDirectory::GetEntryName() const
{
    return current == entries.end() ? nString() : prefix + current->first.c_str();
}

nDirectory::EntryType nDiskDirectory::GetEntryType() const
{
    if (current == entries.end())
        return INVALID;
    return current->second ? DIRECTORY : FILE;
}
