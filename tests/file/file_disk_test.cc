/*
 * Exercises the disk file server, with its file and directory objects, on real files in the temp
 * folder behind "tmp:". The tests set up files through the server or straight on disk with Put,
 * then check the result with Get or std::filesystem, so that a fault in the server's own reading
 * can't hide one in its writing. Failures are checked by return value and often by the captured
 * log line too. fs() has to run before a "tmp:" path is used, since it sets the assign.
 */
#include "file_test_fixture.h"
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Reads the disk directly so that stray files beside the expected one show up. The iterator's
// order is unspecified, so callers compare only folders that should hold a single name.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace

TEST_F(FileTest, WriteReadRenameDelete)
{
    nFileServer2* server = fs();
    // The backslash counts as a separator, and the write makes the missing folders a and a/b.
    ASSERT_TRUE(server->WriteFile("tmp:a\\b/c.txt", "one"));
    EXPECT_TRUE(server->FileExists("tmp:a/b/c.txt"));
    EXPECT_TRUE(server->DirectoryExists("tmp:a/b"));
    EXPECT_FALSE(server->FileExists("tmp:a/b"));
    EXPECT_FALSE(server->DirectoryExists("tmp:a/b/c.txt"));
    std::string text;
    ASSERT_TRUE(server->ReadFile("tmp:a/b/c.txt", text));
    EXPECT_EQ(text, "one");

    ASSERT_TRUE(server->WriteFile("tmp:a/b/d.txt", "two"));
    // The target already exists: renaming replaces its text "one" with "two".
    EXPECT_TRUE(server->RenameFile("tmp:a/b/d.txt", "tmp:a/b/c.txt"));
    EXPECT_EQ(Get("a/b/c.txt"), "two");
    EXPECT_FALSE(server->FileExists("tmp:a/b/d.txt"));
    EXPECT_EQ(FolderNames(root + "a/b"), std::vector<std::string>{"c.txt"});

    EXPECT_TRUE(server->DeleteFile("tmp:a/b/c.txt"));
    EXPECT_FALSE(server->FileExists("tmp:a/b/c.txt"));
    EXPECT_FALSE(server->DeleteFile("tmp:a/b/c.txt"));
    EXPECT_NE(log.text.find("nFileServer2: can't delete 'tmp:a/b/c.txt'"), std::string::npos);
    EXPECT_FALSE(server->RenameFile("tmp:none", "tmp:other"));
    EXPECT_FALSE(server->ReadFile("tmp:none", text));
    EXPECT_NE(log.text.find("nFileServer2: can't read 'tmp:none'"), std::string::npos);
}

TEST_F(FileTest, MakePathAndCopyFile)
{
    nFileServer2* server = fs();
    EXPECT_TRUE(server->MakePath("tmp:save\\games/slot"));
    // A path that already exists counts as made, with or without a trailing slash.
    EXPECT_TRUE(server->MakePath("tmp:save/games/slot/"));
    EXPECT_TRUE(server->DirectoryExists("tmp:save/games/slot"));
    Put("plain", "x");
    // "plain" is a file, so no folder can be made below it.
    EXPECT_FALSE(server->MakePath("tmp:plain/sub"));
    EXPECT_NE(log.text.find("nFileServer2: can't make path 'tmp:plain/sub'"), std::string::npos);

    EXPECT_TRUE(server->CopyFile("tmp:plain", "tmp:copies/plain"));
    EXPECT_EQ(Get("copies/plain"), "x");
    EXPECT_FALSE(server->CopyFile("tmp:missing", "tmp:copies/missing"));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(std::filesystem::exists(root + "copies/missing"));
}

TEST_F(FileTest, FileObjectReadsSeeksAndWrites)
{
    Put("lines.txt", "first\r\nsecond\nlast");
    nFile* file = fs()->NewFileObject();
    EXPECT_FALSE(file->Open("tmp:missing.txt", "rb"));
    EXPECT_FALSE(file->IsOpen());
    ASSERT_TRUE(file->Open("tmp:lines.txt", "rb"));
    // 7 bytes for "first\r\n", 7 for "second\n" and 4 for "last" make 18.
    EXPECT_EQ(file->GetSize(), 18);
    nString line;
    ASSERT_TRUE(file->GetLine(line));
    EXPECT_STREQ(line.Get(), "first");
    // The line comes back without its "\r\n", but both bytes are consumed: 5 + 2 = 7.
    EXPECT_EQ(file->Tell(), 7);
    ASSERT_TRUE(file->GetLine(line));
    EXPECT_STREQ(line.Get(), "second");
    ASSERT_TRUE(file->GetLine(line));
    EXPECT_STREQ(line.Get(), "last");
    // The last line has no newline, so reading it reaches the end and the next GetLine fails.
    EXPECT_TRUE(file->Eof());
    EXPECT_FALSE(file->GetLine(line));
    // 18 - 4 = 14, the offset where "last" starts.
    ASSERT_TRUE(file->Seek(-4, nFile::END));
    EXPECT_EQ(file->ReadAll(), "last");
    ASSERT_TRUE(file->Seek(1, nFile::START));
    // 1 from the start and 1 more give offset 2, where "first" goes on with "rs".
    ASSERT_TRUE(file->Seek(1, nFile::CURRENT));
    char two[2];
    EXPECT_EQ(file->Read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "rs");
    file->Close();

    ASSERT_TRUE(file->Open("tmp:new/folder/out.txt", "w"));
    EXPECT_EQ(file->PutS("hello "), 6);
    EXPECT_EQ(file->Write("world", 5), 5);
    EXPECT_EQ(file->GetSize(), 11);
    // Released without Close: the text must still reach the disk.
    file->Release();
    EXPECT_EQ(Get("new/folder/out.txt"), "hello world");
}

// A write cut short by the file-size limit fails in the middle of the data,
// which works as root too.
TEST_F(FileTest, FailedWriteKeepsTheOldFile)
{
    nFileServer2* server = fs();
    ASSERT_TRUE(server->WriteFile("tmp:saves/save.n2", "old"));
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tiny = old;
    // Only the soft limit is lowered, so an unprivileged process can raise it again afterwards.
    tiny.rlim_cur = 16;
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit return an
    // error instead.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    bool written = server->WriteFile("tmp:saves/save.n2", std::string(4096, 'n'));
    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // go to a file as well.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Get("saves/save.n2"), "old");
    // No half-written file may stay beside the old one either.
    EXPECT_EQ(FolderNames(root + "saves"), std::vector<std::string>{"save.n2"});
    EXPECT_NE(log.text.find("nFileServer2: can't write 'tmp:saves/save.n2'\n"), std::string::npos);
}

TEST_F(FileTest, WriteIntoReadOnlyFolderFails)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    nFileServer2* server = fs();
    ASSERT_TRUE(server->WriteFile("tmp:locked/save.n2", "old"));
    // Only the folder loses its write permission, not save.n2 itself. The fixture's destructor
    // gives the owner's rights back before it removes the tree.
    std::filesystem::permissions(root + "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(server->WriteFile("tmp:locked/save.n2", "new"));
    EXPECT_EQ(Get("locked/save.n2"), "old");
    EXPECT_NE(log.text.find("nFileServer2: can't write 'tmp:locked/save.n2'\n"), std::string::npos);
}

TEST_F(FileTest, DiskDirectoryListsInByteOrder)
{
    // In byte order capitals come before small letters, and "b10" before "b2" because '1' is less
    // than '2'.
    for (const char* name : {"b2.n2", "a.n2", "B.n2", "b10.n2"})
        Put(std::string("saves/") + name, "x");
    std::filesystem::create_directories(root + "saves/sub");
    std::filesystem::create_directories(root + "empty");
    // Called just to set the assign, since List asks for the server instance without setting it.
    fs();

    std::vector<std::string> expected = {"tmp:saves/B.n2", "tmp:saves/a.n2", "tmp:saves/b10.n2", "tmp:saves/b2.n2",
                                         "tmp:saves/sub/"};
    EXPECT_EQ(List("tmp:saves"), expected);
    // Entry names keep the path as it was given, backslash included, and get no second separator.
    EXPECT_EQ(List("tmp:saves\\").front(), "tmp:saves\\B.n2");

    bool opened = false;
    // An empty folder and a missing one both list nothing; only the result of Open tells them
    // apart.
    EXPECT_TRUE(List("tmp:empty/", &opened).empty());
    EXPECT_TRUE(opened);
    EXPECT_TRUE(List("tmp:none", &opened).empty());
    EXPECT_FALSE(opened);

    nDirectory* dir = fs()->NewDirectoryObject();
    ASSERT_TRUE(dir->Open("tmp:empty"));
    EXPECT_TRUE(dir->IsEmpty());
    EXPECT_FALSE(dir->SetToFirstEntry());
    EXPECT_EQ(dir->GetEntryType(), nDirectory::INVALID);
    dir->Close();
    EXPECT_FALSE(dir->IsOpen());
    dir->Release();
}
