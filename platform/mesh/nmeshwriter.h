#ifndef N_MESHWRITER_H
#define N_MESHWRITER_H
// Writes a loaded mesh in our text (".n3d2") or binary (".nvx2") form, for
// tools and round trips.
#include "mesh/nmesh2.h"
#include <string>

class nMeshWriter
{
public:
    static void WriteN3d2(nMesh2* mesh, std::string& out);
    static void WriteNvx2(nMesh2* mesh, std::string& out);
    // Picks the form by the extension and writes through the file server;
    // false on an unknown extension or a failed write.
    static bool Save(nMesh2* mesh, const char* path);
};

#endif
