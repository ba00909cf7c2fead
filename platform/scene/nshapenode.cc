/*
 * Loads a shared mesh and draws one group of it with the node's shading. LoadResources gets the
 * mesh from the resource server and takes the local box from the chosen group; RenderGeometry goes
 * through DrawGroup, which hands over the shading first and then draws. When the mesh or group
 * can't be drawn, DrawGroup reports it once and puts a built-in box with a placeholder texture in
 * its place. Changing the mesh name or loader drops the mesh, so LoadResources must run again
 * before the new one shows.
 */
#include "scene/nshapenode.h"
#include "scene/nrendercontext.h"
#include "gfx/ngfxserver2.h"
#include "mesh/nmesh2.h"
#include "mesh/d3dxshapes.h"
#include "resource/nresourceserver.h"
#include "resource/nshader2.h"
#include "resource/ntexture2.h"
#include "kernel/nvariableserver.h"
#include "kernel/nlog.h"
#include <cstring>

nShapeNode::~nShapeNode()
{
    ReleaseMesh();
}

void nShapeNode::ReleaseMesh()
{
    if (mesh.isvalid())
        mesh->Release();
    // Cleared after the release, so that LoadResources asks for a mesh again and a second call
    // here releases nothing.
    mesh.invalidate();
}

void nShapeNode::SetMesh(const char* name)
{
    meshName = name;
    ReleaseMesh();
}

void nShapeNode::SetMeshResourceLoader(const char* path)
{
    meshLoader = path;
    ReleaseMesh();
}

nMesh2* nShapeNode::GetMeshObject() const
{
    return mesh.get_unsafe();
}

bool nShapeNode::LoadResources()
{
    bool ok = nAbstractShaderNode::LoadResources();
    if (!mesh.isvalid() && !meshName.IsEmpty()) {
        nResource* res = nResourceServer::Instance()->NewResource("nd3d9mesh", meshName.Get(), nResource::Mesh);
        mesh = static_cast<nMesh2*>(res);
    }
    if (!mesh.isvalid())
        return ok;
    nMesh2* m = mesh.get();
    // The mesh is shared by name: once one node has loaded it or begun to, the loader path and
    // usage of later nodes are not applied.
    if (!m->IsLoaded() && !m->IsPending()) {
        m->SetFilename(meshName.Get());
        m->SetResourceLoader(meshLoader.Get());
        m->SetUsage(meshUsage);
        ok = m->Load() && ok;
    }
    // A pending mesh skips this, so its box is set only by a LoadResources call made after the
    // mesh has arrived.
    if (m->IsLoaded()) {
        if (groupIndex >= 0 && groupIndex < m->GetNumGroups())
            SetLocalBoxFromGeometry(m->Group(groupIndex).GetBoundingBox());
        else {
            n_printf("nShapeNode: '%s': mesh '%s' has no group %d\n", GetFullName().Get(), meshName.Get(), groupIndex);
            ok = false;
        }
    }
    return ok;
}

void nShapeNode::UnloadResources()
{
    ReleaseMesh();
    nAbstractShaderNode::UnloadResources();
}

bool nShapeNode::IsAlphaBlended(const nRenderContext* rc) const
{
    // One of three signs is enough: the shader's blend mode, a non-zero AlphaBlendEnable integer
    // on the node, or a float transparency below 1.
    nShader2* s = GetShaderObject();
    if (s && s->GetBlend() != nShader2::Opaque)
        return true;
    const nShaderArg& blend = GetShaderParams().GetArg(nShaderState::AlphaBlendEnable);
    if (blend.GetType() == nShaderArg::Int && blend.GetInt() != 0)
        return true;
    // The context's transparency wins over the node's own.
    const nShaderArg* t = &GetShaderParams().GetArg(nShaderState::MatTransparency);
    // The override replaces the node's value and is not multiplied with it: node 0.4 with context
    // 1.0 is not blended by this test, node 1.0 with context 0.4 is.
    if (rc && rc->GetShaderOverrides().IsParameterValid(nShaderState::MatTransparency))
        t = &rc->GetShaderOverrides().GetArg(nShaderState::MatTransparency);
    return t->GetType() == nShaderArg::Float && t->GetFloat() < 1.0f;
}

// A texture that never loads, which the renderer draws as a checker pattern.
nTexture2* nShapeNode::MissingTexture()
{
    static const char* const name = "<missing texture>";
    nResourceServer* rs = nResourceServer::Instance();
    nResource* tex = rs->FindResource(name, nResource::Texture);
    return static_cast<nTexture2*>(tex ? tex : rs->NewResource("ntexture2", name, nResource::Texture));
}

// A unit box with texture coordinates and a texture that never loads, so it
// draws checkered.
nMesh2* nShapeNode::MissingMesh()
{
    static const char* const name = "<missing mesh>";
    nResourceServer* rs = nResourceServer::Instance();
    // Built at the first need and found by name after that.
    if (nResource* found = rs->FindResource(name, nResource::Mesh))
        return static_cast<nMesh2*>(found);
    nMesh2* m = static_cast<nMesh2*>(rs->NewResource("nd3d9mesh", name, nResource::Mesh));
    nGfxDevice device;
    nShapeMesh* box = D3DXCreateBox(&device, 1.0f, 1.0f, 1.0f);
    const float* src = nullptr;
    box->LockVertexBuffer(D3DLOCK_READONLY, (void**)&src);
    const uint16_t* srcIndices = nullptr;
    box->LockIndexBuffer(D3DLOCK_READONLY, (void**)&srcIndices);
    m->SetVertexComponents(nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0);
    m->SetNumVertices(box->GetNumVertices());
    m->SetNumIndices(box->GetNumFaces() * 3);
    m->SetNumGroups(1);
    m->Group(0).SetNumVertices(box->GetNumVertices());
    m->Group(0).SetNumIndices(box->GetNumFaces() * 3);
    m->CreateEmpty();
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float* v = m->LockVertices();
    // The source has 6 floats a vertex, position and normal; the target has 8. Vertex 5 is read
    // from float 30, written at float 40, and gets uv[1], which is (1, 0), at 46 and 47. This
    // relies on each face having its four vertices in a row.
    for (int i = 0; i < box->GetNumVertices(); i++) {
        std::memcpy(v + i * 8, src + i * 6, 6 * sizeof(float));
        v[i * 8 + 6] = uv[i % 4][0];
        v[i * 8 + 7] = uv[i % 4][1];
    }
    m->UnlockVertices();
    std::memcpy(m->LockIndices(), srcIndices, size_t(box->GetNumFaces()) * 3 * sizeof(uint16_t));
    m->UnlockIndices();
    box->Release();
    m->UpdateGroupBoundingBoxes();
    m->Load();
    return m;
}

void nShapeNode::ApplyShading(nRenderContext* rc)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (!gfx)
        return;
    nVariableServer* vs = nVariableServer::Instance();
    float time = 0.0f;
    int texIndex = 0;
    // Time and texture index stay 0 without a context, or when the variable is missing or of
    // another type.
    if (const nVariable* t = rc ? rc->GetVariable(vs->GetVariableHandleByName("time")) : nullptr)
        if (t->GetType() == nVariable::Float)
            time = t->GetFloat();
    if (const nVariable* t = rc ? rc->GetVariable(vs->GetVariableHandleByName("texindex")) : nullptr)
        if (t->GetType() == nVariable::Int)
            texIndex = t->GetInt();
    nShaderParams params;
    BuildParams(rc, params);
    gfx->SetShading(GetShaderObject(), params, time, texIndex);
}

bool nShapeNode::DrawGroup(nRenderContext* rc, int group, const matrix44* joints, int numJoints, nMesh2* drawMesh)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (!gfx)
        return false;
    // Must come before the fallback below, whose SetShadingArg replaces DiffMap0 in the shading
    // set here.
    ApplyShading(rc);
    nMesh2* m = drawMesh ? drawMesh : mesh.get_unsafe();
    if (!m || !m->IsLoaded() || group < 0 || group >= m->GetNumGroups()) {
        ReportMissingGeometry(m);
        m = MissingMesh();
        group = 0;
        gfx->SetShadingArg(nShaderState::DiffMap0, nShaderArg(MissingTexture()));
    }
    gfx->DrawMeshGroup(m, group, joints, numJoints);
    // True for the checkered box too, so the scene server counts it as a drawn shape.
    return true;
}

// Once per node, so that a checkered box in the picture can be traced to it.
void nShapeNode::ReportMissingGeometry(const nMesh2* m)
{
    if (geometryFaultReported)
        return;
    // Stays set for the node's life, also across SetMesh.
    geometryFaultReported = true;
    // The null test must stand before the IsLoaded one.
    const char* why = meshName.IsEmpty() ? "it names no mesh"
                      : !m               ? "its resources were never loaded"
                      : !m->IsLoaded()   ? "its mesh did not load"
                                         : "its mesh has no such group";
    n_printf("nShapeNode: '%s' (mesh '%s') is drawn as a checkered box: %s\n", GetFullName().Get(), meshName.Get(), why);
}

bool nShapeNode::RenderGeometry(nSceneServer*, nRenderContext* rc)
{
    return DrawGroup(rc, groupIndex, nullptr, 0);
}
