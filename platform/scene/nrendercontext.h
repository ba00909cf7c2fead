#ifndef N_RENDERCONTEXT_H
#define N_RENDERCONTEXT_H
// One drawn instance of a scene-node tree: its root node, world transform,
// frame id, variables ("time", "wind", "animmixer", "texindex",
// "allowShadow", ...) and shader overrides that win over the nodes' own.
// Owned by whoever draws the instance.
#include "kernel/nref.h"
#include "kernel/nvariablecontext.h"
#include "gfx/nshaderparams.h"
#include "math/matrix44.h"

class nSceneNode;

class nRenderContext
{
public:
    nRenderContext() = default;

    void SetFrameId(int id) { frameId = id; }
    int GetFrameId() const { return frameId; }
    void SetTransform(const matrix44& m) { transform = m; }
    const matrix44& GetTransform() const { return transform; }
    void SetRootNode(nSceneNode* node);
    // Null when none is set or it died.
    nSceneNode* GetRootNode() const;

    // Adds the variable, or replaces the value of the one with its handle.
    void AddVariable(const nVariable& var) { variables.AddVariable(var); }
    nVariable* GetVariable(nVariable::Handle h) { return variables.GetVariable(h); }
    const nVariable* GetVariable(nVariable::Handle h) const { return variables.GetVariable(h); }
    nVariableContext& GetVariableContext() { return variables; }
    const nVariableContext& GetVariableContext() const { return variables; }

    nShaderParams& GetShaderOverrides() { return overrides; }
    const nShaderParams& GetShaderOverrides() const { return overrides; }

private:
    int frameId = -1;
    matrix44 transform;
    nRef<nSceneNode> rootNode;
    nVariableContext variables;
    nShaderParams overrides;
};

#endif
