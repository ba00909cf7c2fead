#ifndef N_FUZZFILE_H
#define N_FUZZFILE_H
// Hands a fuzz input to code that reads files: one anonymous in-memory file
// per process, rewritten for each input and named by its /proc path, so no
// run leaves files behind.
#include <cstddef>
#include <cstdint>
#include <string>

class nFuzzFile
{
public:
    // Replaces the file's content with the input; answers the path to read.
    static const std::string& Write(const uint8_t* data, size_t size);
};

#endif
