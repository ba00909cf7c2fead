#ifndef HUMANOIDBODY_H
#define HUMANOIDBODY_H
// The humanoid's skin, made of boxes in the bind pose: a box along each
// limb and trunk segment, split into rings whose ends blend half and half
// with the neighbouring segment's joint so that the skin bends at the
// joints, and rigid blocks for pelvis, head, hands and feet. One fragment
// whose palette is every joint in index order, so a vertex's joint
// indices are skeleton joint indices. Triangles wind counter-clockwise
// seen from outside. Texture coordinates fall into the regions of the
// generated humanoid skin texture (docs/formats.md, "Humanoid skin regions").
#include "humanoidrig.h"
#include "math/vector2.h"
#include "mesh/nmesh2.h"
#include "math/vector4.h"
#include <cstdint>
#include <vector>

class HumanoidBody
{
public:
    struct Vertex
    {
        vector3 coord;
        vector3 normal;
        vector2 uv;
        vector4 weights;
        vector4 joints;
    };

    explicit HumanoidBody(const HumanoidRig& rig);
    const std::vector<Vertex>& GetVertices() const { return vertices; }
    const std::vector<uint16_t>& GetIndices() const { return indices; }
    // Fills an empty mesh with one group of coordinates, normals, uv0,
    // weights and joint indices, for skinned drawing (usage 65).
    void Fill(nMesh2* mesh) const;

private:
    // A vertex's joints: joint0 takes 1 - weight1, joint1 takes weight1.
    struct Binding
    {
        int joint0, joint1;
        float weight1;
    };

    // A texture rectangle: u0, v0, u1, v1.
    typedef vector4 Region;

    // A box from `joint` to `endJoint`, its width across x (across z for a
    // segment along x), its depth across the third axis; its four sides
    // share the region side by side.
    void AddSegment(const char* joint, const char* endJoint, float width, float depth, const Region& region);
    // A box fixed to `joint`, centred `offset` from it; the face towards +z
    // takes `front`, the others `region`.
    void AddBlock(const char* joint, const vector3& offset, const vector3& size, const Region& region,
                  const Region& front);
    // One face of four corners in order around `normal`; each corner has its
    // binding; the corners map to the region's corners (u0, v0), (u1, v0), (u1, v1), (u0, v1).
    void AddQuad(const vector3 (&corners)[4], const Binding (&bindings)[4], const vector3& normal,
                 const Region& region);
    vector3 Position(const char* joint) const;

    const HumanoidRig& rig;
    nCharSkeleton bindPose;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

#endif
