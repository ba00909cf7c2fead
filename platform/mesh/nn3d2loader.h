#ifndef N_N3D2LOADER_H
#define N_N3D2LOADER_H
// Reads our text mesh form ".n3d2" (docs/formats.md).
#include "mesh/nmeshloader.h"

class nN3d2Loader : public nMeshLoader
{
public:
    bool Open() override;

private:
    bool Parse(const std::string& text);
    bool ParseLine(const std::vector<nString>& tokens, nString& error);
};

#endif
