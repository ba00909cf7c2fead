/*
 * Indexes a zip once when it is opened and then answers lookups from two sorted tables, one of
 * files with their zip index and one of folders. Stored and queried paths both go through Key, so
 * their spelling agrees. Only Read goes back to the zip handle, under a lock; the tables are
 * filled in Open without one, so Open must finish before other threads ask.
 */
#include "file/nnpkarchive.h"
#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

// Host paths as the tables hold them: normalised, without a trailing "/".
std::string Key(const std::string& hostPath)
{
    std::string key = std::filesystem::path(hostPath).lexically_normal().string();
    // lexically_normal keeps a trailing "/", so "/game/levels/" would miss the stored
    // "/game/levels". The root "/" is left whole.
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

std::string Parent(const std::string& key)
{
    size_t slash = key.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : key.substr(0, slash);
}

const std::string& KeyOf(const std::string& key)
{
    return key;
}

template <class V> const std::string& KeyOf(const std::pair<const std::string, V>& item)
{
    return item.first;
}

// The keys of a sorted table that lie right inside the folder `prefix`.
template <class Table>
void AddChildren(const Table& table, const std::string& prefix, bool isFolder, std::map<std::string, bool>& out)
{
    // Keys with the same prefix are neighbours in a sorted table, so the scan can stop at the
    // first that differs. For "/game/" the key "/game/a.n2" gives "a.n2", while
    // "/game/levels/b.n2" is passed over.
    for (auto it = table.lower_bound(prefix); it != table.end(); ++it) {
        const std::string& key = KeyOf(*it);
        if (key.compare(0, prefix.size(), prefix) != 0)
            break;
        std::string name = key.substr(prefix.size());
        if (!name.empty() && name.find('/') == std::string::npos)
            out.emplace(name, isFolder);
    }
}

}

nNpkArchive::~nNpkArchive()
{
    if (zip)
        zip_discard(zip);
}

bool nNpkArchive::Open(const std::string& hostPath)
{
    int error = 0;
    zip = zip_open(hostPath.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        return false;
    path = hostPath;
    std::string folder = Parent(Key(hostPath));
    zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; i++) {
        const char* name = zip_get_name(zip, zip_uint64_t(i), 0);
        if (name && *name)
            AddEntry(folder, name, zip_uint64_t(i));
    }
    return true;
}

// Folder entries ("levels/") and the parents of every file become folders.
void nNpkArchive::AddEntry(const std::string& folder, const char* name, zip_uint64_t index)
{
    std::string entry(name);
    std::replace(entry.begin(), entry.end(), '\\', '/');
    bool isFolder = entry.back() == '/';
    std::string key = Key(folder + "/" + entry);
    if (isFolder)
        dirs.insert(key);
    else
        files[key] = index;
    // For "/game/levels/a/b.n2" from an archive in "/game" this adds "/game/levels/a" and
    // "/game/levels", then stops at "/game" itself.
    for (std::string dir = Parent(key); dir.size() > folder.size() && dir.compare(0, folder.size(), folder) == 0;
         dir = Parent(dir))
        dirs.insert(dir);
}

bool nNpkArchive::HasFile(const std::string& hostPath) const
{
    return files.count(Key(hostPath)) > 0;
}

bool nNpkArchive::HasDirectory(const std::string& hostPath) const
{
    return dirs.count(Key(hostPath)) > 0;
}

bool nNpkArchive::Read(const std::string& hostPath, std::string& out) const
{
    auto it = files.find(Key(hostPath));
    if (it == files.end())
        return false;
    std::lock_guard<std::mutex> lock(mutex);
    zip_stat_t st;
    // Larger entries are refused because nNpkFile reports size and position as int.
    if (zip_stat_index(zip, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > INT_MAX)
        return false;
    zip_file_t* entry = zip_fopen_index(zip, it->second, 0);
    if (!entry)
        return false;
    out.resize(size_t(st.size));
    zip_int64_t got = st.size ? zip_fread(entry, out.data(), st.size) : 0;
    // libzip reports a damaged entry (bad checksum) on the read or the close
    bool ok = zip_fclose(entry) == 0 && got == zip_int64_t(st.size);
    if (!ok)
        out.clear();
    return ok;
}

void nNpkArchive::List(const std::string& hostDir, std::map<std::string, bool>& out) const
{
    std::string dir = Key(hostDir);
    std::string prefix = dir == "/" ? dir : dir + "/";
    // Names already in out are kept, so files go in first and win over a folder of the same name.
    AddChildren(files, prefix, false, out);
    AddChildren(dirs, prefix, true, out);
}
