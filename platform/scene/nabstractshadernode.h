#ifndef N_ABSTRACTSHADERNODE_H
#define N_ABSTRACTSHADERNODE_H
// A transform node with shading: a shader per render pass (by the pass's
// four-character code, "colr" for colour), textures and shader parameters.
#include "scene/ntransformnode.h"
#include "gfx/nshaderparams.h"
#include "kernel/ntypes.h"
#include <map>
#include <string>

class nShader2;
class nTexture2;

class nAbstractShaderNode : public nTransformNode
{
public:
    static constexpr nFourCC ColorPass = MAKE_FOURCC('c', 'o', 'l', 'r');

    ~nAbstractShaderNode() override;
    void SetShader(nFourCC pass, const char* name);
    // Empty when the pass has none.
    const char* GetShader(nFourCC pass) const;
    // The loaded shader of the colour pass, or null.
    nShader2* GetShaderObject() const;

    void SetTexture(nShaderState::Param p, const char* name);
    const char* GetTexture(nShaderState::Param p) const;
    void SetVector(nShaderState::Param p, const vector4& v) { params.SetArg(p, nShaderArg(v)); }
    vector4 GetVector(nShaderState::Param p) const;
    void SetFloat(nShaderState::Param p, float f) { params.SetArg(p, nShaderArg(f)); }
    float GetFloat(nShaderState::Param p) const;
    void SetInt(nShaderState::Param p, int i) { params.SetArg(p, nShaderArg(i)); }
    int GetInt(nShaderState::Param p) const;
    bool HasParam(nShaderState::Param p) const { return params.IsParameterValid(p); }
    const nShaderParams& GetShaderParams() const { return params; }
    const std::map<nFourCC, std::string>& GetShaders() const { return shaderNames; }
    const std::map<int, std::string>& GetTextures() const { return textureNames; }

    bool SaveCmds(nPersistServer* ps) override;

    bool LoadResources() override;
    void UnloadResources() override;

protected:
    // Node parameters with the textures filled in, then the context's overrides.
    void BuildParams(const nRenderContext* rc, nShaderParams& out) const;

private:
    void ReleaseResources();

    std::map<nFourCC, std::string> shaderNames;
    nRef<nShader2> shader;
    std::map<int, std::string> textureNames;
    std::map<int, nRef<nTexture2>> textures;
    nShaderParams params;
};

#endif
