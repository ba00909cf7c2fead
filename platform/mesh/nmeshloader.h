#ifndef N_MESHLOADER_H
#define N_MESHLOADER_H
// Base of the mesh loaders. A loader is opened on a file name, tells the
// counts, groups and vertex layout, and reads vertices, indices and edges
// of all groups (-1) or of one group. The caller asks for the components it
// can use (valid); the loader hands out those the file has (requested =
// valid & file). File loaders parse the whole file at Open into the
// file-side arrays below, which the base reads serve.
#include "mesh/nmesh2.h"
#include "kernel/nstring.h"
#include "kernel/narray.h"
#include <cstdint>
#include <vector>

class nMeshLoader
{
public:
    enum IndexType { Index16, Index32 };

    nMeshLoader() = default;
    virtual ~nMeshLoader() = default;
    nMeshLoader(const nMeshLoader&) = delete;
    nMeshLoader& operator=(const nMeshLoader&) = delete;

    void SetFilename(const char* name) { filename = name; }
    const char* GetFilename() const { return filename.Get(); }
    void SetIndexType(IndexType t) { indexType = t; }
    IndexType GetIndexType() const { return indexType; }
    void SetValidVertexComponents(int mask) { validVertexComponents = mask; }
    int GetValidVertexComponents() const { return validVertexComponents; }

    // The base requires the file's width and components and the valid
    // components (fatal when 0) and works out the requested layout.
    virtual bool Open();
    virtual void Close();

    int GetNumGroups() const { return numGroups; }
    const nMeshGroup& GetGroup(int i) const { return groupArray[i]; }
    // The requested layout.
    int GetVertexComponents() const { return vertexComponents; }
    int GetVertexWidth() const { return vertexWidth; }
    int GetFileVertexComponents() const { return fileVertexComponents; }
    int GetFileVertexWidth() const { return fileVertexWidth; }
    int GetNumVertices() const { return numVertices; }
    int GetNumIndices() const { return numIndices; }
    int GetNumEdges() const { return numEdges; }
    int GetNumTriangles() const { return numTriangles; }

    // The buffer size must match the count of the group (or all) in the
    // requested layout or index type; false otherwise. Indices and edge
    // vertices of one group are rebased to the group's first vertex. An edge
    // is the mesh's four 16-bit values.
    virtual bool ReadVertices(float* buffer, int bufferSize, int groupIndex = -1);
    virtual bool ReadIndices(void* buffer, int bufferSize, int groupIndex = -1);
    virtual bool ReadEdges(void* buffer, int bufferSize, int groupIndex = -1);

protected:
    // Logs "<loader>: '<file>': <reason>" and answers false.
    bool Fail(const char* loaderName, const char* reason) const;
    // Checks the parsed file data against the counts (triangles, vertices,
    // edges, groups) and sets the index count and file width; logs and
    // answers false when they disagree.
    bool CheckFileData(const char* loaderName);
    // A group from its file record (first vertex, vertex count, first
    // triangle, triangle count, first edge, edge count); false when a value
    // is negative or absurdly large.
    static bool MakeGroup(const int record[6], nMeshGroup& group);

    nString filename;
    IndexType indexType = Index16;
    int numGroups = 0;
    int numVertices = 0;
    int numIndices = 0;
    int numEdges = 0;
    int numTriangles = 0;
    int vertexComponents = 0;
    int fileVertexComponents = 0;
    int validVertexComponents = nMesh2::AllComponents;
    int vertexWidth = 0;
    int fileVertexWidth = 0;
    nArray<nMeshGroup> groupArray;

    std::vector<float> fileVertices;
    std::vector<uint32_t> fileIndices;
    std::vector<nMesh2::Edge> fileEdges;
};

#endif
