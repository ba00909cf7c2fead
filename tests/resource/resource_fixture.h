/*
 * Gives a test a kernel server whose log goes into a string, with the file and resource packages
 * set up and a fresh temporary directory that is removed after the test.
 */
#ifndef RESOURCE_FIXTURE_H
#define RESOURCE_FIXTURE_H
// A kernel with the resource package and a log that the tests can read.
#include "resource/nresourcepackage.h"
#include "resource/nresourceserver.h"
#include "file/nfilepackage.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <unistd.h>

class CapturingLog : public nLogHandler
{
public:
    void Print(const char* t) override { text += t; }
    std::string text;
};

class ResourceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ks.SetLogHandler(&log);
        nfilepackage();
        nresourcepackage();
        // mkdtemp overwrites the X characters in place, so the template has to be a writable
        // array.
        char tmpl[] = "/tmp/zrv_resource_XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "can't remove " << dir;
    }
    std::string Path(const char* name) const { return dir + "/" + name; }
    void WriteFile(const std::string& path, const std::string& data)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        // A failed open leaves just this helper: the assertion returns from WriteFile, and the
        // calling test runs on, marked as failed.
        ASSERT_TRUE(f);
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }

    nKernelServer ks;
    CapturingLog log;
    std::string dir;
};

#endif
