/*
 * Builds the light from the node's shader parameters and world matrix, taking each colour the node
 * doesn't set from a default nLight.
 */
#include "scene/nlightnode.h"
#include "gfx/nlight.h"

bool nLightNode::RenderLight(nSceneServer*, nRenderContext*, const matrix44& modelMatrix, nLight& light)
{
    const nLight defaults;
    auto colour = [&](nShaderState::Param p, const vector4& fallback) { return HasParam(p) ? GetVector(p) : fallback; };
    light.ambient = colour(nShaderState::LightAmbient, defaults.ambient);
    light.diffuse = colour(nShaderState::LightDiffuse, defaults.diffuse);
    light.specular = colour(nShaderState::LightSpecular, defaults.specular);
    light.diffuse1 = colour(nShaderState::LightDiffuse1, defaults.diffuse1);
    light.specular1 = colour(nShaderState::LightSpecular1, defaults.specular1);
    light.range = HasParam(nShaderState::LightRange) ? GetFloat(nShaderState::LightRange) : 0.0f;
    // Without a LightRange the range is 0, which makes the light directional.
    light.type = light.range > 0.0f ? nLight::Point : nLight::Directional;
    light.position = modelMatrix.pos_component();
    // Normalised because a scale in the matrix would change the vector's length.
    light.direction = modelMatrix.transform_norm(defaults.direction).normalized();
    return true;
}
