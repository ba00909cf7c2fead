/*
 * Holds three vertex and fragment shader pairs: lit or unlit meshes, 2D quads in pixels, and
 * shadow volumes. None of the strings has a #version line, so the code that compiles them must put
 * one first, followed for skinned meshes by SKINNED and MAX_JOINTS. The attribute locations are
 * fixed here, and vertex buffers must be laid out to match. Skinning blends four joint matrices
 * before uModel is applied, and the weights are not normalised, so they should add up to 1.
 */
#ifndef N_GLSHADERSOURCES_H
#define N_GLSHADERSOURCES_H
// GLSL 330 sources of the renderer's programs. Matrices arrive as the
// engine's row-vector matrices, which GL reads as their transposes, so
// `M * v` here is the engine's `v * M`.

static const char* const nMeshVertexSource = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in vec4 aJoints;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
#ifdef SKINNED
uniform mat4 uJoints[MAX_JOINTS];
#endif
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vec4 pos = vec4(aPos, 1.0);
    vec3 nrm = aNormal;
#ifdef SKINNED
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)]
              + aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    pos = skin * pos;
    nrm = mat3(skin) * nrm;
#endif
    vec4 world = uModel * pos;
    vWorldPos = world.xyz;
    vNormal = mat3(uModel) * nrm;
    vUv = aUv * uUvScale + uUvOffset;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)GLSL";

// Normals of back faces are flipped, so both sides of a surface are lit. With uLightPos.w above
// 0.5 the light is a point and fades linearly: at range 10 and distance 4, att is 0.6, and from
// distance 10 on it is 0. Range 0 means no fading, and ambient never fades. Otherwise xyz is the
// direction the light travels, hence the negation. Alpha equal to uAlphaRef is kept, and
// uIntensity scales the colour but not the alpha.
static const char* const nMeshFragmentSource = R"GLSL(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uDiffMap;
uniform int uLit;
uniform vec4 uLightPos;
uniform float uLightRange;
uniform vec4 uLightAmbient;
uniform vec4 uLightDiffuse;
uniform vec4 uLightSpecular;
uniform vec4 uLightDiffuse1;
uniform vec4 uLightSpecular1;
uniform vec4 uMatAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatSpecular;
uniform vec4 uMatEmissive;
uniform float uMatSpecularPower;
uniform vec3 uEyePos;
uniform float uTransparency;
uniform float uAlphaRef;
uniform float uIntensity;
out vec4 fragColor;
void main()
{
    vec4 tex = texture(uDiffMap, vUv) * vColor;
    vec3 rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing)
            n = -n;
        vec3 l;
        float att = 1.0;
        if (uLightPos.w > 0.5) {
            vec3 d = uLightPos.xyz - vWorldPos;
            l = normalize(d);
            if (uLightRange > 0.0)
                att = clamp(1.0 - length(d) / uLightRange, 0.0, 1.0);
        } else {
            l = normalize(-uLightPos.xyz);
        }
        vec3 v = normalize(uEyePos - vWorldPos);
        float ndl = dot(n, l);
        vec3 diffuse = (max(ndl, 0.0) * uLightDiffuse.rgb + max(-ndl, 0.0) * uLightDiffuse1.rgb) * att;
        float front = pow(max(dot(n, normalize(l + v)), 0.0), uMatSpecularPower);
        float back = pow(max(dot(n, normalize(v - l)), 0.0), uMatSpecularPower);
        vec3 specular = (step(0.0, ndl) * front * uLightSpecular.rgb + step(0.0, -ndl) * back * uLightSpecular1.rgb) * att;
        rgb = tex.rgb * (uMatAmbient.rgb * uLightAmbient.rgb + uMatDiffuse.rgb * diffuse)
            + uMatSpecular.rgb * specular + uMatEmissive.rgb;
    } else {
        rgb = tex.rgb * uMatDiffuse.rgb + uMatEmissive.rgb;
    }
    float alpha = tex.a * uMatDiffuse.a * uTransparency;
    if (alpha < uAlphaRef)
        discard;
    fragColor = vec4(rgb * uIntensity, alpha);
}
)GLSL";

// Maps pixels with the origin at the top left to clip space, flipping y. On an 800x600 screen (0,
// 0) becomes (-1, 1) and (400, 150) becomes (0, 0.5). uScreenSize must not be zero.
static const char* const nQuadVertexSource = R"GLSL(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPos.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)GLSL";

// Texture and vertex colour multiply, so a plain white texture gives a solid quad in the vertex
// colour.
static const char* const nQuadFragmentSource = R"GLSL(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTexture, vUv) * vColor;
}
)GLSL";

// There is no model matrix here, so the vertices must already be in world space.
static const char* const nShadowVertexSource = R"GLSL(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main()
{
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)GLSL";

// The colour is a constant, so the volume's shape matters only through depth and stencil; with
// colour writes on, this would paint black.
static const char* const nShadowFragmentSource = R"GLSL(
out vec4 fragColor;
void main()
{
    fragColor = vec4(0.0);
}
)GLSL";

#endif
