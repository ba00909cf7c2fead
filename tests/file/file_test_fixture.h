#ifndef FILE_TEST_FIXTURE_H
#define FILE_TEST_FIXTURE_H
// A kernel with the file package, a fresh temp folder behind the assign
// "tmp:" and the log lines of the test.
#include "file/ndirectory.h"
#include "file/nfile.h"
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "file/nnpkfileserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <zip.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

class CaptureLog : public nLogHandler
{
public:
    void Print(const char* line) override { text += line; }
    std::string text;
};

// Sets or clears an environment variable for one scope.
class EnvGuard
{
public:
    EnvGuard(const char* n, const char* value) : name(n)
    {
        const char* old = getenv(n);
        had = old != nullptr;
        if (had)
            oldValue = old;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~EnvGuard()
    {
        if (had)
            setenv(name.c_str(), oldValue.c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::string name;
    std::string oldValue;
    bool had;
};

// Entries of a test archive; a name ending in "/" is a folder entry.
typedef std::vector<std::pair<std::string, std::string>> ZipEntries;

class FileTest : public ::testing::Test
{
protected:
    FileTest()
    {
        nfilepackage();
        ks.SetLogHandler(&log);
        char pattern[] = "/tmp/zrv_file_XXXXXX";
        root = std::string(mkdtemp(pattern)) + "/";
    }
    ~FileTest() override
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root, ec);
    }

    // The current file server with "tmp:" naming the temp folder. Defaults
    // of the assign table are made on the first call, not before.
    nFileServer2* fs()
    {
        nFileServer2* server = nFileServer2::Instance();
        server->SetAssign("tmp", root.c_str());
        return server;
    }
    nNpkFileServer* npk()
    {
        ks.ReplaceFileServer("nnpkfileserver");
        return static_cast<nNpkFileServer*>(fs());
    }

    void Put(const std::string& rel, const std::string& text)
    {
        std::filesystem::path p(root + rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string Get(const std::string& rel)
    {
        std::ifstream in(root + rel, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void MakeZip(const std::string& rel, const ZipEntries& entries)
    {
        int error = 0;
        zip_t* za = zip_open((root + rel).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(za, nullptr);
        for (const auto& [name, text] : entries) {
            if (name.back() == '/') {
                ASSERT_GE(zip_dir_add(za, name.c_str(), 0), 0);
                continue;
            }
            zip_source_t* src = zip_source_buffer(za, text.data(), text.size(), 0);
            ASSERT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
        }
        ASSERT_EQ(zip_close(za), 0);
    }
    // Entry names and types in listing order; "/" marks a folder.
    std::vector<std::string> List(const char* path, bool* opened = nullptr)
    {
        std::vector<std::string> names;
        nDirectory* dir = nFileServer2::Instance()->NewDirectoryObject();
        bool ok = dir->Open(path);
        if (opened)
            *opened = ok;
        if (ok && dir->SetToFirstEntry()) {
            do {
                bool isDir = dir->GetEntryType() == nDirectory::DIRECTORY;
                names.push_back(dir->GetEntryName().Std() + (isDir ? "/" : ""));
            } while (dir->SetToNextEntry());
        }
        dir->Release();
        return names;
    }

    CaptureLog log;
    nKernelServer ks;
    std::string root;
};

#endif
