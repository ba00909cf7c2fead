#ifndef N_LIGHTNODE_H
#define N_LIGHTNODE_H
// A light: its shader parameters "LightAmbient", "LightDiffuse",
// "LightSpecular", "LightDiffuse1", "LightSpecular1" are the colours the
// scene is shaded with while a context with this node is attached. With
// "LightRange" > 0 it is a point light at the node's position; otherwise a
// directional light whose direction the node's rotation turns (unrotated:
// from above, behind the viewer's right shoulder).
#include "scene/nabstractshadernode.h"

class nLightNode : public nAbstractShaderNode
{
public:
    bool HasLight() const override { return true; }
    bool RenderLight(nSceneServer* sceneServer, nRenderContext* rc, const matrix44& modelMatrix, nLight& light) override;
};

#endif
