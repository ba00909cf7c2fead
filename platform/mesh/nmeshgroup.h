/*
 * Holds a group's ranges and box as plain values, with a new group starting as empty ranges at 0.
 * The setters check nothing, so the ranges have to be checked against the mesh elsewhere, as
 * nMeshLoader::CheckFileData does.
 */
#ifndef N_MESHGROUP_H
#define N_MESHGROUP_H
// One group of a mesh: a range of vertices, indices and edges with its box.
#include "math/bbox.h"

class nMeshGroup
{
public:
    void SetFirstVertex(int i) { firstVertex = i; }
    int GetFirstVertex() const { return firstVertex; }
    void SetNumVertices(int i) { numVertices = i; }
    int GetNumVertices() const { return numVertices; }
    // Counted in single indices, not triangles. File records count triangles, so triangle 4 is
    // stored here as index 12.
    void SetFirstIndex(int i) { firstIndex = i; }
    int GetFirstIndex() const { return firstIndex; }
    void SetNumIndices(int i) { numIndices = i; }
    int GetNumIndices() const { return numIndices; }
    void SetFirstEdge(int i) { firstEdge = i; }
    int GetFirstEdge() const { return firstEdge; }
    void SetNumEdges(int i) { numEdges = i; }
    int GetNumEdges() const { return numEdges; }
    void SetBoundingBox(const bbox3& b) { box = b; }
    const bbox3& GetBoundingBox() const { return box; }

private:
    int firstVertex = 0;
    int numVertices = 0;
    int firstIndex = 0;
    int numIndices = 0;
    int firstEdge = 0;
    int numEdges = 0;
    bbox3 box;
};

#endif
