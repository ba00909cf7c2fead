/*
 * Exercises the file server that answers paths from mounted zip archives as well as from disk.
 * MakeZip builds the archives in the temp folder, npk() puts the archive server in the kernel's
 * place and sets "tmp:", and then Mount or ParseDirectory makes the entries visible as if unpacked
 * beside their archive. A disk file wins over an entry of the same path, and a later archive wins
 * over an earlier one. Writes go to the disk.
 */
#include "file_test_fixture.h"

TEST_F(FileTest, ArchiveEntriesAnswerPathsBesideTheArchive)
{
    MakeZip("data.npk", {{"levels/a.n2", "level a\nline 2"}, {"system/", ""}, {"top.txt", "top"}});
    nNpkFileServer* server = npk();
    ASSERT_TRUE(server->Mount("tmp:data.npk"));
    EXPECT_TRUE(server->FileExists("tmp:levels/a.n2"));
    EXPECT_TRUE(server->FileExists("tmp:levels\\a.n2"));
    // The ".." is resolved in the path's text: there is no folder "sub" on disk or in the archive.
    EXPECT_TRUE(server->FileExists("tmp:sub/../top.txt"));
    EXPECT_FALSE(server->FileExists("tmp:levels"));
    EXPECT_FALSE(server->FileExists("tmp:data.npk/top.txt"));
    // "levels" has no folder entry of its own and exists through levels/a.n2, while "system" is
    // there only as a folder entry.
    EXPECT_TRUE(server->DirectoryExists("tmp:levels/"));
    EXPECT_TRUE(server->DirectoryExists("tmp:system"));
    EXPECT_FALSE(server->DirectoryExists("tmp:top.txt"));

    nFile* file = server->NewFileObject();
    ASSERT_TRUE(file->Open("tmp:levels/a.n2", "rb"));
    EXPECT_EQ(file->GetSize(), 14);
    nString line;
    ASSERT_TRUE(file->GetLine(line));
    EXPECT_STREQ(line.Get(), "level a");
    EXPECT_EQ(file->Write("x", 1), 0);
    // A position past the end is refused, and so is writing to an entry opened for reading.
    EXPECT_FALSE(file->Seek(1, nFile::END));
    ASSERT_TRUE(file->Seek(-6, nFile::END));
    EXPECT_EQ(file->ReadAll(), "line 2");
    EXPECT_TRUE(file->Eof());
    file->Close();
    EXPECT_FALSE(file->IsOpen());

    // archives are read-only: writing makes the disk file, which then shadows the entry
    ASSERT_TRUE(file->Open("tmp:levels/a.n2", "w"));
    EXPECT_EQ(file->PutS("edited"), 6);
    // Released first, so that the text is on disk when Get reads it.
    file->Release();
    EXPECT_EQ(Get("levels/a.n2"), "edited");
    std::string text;
    ASSERT_TRUE(server->ReadFile("tmp:levels/a.n2", text));
    EXPECT_EQ(text, "edited");

    server->UnmountAll();
    // top.txt was only in the archive, so it goes with the mount.
    EXPECT_FALSE(server->FileExists("tmp:top.txt"));
}

TEST_F(FileTest, DiskFileShadowsArchiveEntry)
{
    MakeZip("data.npk", {{"settings.lua", "from archive"}, {"only.lua", "archive only"}});
    Put("settings.lua", "from disk");
    nNpkFileServer* server = npk();
    ASSERT_TRUE(server->Mount("tmp:data.npk"));
    std::string text;
    ASSERT_TRUE(server->ReadFile("tmp:settings.lua", text));
    EXPECT_EQ(text, "from disk");
    ASSERT_TRUE(server->ReadFile("tmp:only.lua", text));
    EXPECT_EQ(text, "archive only");
    // The source may be an archive entry; the copy becomes a plain disk file, which Get can read.
    EXPECT_TRUE(server->CopyFile("tmp:only.lua", "tmp:copy.lua"));
    EXPECT_EQ(Get("copy.lua"), "archive only");
}

TEST_F(FileTest, ParseDirectoryMountsInNameOrderAndSkipsBadArchives)
{
    // b.npk is made before a.npk, so the order of creation can't be what decides which x.txt wins.
    MakeZip("b.npk", {{"x.txt", "from b"}, {"b.txt", "b"}});
    MakeZip("a.npk", {{"x.txt", "from a"}, {"a.txt", "a"}});
    MakeZip("other.zip", {{"zip.txt", "zip"}});
    Put("bad.npk", "this is no zip file");
    nNpkFileServer* server = npk();

    // Counts a.npk and b.npk. The bad archive is logged and doesn't stop the others, and other.zip
    // has the wrong extension.
    EXPECT_EQ(server->ParseDirectory("tmp:", "npk"), 2);
    EXPECT_NE(log.text.find("nNpkFileServer: can't mount '" + root + "bad.npk'\n"), std::string::npos);
    std::string text;
    ASSERT_TRUE(server->ReadFile("tmp:x.txt", text));
    // a.npk is mounted first and b.npk after it, so b's x.txt hides a's.
    EXPECT_EQ(text, "from b");
    EXPECT_TRUE(server->FileExists("tmp:a.txt"));
    EXPECT_TRUE(server->FileExists("tmp:b.txt"));
    EXPECT_FALSE(server->FileExists("tmp:zip.txt"));

    // mounting again adds nothing; a missing folder has no archives
    EXPECT_EQ(server->ParseDirectory("tmp:", "npk"), 2);
    // A missing folder gives 0, the same as one without archives.
    EXPECT_EQ(server->ParseDirectory("tmp:none", "npk"), 0);
    EXPECT_FALSE(server->Mount("tmp:none.npk"));
}

TEST_F(FileTest, DirectoryMergesDiskAndArchiveEntries)
{
    Put("saves/b.n2", "disk b");
    Put("saves/D.n2", "disk D");
    MakeZip("data.npk", {{"saves/c.n2", "c"}, {"saves/a.n2", "a"}, {"saves/b.n2", "archive b"},
                         {"saves/sub/x.n2", "x"}, {"packed/y.n2", "y"}});
    nNpkFileServer* server = npk();
    ASSERT_EQ(server->ParseDirectory("tmp:", "npk"), 1);

    // b.n2 is on disk and in the archive but is listed once. The two sources are sorted together
    // by bytes, which puts "D" first, and "sub" is known only from the entry below it.
    std::vector<std::string> expected = {"tmp:saves/D.n2", "tmp:saves/a.n2", "tmp:saves/b.n2", "tmp:saves/c.n2",
                                         "tmp:saves/sub/"};
    EXPECT_EQ(List("tmp:saves"), expected);
    EXPECT_EQ(List("tmp:saves/sub/"), std::vector<std::string>{"tmp:saves/sub/x.n2"});
    EXPECT_EQ(List("tmp:packed"), std::vector<std::string>{"tmp:packed/y.n2"});
    // The archive shows up as an ordinary file, next to "packed", which is on no disk.
    EXPECT_EQ(List("tmp:"), (std::vector<std::string>{"tmp:data.npk", "tmp:packed/", "tmp:saves/"}));
    // Starts as true, so the false below must come from the failed Open.
    bool opened = true;
    EXPECT_TRUE(List("tmp:nowhere", &opened).empty());
    EXPECT_FALSE(opened);
}
