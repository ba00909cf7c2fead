#ifndef N_READFILE_H
#define N_READFILE_H
// Reads a whole engine file (assigns apply) into memory; false when it
// cannot be opened or read.
#include <string>

bool n_readfile(const char* path, std::string& out);

#endif
