/*
 * Gives each input test its own kernel, an in-memory log and a helper that starts the input server
 * on a given feed text. The text travels through a temporary file named in ZRV_INPUT; TearDown
 * clears the variable, so the next test starts without a feed, then destroys the kernel and
 * deletes the file.
 */
#ifndef INPUT_FIXTURE_H
#define INPUT_FIXTURE_H
// A kernel with the input package and a log that tests can read.
#include "input/ndi8server.h"
#include "input/ninputpackage.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

class CapturingLog : public nLogHandler
{
public:
    void Print(const char* text) override { lines += text; }
    std::string lines;
};

class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kernel = std::make_unique<nKernelServer>();
        kernel->SetLogHandler(&log);
        ninputpackage();
    }

    void TearDown() override
    {
        unsetenv("ZRV_INPUT");
        kernel.reset();
        if (!feedPath.empty())
            std::remove(feedPath.c_str());
    }

    // Creates the game's input server playing the feed text.
    nDI8Server* NewServerWithFeed(const std::string& feed)
    {
        char name[] = "/tmp/zrv_feed_XXXXXX";
        int fd = mkstemp(name);
        close(fd);
        feedPath = name;
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the server opens it.
        std::ofstream(feedPath) << feed;
        setenv("ZRV_INPUT", feedPath.c_str(), 1);
        return static_cast<nDI8Server*>(kernel->New("ndi8server", "/sys/servers/input"));
    }

    // Declared before the kernel, which is given its address, so that it is destroyed later.
    CapturingLog log;
    std::unique_ptr<nKernelServer> kernel;
    // Holds one path, so a test may call NewServerWithFeed once; empty means there is no file to
    // delete.
    std::string feedPath;
};

#endif
