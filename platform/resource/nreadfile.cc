/*
 * Gathers the file in binary chunks of up to 65536 bytes; after a read error `out` keeps the
 * chunks before it.
 */
#include "resource/nreadfile.h"
#include <cstdio>

bool n_readfile(const char* path, std::string& out)
{
    out.clear();
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
