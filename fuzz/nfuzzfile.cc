/*
 * Opens the file on the first call and keeps its descriptor for the whole process, because the
 * path names that descriptor.
 */
#include "nfuzzfile.h"
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

int openFile()
{
    int fd = memfd_create("zrv_fuzz_input", 0);
    if (fd < 0) {
        perror("nFuzzFile: memfd_create");
        std::abort();
    }
    return fd;
}

}  // namespace

const std::string& nFuzzFile::Write(const uint8_t* data, size_t size)
{
    static const int fd = openFile();
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // Truncating first keeps the tail of a longer earlier input from following a shorter one.
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) {
        perror("nFuzzFile: write");
        std::abort();
    }
    return path;
}
