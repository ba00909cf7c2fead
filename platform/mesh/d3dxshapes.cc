/*
 * Builds box, sphere, cylinder and teapot meshes as indexed triangles with six floats per vertex:
 * position, then normal. A create function checks its arguments, adds vertices to a local
 * ShapeBuilder, joins them by index into triangles and lets Finish() move the arrays into a new
 * nShapeMesh. The box, sphere and cylinder are computed directly, while the teapot evaluates cubic
 * Bezier patches from a control point table. Positions are repeated where flat faces or caps need
 * their own normal.
 */
#include "mesh/d3dxshapes.h"
#include "mesh/nteapotdata.h"
#include "math/vector3.h"
#include "math/nmath.h"
#include <cmath>

namespace {

// Cells per patch side: 8 gives 9 * 9 = 81 vertices and 128 triangles for one copy of a patch.
const int TeapotTessellation = 8;

// Collects vertices and triangles of one shape.
class ShapeBuilder
{
public:
    // Returns the index of the new vertex. Normals may come in at any length, since they are
    // scaled to unit length here; a zero normal stays zero.
    int Vertex(const vector3& p, const vector3& n)
    {
        vector3 u = n.normalized();
        const float v[6] = {p.x, p.y, p.z, u.x, u.y, u.z};
        vertices.insert(vertices.end(), v, v + 6);
        return int(vertices.size() / 6) - 1;
    }
    void Triangle(int a, int b, int c)
    {
        // The cast wraps for indices above 65535, but a shape that large is rejected by its vertex
        // count in Finish().
        indices.push_back(uint16_t(a));
        indices.push_back(uint16_t(b));
        indices.push_back(uint16_t(c));
    }
    // Triangles between two rings of equal size, upper above lower as seen
    // from outside, both running counter-clockwise about the axis.
    void Band(int upper, int lower, int count)
    {
        // The modulo joins the last vertex to the first, so a ring stores no duplicate at the
        // seam. A band of count quads adds 2 * count triangles.
        for (int j = 0; j < count; j++) {
            int k = (j + 1) % count;
            Triangle(upper + j, lower + j, lower + k);
            Triangle(upper + j, lower + k, upper + k);
        }
    }
    nShapeMesh* Finish()
    {
        if (vertices.size() / 6 > 65535)
            return nullptr;
        // Moves the arrays out, so this must be the last call on the builder.
        return new nShapeMesh(std::move(vertices), std::move(indices));
    }

private:
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
};

vector3 Ring(float radius, float angle, float z)
{
    return vector3(radius * std::cos(angle), radius * std::sin(angle), z);
}

// Cubic weight of control point i. At t = 0.5 the four weights are 0.125, 0.375, 0.375 and 0.125;
// they sum to 1.
float Bernstein(int i, float t)
{
    const float s = 1.0f - t;
    switch (i) {
    case 0: return s * s * s;
    case 1: return 3.0f * t * s * s;
    case 2: return 3.0f * t * t * s;
    default: return t * t * t;
    }
}

// Derivative of Bernstein() by t. The four values sum to 0, so shifting the whole patch leaves its
// tangents unchanged.
float BernsteinDerivative(int i, float t)
{
    const float s = 1.0f - t;
    switch (i) {
    case 0: return -3.0f * s * s;
    case 1: return 3.0f * s * s - 6.0f * t * s;
    case 2: return 6.0f * t * s - 3.0f * t * t;
    default: return 3.0f * t * t;
    }
}

// One patch point, its derivatives along u and v.
void EvalPatch(const vector3 cp[4][4], float u, float v, vector3& p, vector3& du, vector3& dv)
{
    // Row i of the control points goes with v and column j with u; the outputs are sums, so they
    // must start at zero.
    p = du = dv = vector3();
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            p += cp[i][j] * (Bernstein(i, v) * Bernstein(j, u));
            du += cp[i][j] * (Bernstein(i, v) * BernsteinDerivative(j, u));
            dv += cp[i][j] * (BernsteinDerivative(i, v) * Bernstein(j, u));
        }
}

// Control points of base patch `patch` in copy `copy`: 0 as given, 1 mirrored
// in y, 2 in x, 3 in both; the mirrored copies run the other way along u so
// their faces keep pointing outward. Turned from z up to y up and centred.
void TeapotPatch(int patch, int copy, vector3 cp[4][4])
{
    const bool flipX = copy == 2 || copy == 3;
    const bool flipY = copy == 1 || copy == 3;
    // One mirroring flips handedness and would turn cross(du, dv) inward; reading the columns
    // backwards negates du and undoes that. Two mirrorings amount to a half turn and need no
    // reversal.
    const bool reverse = flipX != flipY;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            const float* p = nTeapotPoints[nTeapotPatches[patch][i * 4 + (reverse ? 3 - j : j)]];
            const float x = flipX ? -p[0] : p[0];
            const float y = flipY ? -p[1] : p[1];
            // (x, y, z) becomes (x, z, -y), a pure rotation, so the winding survives the change of
            // up axis.
            cp[i][j] = vector3(x, p[2] - 1.575f, -y);
        }
}

}

nShapeMesh* D3DXCreateBox(nGfxDevice* device, float width, float height, float depth)
{
    // Zero sizes pass and give a flat box.
    if (!device || width < 0.0f || height < 0.0f || depth < 0.0f)
        return nullptr;
    const float half[3] = {width * 0.5f, height * 0.5f, depth * 0.5f};
    ShapeBuilder b;
    for (int axis = 0; axis < 3; axis++)
        for (int sign = -1; sign <= 1; sign += 2) {
            float n[3] = {0, 0, 0}, u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
            n[axis] = float(sign);
            u[(axis + 1) % 3] = 1.0f;
            // Giving v the sign of the face keeps u x v equal to the outward normal on both sides,
            // so one corner order suits the six faces.
            v[(axis + 2) % 3] = float(sign);
            const vector3 normal(n[0], n[1], n[2]);
            const vector3 c(n[0] * half[0], n[1] * half[1], n[2] * half[2]);
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const vector3 du = vector3(u[0], u[1], u[2]) * half[ua];
            const vector3 dv = vector3(v[0], v[1], v[2]) * half[va];
            // Corners are not shared between faces because their normals differ: 24 vertices in
            // total. The other three follow first consecutively.
            int first = b.Vertex(c - du - dv, normal);
            b.Vertex(c + du - dv, normal);
            b.Vertex(c + du + dv, normal);
            b.Vertex(c - du + dv, normal);
            b.Triangle(first, first + 1, first + 2);
            b.Triangle(first, first + 2, first + 3);
        }
    return b.Finish();
}

nShapeMesh* D3DXCreateSphere(nGfxDevice* device, float radius, int slices, int stacks)
{
    // The product is the exact vertex count: two poles plus stacks - 1 rings. With 8 slices and 4
    // stacks that is 26.
    if (!device || radius < 0.0f || slices < 3 || stacks < 2 || slices * (stacks - 1) + 2 > 65535)
        return nullptr;
    ShapeBuilder b;
    int top = b.Vertex(vector3(0, 0, radius), vector3(0, 0, 1));
    for (int i = 1; i < stacks; i++) {
        const float theta = N_PI * float(i) / float(stacks);
        for (int j = 0; j < slices; j++) {
            // sin and cos of theta make this a unit vector, so it serves as both normal and,
            // scaled, position.
            const vector3 n = Ring(std::sin(theta), N_TWO_PI * float(j) / float(slices), std::cos(theta));
            b.Vertex(n * radius, n);
        }
    }
    int bottom = b.Vertex(vector3(0, 0, -radius), vector3(0, 0, -1));
    for (int j = 0; j < slices; j++)
        b.Triangle(top, 1 + j, 1 + (j + 1) % slices);
    // The top pole is vertex 0, so ring i starts at 1 + i * slices. With 2 stacks there is a
    // single ring and no band.
    for (int i = 0; i + 2 < stacks; i++)
        b.Band(1 + i * slices, 1 + (i + 1) * slices, slices);
    const int last = 1 + (stacks - 2) * slices;
    // Runs around the ring opposite to the top fan so that these triangles face down.
    for (int j = 0; j < slices; j++)
        b.Triangle(bottom, last + (j + 1) % slices, last + j);
    return b.Finish();
}

nShapeMesh* D3DXCreateCylinder(nGfxDevice* device, float radius1, float radius2, float length, int slices, int stacks)
{
    // Counts the side rings plus two caps, each with a centre and its own rim.
    if (!device || radius1 < 0.0f || radius2 < 0.0f || length < 0.0f || slices < 3 || stacks < 1
        || slices * (stacks + 1) + 2 * (slices + 1) > 65535)
        return nullptr;
    ShapeBuilder b;
    const float z0 = -length * 0.5f;
    // The z part that makes the normal perpendicular to the slanted side: radii 2 and 1 over
    // length 4 give 0.25. Zero length would divide by zero, so it uses 0.
    const float slope = length > 0.0f ? (radius1 - radius2) / length : 0.0f;
    int firstRing = 0;
    for (int k = 0; k <= stacks; k++) {
        const float t = float(k) / float(stacks);
        const float r = radius1 + (radius2 - radius1) * t;
        for (int j = 0; j < slices; j++) {
            const float a = N_TWO_PI * float(j) / float(slices);
            int index = b.Vertex(Ring(r, a, z0 + length * t), Ring(1.0f, a, slope));
            if (k == 0 && j == 0)
                firstRing = index;
        }
    }
    // Rings were added from -z upwards, so ring k + 1 is the upper one that Band() expects first.
    for (int k = 0; k < stacks; k++)
        b.Band(firstRing + (k + 1) * slices, firstRing + k * slices, slices);
    for (int cap = 0; cap < 2; cap++) {
        const float z = cap ? -z0 : z0;
        const float r = cap ? radius2 : radius1;
        const vector3 n(0, 0, cap ? 1.0f : -1.0f);
        int centre = b.Vertex(vector3(0, 0, z), n);
        // The rim is stored again because the cap normal points along z, unlike the side normals.
        for (int j = 0; j < slices; j++)
            b.Vertex(Ring(r, N_TWO_PI * float(j) / float(slices), z), n);
        for (int j = 0; j < slices; j++) {
            int a = centre + 1 + j, c = centre + 1 + (j + 1) % slices;
            if (cap)
                b.Triangle(centre, a, c);
            else
                b.Triangle(centre, c, a);
        }
    }
    return b.Finish();
}

nShapeMesh* D3DXCreateTeapot(nGfxDevice* device)
{
    if (!device)
        return nullptr;
    const int n = TeapotTessellation;
    ShapeBuilder b;
    for (int patch = 0; patch < nTeapotNumPatches; patch++) {
        // Patches ahead of nTeapotNumQuadrantPatches cover a quarter and need four copies; the
        // rest use only copies 0 and 1, mirrored in y.
        const int copies = patch < nTeapotNumQuadrantPatches ? 4 : 2;
        for (int copy = 0; copy < copies; copy++) {
            vector3 cp[4][4];
            TeapotPatch(patch, copy, cp);
            int first = -1;
            for (int i = 0; i <= n; i++)
                for (int j = 0; j <= n; j++) {
                    const float u = float(j) / float(n), v = float(i) / float(n);
                    vector3 p, du, dv;
                    EvalPatch(cp, u, v, p, du, dv);
                    vector3 normal = cross(du, dv);
                    if (normal.len() < 1.0e-6f) {
                        // collapsed patch edges (lid knob, bottom centre): look just inside
                        vector3 q, du2, dv2;
                        // Only the normal comes from the shifted parameters; q is dropped and p
                        // keeps the vertex on the patch edge.
                        EvalPatch(cp, n_clamp(u, 0.01f, 0.99f), n_clamp(v, 0.01f, 0.99f), q, du2, dv2);
                        normal = cross(du2, dv2);
                    }
                    int index = b.Vertex(p, normal);
                    if (first < 0)
                        first = index;
                }
            for (int i = 0; i < n; i++)
                for (int j = 0; j < n; j++) {
                    // a and c are the same column in neighbouring rows, n + 1 vertices apart.
                    // Stepping along u first matches the winding to cross(du, dv).
                    int a = first + i * (n + 1) + j;
                    int c = a + n + 1;
                    b.Triangle(a, a + 1, c + 1);
                    b.Triangle(a, c + 1, c);
                }
        }
    }
    return b.Finish();
}
