#include "humanoidbody.h"
#include <cmath>
#include <string>

namespace {

const int SegmentRings = 5;

}  // namespace

HumanoidBody::HumanoidBody(const HumanoidRig& r) : rig(r), bindPose(r.BuildSkeleton())
{
    AddBlock("hips", {0, -0.03f, 0}, {0.3f, 0.16f, 0.18f});
    AddSegment("spine", "chest", 0.28f, 0.17f);
    AddSegment("chest", "neck", 0.34f, 0.2f);
    AddSegment("neck", "head", 0.08f, 0.08f);
    AddBlock("head", {0, 0.11f, 0.01f}, {0.18f, 0.22f, 0.2f});
    for (const std::string side : {"_l", "_r"}) {
        AddSegment(("upperarm" + side).c_str(), ("forearm" + side).c_str(), 0.09f, 0.09f);
        AddSegment(("forearm" + side).c_str(), ("hand" + side).c_str(), 0.075f, 0.075f);
        AddBlock(("hand" + side).c_str(), {0, -0.08f, 0}, {0.05f, 0.14f, 0.09f});
        AddSegment(("thigh" + side).c_str(), ("shin" + side).c_str(), 0.14f, 0.14f);
        AddSegment(("shin" + side).c_str(), ("foot" + side).c_str(), 0.11f, 0.11f);
        AddBlock(("foot" + side).c_str(), {0, -0.03f, 0.05f}, {0.1f, 0.06f, 0.24f});
    }
}

vector3 HumanoidBody::Position(const char* joint) const
{
    return bindPose.GetJointAt(rig.Index(joint)).GetPoseMatrix().pos_component();
}

void HumanoidBody::AddQuad(const vector3 (&c)[4], const Binding (&b)[4], const vector3& normal)
{
    const uint16_t first = uint16_t(vertices.size());
    const vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        vertices.push_back({c[i], normal, uv[i], vector4(1.0f - b[i].weight1, b[i].weight1, 0, 0),
                            vector4(float(b[i].joint0), float(b[i].joint1), 0, 0)});
    // Wind counter-clockwise around the outward normal.
    const bool ccw = dot(cross(c[1] - c[0], c[2] - c[0]), normal) > 0.0f;
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        indices.push_back(uint16_t(first + (ccw ? order[i] : order[5 - i])));
}

void HumanoidBody::AddSegment(const char* joint, const char* endJoint, float width, float depth)
{
    const int self = rig.Index(joint), child = rig.Index(endJoint);
    const int parent = rig.GetJoint(self).parent >= 0 ? rig.GetJoint(self).parent : self;
    const vector3 start = Position(joint), end = Position(endJoint);
    const vector3 dir = (end - start).normalized();
    const vector3 ref = std::fabs(dir.x) < 0.9f ? vector3(1, 0, 0) : vector3(0, 0, 1);
    const vector3 u = (ref - dir * dot(ref, dir)).normalized() * (0.5f * width);
    const vector3 v = cross(dir, u).normalized() * (0.5f * depth);

    // Rings from start to end: half the parent's at the start, half the child's at the end.
    std::vector<vector3> centres;
    std::vector<Binding> bindings;
    for (int r = 0; r < SegmentRings; ++r) {
        const float f = float(r) / float(SegmentRings - 1);
        centres.push_back(lerp(start, end, f));
        if (f < 0.5f)
            bindings.push_back({self, parent, 0.5f - f});
        else
            bindings.push_back({self, child, f - 0.5f});
    }
    const vector3 sides[4] = {u, v, -u, -v};
    for (int s = 0; s < 4; ++s) {
        const vector3 a = sides[s], b = sides[(s + 1) % 4];
        const vector3 normal = (a + b).normalized();
        for (int r = 0; r + 1 < SegmentRings; ++r) {
            const vector3 corners[4] = {centres[r] + a, centres[r] + b, centres[r + 1] + b, centres[r + 1] + a};
            const Binding binds[4] = {bindings[r], bindings[r], bindings[r + 1], bindings[r + 1]};
            AddQuad(corners, binds, normal);
        }
    }
}

void HumanoidBody::AddBlock(const char* joint, const vector3& offset, const vector3& size)
{
    const int self = rig.Index(joint);
    const vector3 centre = Position(joint) + offset;
    const vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float half[3] = {0.5f * size.x, 0.5f * size.y, 0.5f * size.z};
    const Binding rigid = {self, self, 0.0f};
    const Binding binds[4] = {rigid, rigid, rigid, rigid};
    // Two faces per axis, spanned by the other two axes.
    for (int n = 0; n < 3; ++n) {
        const int i = (n + 1) % 3, j = (n + 2) % 3;
        const vector3 a = axes[i] * half[i], b = axes[j] * half[j];
        for (float sign : {1.0f, -1.0f}) {
            const vector3 c = centre + axes[n] * (half[n] * sign);
            const vector3 corners[4] = {c - a - b, c + a - b, c + a + b, c - a + b};
            AddQuad(corners, binds, axes[n] * sign);
        }
    }
}
