/*
 * Builds a simple figure of boxes around the joints of a humanoid rig in its bind pose and copies
 * it into a mesh for skinned drawing. The constructor makes all the geometry: AddSegment() and
 * AddBlock() turn joint positions into corners and joint weights, and both hand each face to
 * AddQuad(), the one place that writes the vertex and index lists. Fill() only reads those lists,
 * so it can serve several meshes. The rig is held by reference and must outlive the body.
 */
#include "humanoidbody.h"
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Five rings lie at 0, 0.25, 0.5, 0.75 and 1 of the length. An odd number puts one ring exactly in
// the middle, where the segment's own joint has the full weight.
const int SegmentRings = 5;

// Pixel rectangles of the 256 x 256 skin texture as texture coordinates.
vector4 Pixels(float x0, float y0, float x1, float y1)
{
    // Face, for example, becomes (0, 0, 0.5, 0.25).
    return vector4(x0, y0, x1, y1) / 256.0f;
}

// The eight rectangles tile the whole texture without overlap, so changing one means changing its
// neighbours.
const vector4 Face = Pixels(0, 0, 128, 64);
const vector4 Hair = Pixels(128, 0, 256, 64);
const vector4 Shirt = Pixels(0, 64, 256, 118);
const vector4 Belt = Pixels(0, 118, 256, 128);
const vector4 Sleeves = Pixels(0, 128, 192, 192);
const vector4 Skin = Pixels(192, 128, 256, 192);
const vector4 Trousers = Pixels(0, 192, 192, 256);
const vector4 Boots = Pixels(192, 192, 256, 256);

}  // namespace

// The bind pose must be ready before the first Add call, because Position() reads it.
HumanoidBody::HumanoidBody(const HumanoidRig& r) : rig(r), bindPose(r.BuildSkeleton())
{
    AddBlock("hips", {0, -0.03f, 0}, {0.3f, 0.16f, 0.18f}, Belt, Belt);
    AddSegment("spine", "chest", 0.28f, 0.17f, Shirt);
    AddSegment("chest", "neck", 0.34f, 0.2f, Shirt);
    AddSegment("neck", "head", 0.08f, 0.08f, Skin);
    AddBlock("head", {0, 0.11f, 0.01f}, {0.18f, 0.22f, 0.2f}, Hair, Face);
    for (const std::string side : {"_l", "_r"}) {
        AddSegment(("upperarm" + side).c_str(), ("forearm" + side).c_str(), 0.09f, 0.09f, Sleeves);
        AddSegment(("forearm" + side).c_str(), ("hand" + side).c_str(), 0.075f, 0.075f, Sleeves);
        AddBlock(("hand" + side).c_str(), {0, -0.08f, 0}, {0.05f, 0.14f, 0.09f}, Skin, Skin);
        AddSegment(("thigh" + side).c_str(), ("shin" + side).c_str(), 0.14f, 0.14f, Trousers);
        AddSegment(("shin" + side).c_str(), ("foot" + side).c_str(), 0.11f, 0.11f, Trousers);
        AddBlock(("foot" + side).c_str(), {0, -0.03f, 0.05f}, {0.1f, 0.06f, 0.24f}, Boots, Boots);
    }
    for (const std::string side : {"_lb", "_rb"}) {
        // The second pair of arms is built only for rigs that have it. Only the upper arm is
        // checked, so a rig with that joint must also have the matching forearm and hand.
        if (!rig.Has("upperarm" + side))
            continue;
        AddSegment(("upperarm" + side).c_str(), ("forearm" + side).c_str(), 0.08f, 0.08f, Sleeves);
        AddSegment(("forearm" + side).c_str(), ("hand" + side).c_str(), 0.07f, 0.07f, Sleeves);
        AddBlock(("hand" + side).c_str(), {0, -0.07f, 0}, {0.05f, 0.12f, 0.08f}, Skin, Skin);
    }
}

vector3 HumanoidBody::Position(const char* joint) const
{
    return bindPose.GetJointAt(rig.Index(joint)).GetPoseMatrix().pos_component();
}

// Each face gets four vertices of its own, so faces can differ in normal and texture at a shared
// corner. Indices are 16 bits wide, which limits the body to 65536 vertices. It stays far below:
// 11 segments of 64 and 6 blocks of 24 make 848, and the second pair of arms adds 304.
void HumanoidBody::AddQuad(const vector3 (&c)[4], const Binding (&b)[4], const vector3& normal, const Region& r)
{
    const uint16_t first = uint16_t(vertices.size());
    const vector2 uv[4] = {{r.x, r.y}, {r.z, r.y}, {r.z, r.w}, {r.x, r.w}};
    for (int i = 0; i < 4; ++i)
        vertices.push_back({c[i], normal, uv[i], vector4(1.0f - b[i].weight1, b[i].weight1, 0, 0),
                            vector4(float(b[i].joint0), float(b[i].joint1), 0, 0)});
    // Wind counter-clockwise around the outward normal.
    const bool ccw = dot(cross(c[1] - c[0], c[2] - c[0]), normal) > 0.0f;
    // Read backwards, the list gives the same two triangles with opposite winding, so callers may
    // pass the corners in either direction around the normal.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        indices.push_back(uint16_t(first + (ccw ? order[i] : order[5 - i])));
}

void HumanoidBody::AddSegment(const char* joint, const char* endJoint, float width, float depth,
                              const Region& region)
{
    const int self = rig.Index(joint), child = rig.Index(endJoint);
    // A joint without a parent stands in for its own parent, so both halves of the blend go to the
    // same joint.
    const int parent = rig.GetJoint(self).parent >= 0 ? rig.GetJoint(self).parent : self;
    const vector3 start = Position(joint), end = Position(endJoint);
    const vector3 dir = (end - start).normalized();
    // The reference axis must not run nearly along the segment, or almost nothing would be left of
    // it once the part along `dir` is removed. A segment along x therefore takes z.
    const vector3 ref = std::fabs(dir.x) < 0.9f ? vector3(1, 0, 0) : vector3(0, 0, 1);
    const vector3 u = (ref - dir * dot(ref, dir)).normalized() * (0.5f * width);
    const vector3 v = cross(dir, u).normalized() * (0.5f * depth);

    // Rings from start to end: half the parent's at the start, half the child's at the end.
    std::vector<vector3> centres;
    std::vector<Binding> bindings;
    // The second joint's weight runs 0.5, 0.25, 0, 0.25, 0.5 over the rings, going to the parent
    // in the first two and to the child from the middle on. Where the child's own segment starts,
    // its first ring blends the same two joints half and half, so the two meet when the joint
    // bends.
    for (int r = 0; r < SegmentRings; ++r) {
        const float f = float(r) / float(SegmentRings - 1);
        centres.push_back(lerp(start, end, f));
        if (f < 0.5f)
            bindings.push_back({self, parent, 0.5f - f});
        else
            bindings.push_back({self, child, f - 0.5f});
    }
    // These are the corners of the cross-section, a diamond with width and depth as its diagonals.
    // Each side runs from one corner to the next, and the ends stay open.
    const vector3 sides[4] = {u, v, -u, -v};
    for (int s = 0; s < 4; ++s) {
        const vector3 a = sides[s], b = sides[(s + 1) % 4];
        const vector3 normal = (a + b).normalized();
        // Each side takes a quarter of the region's width: side 1 spans 0.25 to 0.5 of it.
        const float u0 = n_lerp(region.x, region.z, 0.25f * float(s));
        const float u1 = n_lerp(region.x, region.z, 0.25f * float(s + 1));
        for (int r = 0; r + 1 < SegmentRings; ++r) {
            const vector3 corners[4] = {centres[r] + a, centres[r] + b, centres[r + 1] + b, centres[r + 1] + a};
            const Binding binds[4] = {bindings[r], bindings[r], bindings[r + 1], bindings[r + 1]};
            const float f0 = float(r) / float(SegmentRings - 1), f1 = float(r + 1) / float(SegmentRings - 1);
            const Region part(u0, n_lerp(region.y, region.w, f0), u1, n_lerp(region.y, region.w, f1));
            AddQuad(corners, binds, normal, part);
        }
    }
}

void HumanoidBody::AddBlock(const char* joint, const vector3& offset, const vector3& size, const Region& region,
                            const Region& front)
{
    const int self = rig.Index(joint);
    // boxes stand in the body's own frame, which the hero's root turns
    const quaternion& frame = rig.GetJoint(0).rotation;
    const vector3 centre = Position(joint) + frame.rotate(offset);
    const vector3 axes[3] = {frame.rotate({1, 0, 0}), frame.rotate({0, 1, 0}), frame.rotate({0, 0, 1})};
    const float half[3] = {0.5f * size.x, 0.5f * size.y, 0.5f * size.z};
    // With weight1 at 0 all the weight is on joint0; naming the joint twice keeps the second index
    // valid.
    const Binding rigid = {self, self, 0.0f};
    const Binding binds[4] = {rigid, rigid, rigid, rigid};
    // Two faces per axis, spanned by the other two axes.
    for (int n = 0; n < 3; ++n) {
        // The cyclic step gives n = 2 the axes x and y, so on the z faces `a` runs sideways and
        // `b` up.
        const int i = (n + 1) % 3, j = (n + 2) % 3;
        const vector3 a = axes[i] * half[i], b = axes[j] * half[j];
        // Opposite faces use the same corner formula with opposite normals, so their winding
        // differs; AddQuad() evens that out.
        for (float sign : {1.0f, -1.0f}) {
            const vector3 c = centre + axes[n] * (half[n] * sign);
            // From the region's top left: the face's -a, +b corner (the head's front is upright).
            const vector3 corners[4] = {c - a + b, c + a + b, c + a - b, c - a - b};
            AddQuad(corners, binds, axes[n] * sign, (n == 2 && sign > 0.0f) ? front : region);
        }
    }
}

void HumanoidBody::Fill(nMesh2* mesh) const
{
    mesh->SetUsage(nMesh2::WriteOnce | nMesh2::NeedsVertexShader);
    mesh->SetVertexComponents(nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | nMesh2::Weights | nMesh2::JIndices);
    // The counts must be set before CreateEmpty(), which makes the buffers to these sizes.
    mesh->SetNumVertices(int(vertices.size()));
    mesh->SetNumIndices(int(indices.size()));
    mesh->SetNumEdges(0);
    mesh->SetNumGroups(1);
    mesh->Group(0).SetNumVertices(int(vertices.size()));
    mesh->Group(0).SetNumIndices(int(indices.size()));
    n_assert(mesh->CreateEmpty());
    float* out = mesh->LockVertices();
    for (const Vertex& v : vertices) {
        // The order must follow the vertex components set above: 3 coordinates, 3 normal, 2
        // texture, 4 weight and 4 joint values make 16 floats. A new component means changing both
        // places and the step of 16.
        const float floats[16] = {v.coord.x,   v.coord.y,   v.coord.z,   v.normal.x,  v.normal.y, v.normal.z,
                                  v.uv.x,      v.uv.y,      v.weights.x, v.weights.y, v.weights.z, v.weights.w,
                                  v.joints.x,  v.joints.y,  v.joints.z,  v.joints.w};
        std::memcpy(out, floats, sizeof(floats));
        out += 16;
    }
    mesh->UnlockVertices();
    std::memcpy(mesh->LockIndices(), indices.data(), indices.size() * sizeof(uint16_t));
    mesh->UnlockIndices();
    // Comes last because the boxes are computed from the vertices and indices just written.
    mesh->UpdateGroupBoundingBoxes();
}
