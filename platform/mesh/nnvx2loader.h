#ifndef N_NVX2LOADER_H
#define N_NVX2LOADER_H
// Reads our binary mesh form ".nvx2" (docs/formats.md).
#include "mesh/nmeshloader.h"
#include <string>

class nNvx2Loader : public nMeshLoader
{
public:
    bool Open() override;

private:
    bool Parse(const std::string& data);
};

#endif
