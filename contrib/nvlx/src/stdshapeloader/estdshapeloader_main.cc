/*
 * Turns a resource name such as sphere_2.5_12_8 into mesh data instead of reading a file. Load
 * checks the resource's class and the name's length, takes the shape from the first token and its
 * sizes from the following ones, and lets D3DX build it. FillMesh then copies vertices and indices
 * into the resource's own buffers. Tokens are consumed from left to right, so the order of the
 * reads in Load is the name format.
 */
#include "stdshapeloader/estdshapeloader.h"
#include "gfx/ngfxserver2.h"
#include "mesh/d3dxshapes.h"
#include "mesh/nmesh2.h"
#include "kernel/nkernelserver.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string>

namespace {

// The underscore-separated tokens of a resource name, one at a time.
class ShapeName
{
public:
    explicit ShapeName(const char* name) : text(name) {}

    // The next token, or null when none is left.
    const char* Next()
    {
        // Runs of underscores count as one separator and yield no empty token: box__1_2_3 reads
        // like box_1_2_3.
        while (pos < text.size() && text[pos] == '_')
            pos++;
        if (pos >= text.size())
            return nullptr;
        // For the last token find gives npos, which min cuts down to the end of the text.
        const size_t end = std::min(text.find('_', pos), text.size());
        // The returned pointer refers to this member, so it is good only until the following call
        // of Next.
        token = text.substr(pos, end - pos);
        pos = end;
        return token.c_str();
    }

    // A required number: the decimal at the start of the next token, 0 when
    // the token does not begin with one.
    float NextFloat() { return ReadNumber<float>(); }
    // An int stops at the decimal point: 12.7 gives 12.
    int NextInt() { return ReadNumber<int>(); }

private:
    template <class T> T ReadNumber()
    {
        const char* token = Next();
        n_assert(token);
        // from_chars accepts a minus but no plus, so a leading plus is stepped over.
        const char* p = token[0] == '+' ? token + 1 : token;
        // Used only to check what follows the sign; the conversion starts at p and so keeps the
        // minus.
        const char* digits = p[0] == '-' ? p + 1 : p;
        // only decimals: no "inf", "nan" or hexadecimal
        if (!std::isdigit((unsigned char)digits[0]) && !(digits[0] == '.' && std::isdigit((unsigned char)digits[1])))
            return T(0);
        T value = T(0);
        // Text after the number is ignored, so 2.5m gives 2.5. A number out of range for T gives
        // 0.
        if (std::from_chars(p, p + std::strlen(p), value).ec != std::errc())
            return T(0);
        return value;
    }

    std::string text;
    std::string token;
    size_t pos = 0;
};

}  // namespace

bool eStdShapeLoader::Load(const char* resourceName, nResource* callingResource)
{
    n_assert(callingResource);
    const char* className = callingResource->GetClass()->GetName();
    // This test has to precede the cast to nMesh2 below, because static_cast does not check the
    // object's class.
    if (std::strcmp(className, "nd3d9mesh") != 0) {
        n_printf("eStdShapeLoader::Load() - Error: Resource '%s' is not of type nd3d9mesh, it is of class '%s'.  "
                 "This is required for proper eStdShapeLoader functioning.  Resource load failed.\n",
                 callingResource->GetFullName().Get(), className);
        return false;
    }
    nGfxServer2* gfxServer = nGfxServer2::Instance();
    n_assert2(gfxServer, "Singleton");
    n_assert(gfxServer->d3d9Device);
    // The longest accepted name has MaxNameLength - 1 characters.
    if (std::strlen(resourceName) >= size_t(MaxNameLength)) {
        n_printf("eStdShapeLoader::Load() - Error: Resource '%s' has a shape name of %d characters or more.  "
                 "Resource load failed.\n", callingResource->GetFullName().Get(), MaxNameLength);
        return false;
    }

    ShapeName name(resourceName);
    const char* token = name.Next();
    // An empty name, or one made of underscores alone, has no first token and stops here.
    n_assert(token);
    nGfxDevice* device = gfxServer->d3d9Device;
    nShapeMesh* d3dMesh = nullptr;
    if (std::strcmp(token, "sphere") == 0) {
        // Each number goes into a local first: C++ does not fix the order in which arguments are
        // evaluated, and the tokens must be taken in sequence. For sphere_2.5_12_8 this gives
        // radius 2.5, 12 slices and 8 stacks. The reads also replace the text behind token, which
        // is not compared again once a branch is taken.
        const float radius = name.NextFloat();
        const int slices = name.NextInt();
        const int stacks = name.NextInt();
        d3dMesh = D3DXCreateSphere(device, radius, slices, stacks);
    } else if (std::strcmp(token, "box") == 0) {
        const float width = name.NextFloat();
        const float height = name.NextFloat();
        const float depth = name.NextFloat();
        d3dMesh = D3DXCreateBox(device, width, height, depth);
    } else if (std::strcmp(token, "cylinder") == 0) {
        const float radius1 = name.NextFloat();
        const float radius2 = name.NextFloat();
        const float length = name.NextFloat();
        const int slices = name.NextInt();
        const int stacks = name.NextInt();
        d3dMesh = D3DXCreateCylinder(device, radius1, radius2, length, slices, stacks);
    } else if (std::strcmp(token, "teapot") == 0) {
        d3dMesh = D3DXCreateTeapot(device);
    } else {
        n_printf("eStdShapeLoader::Load() - Error: Resource '%s' is requesting a load of the shape '%s' - which is "
                 "unrecognized.  Resource load failed.\n", callingResource->GetFullName().Get(), resourceName);
        return false;
    }
    FillMesh(static_cast<nMesh2*>(callingResource), d3dMesh);
    // The data has been copied by now, so the reference from the D3DX create call is given back.
    d3dMesh->Release();
    return true;
}

// Puts the whole shape into a single group. Counts and components are set before CreateEmpty, and
// the buffers are locked and filled after it.
void eStdShapeLoader::FillMesh(nMesh2* mesh, nShapeMesh* d3dMesh)
{
    n_assert(d3dMesh);
    mesh->SetNumGroups(1);
    const int numVertices = d3dMesh->GetNumVertices();
    // Three indices per triangle: the 12 faces of a box need 36.
    const int numIndices = 3 * d3dMesh->GetNumFaces();
    mesh->SetNumVertices(numVertices);
    mesh->SetNumIndices(numIndices);
    nMeshGroup& group = mesh->Group(0);
    group.SetFirstVertex(0);
    group.SetNumVertices(numVertices);
    group.SetFirstIndex(0);
    group.SetNumIndices(numIndices);

    int components = 0;
    if (d3dMesh->GetFVF() & D3DFVF_XYZ)
        components |= nMesh2::Coord;
    if (d3dMesh->GetFVF() & D3DFVF_NORMAL)
        components |= nMesh2::Normal;
    mesh->SetVertexComponents(components);
    // The vertices are copied as raw memory, so both layouts must have the same width. Position
    // and normal make six floats, 24 bytes; a further element in the source would widen its vertex
    // alone and fail here.
    n_assert((mesh->GetVertexWidth() * int(sizeof(float))) == d3dMesh->GetNumBytesPerVertex());
    // The index copy below counts in uint16_t, so 32-bit indices would be cut short and misread.
    n_assert(d3dMesh->GetIndexFormat() == D3DFMT_INDEX16);
    n_assert(mesh->CreateEmpty());

    const float* srcVertices = nullptr;
    n_assert(d3dMesh->LockVertexBuffer(D3DLOCK_READONLY, (void**)&srcVertices));
    // GetVertexWidth counts floats, not bytes, hence the factor sizeof(float).
    std::memcpy(mesh->LockVertices(), srcVertices, size_t(numVertices) * size_t(mesh->GetVertexWidth()) * sizeof(float));
    mesh->UnlockVertices();
    d3dMesh->UnlockVertexBuffer();

    const uint16_t* srcIndices = nullptr;
    n_assert(d3dMesh->LockIndexBuffer(D3DLOCK_READONLY, (void**)&srcIndices));
    std::memcpy(mesh->LockIndices(), srcIndices, size_t(numIndices) * sizeof(uint16_t));
    mesh->UnlockIndices();
    d3dMesh->UnlockIndexBuffer();
}

// Registers the loader as a subclass of nresourceloader, with an empty command list.
bool estdshapeloader_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("eStdShapeLoader");
    cl->SetInstanceSize(sizeof(eStdShapeLoader));
    ks->AddClass("nresourceloader", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}
