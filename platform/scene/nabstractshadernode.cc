/*
 * Keeps shader and texture names apart from the resources made from them. The setters record a
 * name and drop the resource that no longer fits it. LoadResources then creates what is missing,
 * and BuildParams joins parameters, textures and the context's overrides for drawing. Names
 * outlast an unload, so the node can be loaded again.
 */
#include "scene/nabstractshadernode.h"
#include "scene/nrendercontext.h"
#include "resource/nresourceserver.h"
#include "resource/nshader2.h"
#include "resource/ntexture2.h"

nAbstractShaderNode::~nAbstractShaderNode()
{
    ReleaseResources();
}

void nAbstractShaderNode::SetShader(nFourCC pass, const char* name)
{
    shaderNames[pass] = name ? name : "";
    // The colour pass alone has a shader object; for other passes just the name is kept.
    if (pass == ColorPass && shader.isvalid()) {
        shader->Release();
        shader.invalidate();
    }
}

const char* nAbstractShaderNode::GetShader(nFourCC pass) const
{
    auto it = shaderNames.find(pass);
    return it == shaderNames.end() ? "" : it->second.c_str();
}

nShader2* nAbstractShaderNode::GetShaderObject() const
{
    // A shader that failed to load stays referenced but is reported as null.
    nShader2* s = shader.get_unsafe();
    return (s && s->IsLoaded()) ? s : nullptr;
}

void nAbstractShaderNode::SetTexture(nShaderState::Param p, const char* name)
{
    n_assert(p >= 0 && p < nShaderState::NumParameters);
    textureNames[p] = name ? name : "";
    auto it = textures.find(p);
    if (it != textures.end()) {
        if (it->second.isvalid())
            it->second->Release();
        // The entry has to go, because LoadResources skips a parameter that still has one.
        textures.erase(it);
    }
}

const char* nAbstractShaderNode::GetTexture(nShaderState::Param p) const
{
    auto it = textureNames.find(p);
    return it == textureNames.end() ? "" : it->second.c_str();
}

vector4 nAbstractShaderNode::GetVector(nShaderState::Param p) const
{
    const nShaderArg& a = params.GetArg(p);
    return a.GetType() == nShaderArg::Float4 ? a.GetFloat4() : vector4();
}

float nAbstractShaderNode::GetFloat(nShaderState::Param p) const
{
    // Nothing is converted: a parameter stored with SetInt reads as 0 here.
    const nShaderArg& a = params.GetArg(p);
    return a.GetType() == nShaderArg::Float ? a.GetFloat() : 0.0f;
}

int nAbstractShaderNode::GetInt(nShaderState::Param p) const
{
    const nShaderArg& a = params.GetArg(p);
    return a.GetType() == nShaderArg::Int ? a.GetInt() : 0;
}

bool nAbstractShaderNode::LoadResources()
{
    bool ok = true;
    nResourceServer* rs = nResourceServer::Instance();
    const char* shaderName = GetShader(ColorPass);
    if (!shader.isvalid() && *shaderName) {
        nResource* res = rs->NewResource("nshader2", shaderName, nResource::Shader);
        res->SetFilename(shaderName);
        ok = res->Load() && ok;
        shader = static_cast<nShader2*>(res);
    }
    for (const auto& entry : textureNames) {
        if (textures.count(entry.first) || entry.second.empty())
            continue;
        nResource* res = rs->NewResource("ntexture2", entry.second.c_str(), nResource::Texture);
        res->SetFilename(entry.second.c_str());
        // Load stands before ok, so an earlier failure doesn't keep the remaining textures from
        // loading.
        ok = res->Load() && ok;
        textures[entry.first] = static_cast<nTexture2*>(res);
    }
    return nTransformNode::LoadResources() && ok;
}

void nAbstractShaderNode::UnloadResources()
{
    ReleaseResources();
    nTransformNode::UnloadResources();
}

// Leaves nothing referenced, so the destructor can run it again after UnloadResources.
void nAbstractShaderNode::ReleaseResources()
{
    if (shader.isvalid())
        shader->Release();
    shader.invalidate();
    for (auto& entry : textures)
        if (entry.second.isvalid())
            entry.second->Release();
    textures.clear();
}

void nAbstractShaderNode::BuildParams(const nRenderContext* rc, nShaderParams& out) const
{
    out = params;
    for (const auto& entry : textures)
        if (entry.second.isvalid())
            out.SetArg(nShaderState::Param(entry.first), nShaderArg(entry.second.get()));
    // Merged last, so that the context's values replace the node's; rc may be null.
    if (rc)
        out.Merge(rc->GetShaderOverrides());
}
