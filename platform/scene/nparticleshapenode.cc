/*
 * Draws the emitter's particles by rebuilding one mesh of quads for each draw. RenderTransform
 * gives the emitter its place in the world; RenderGeometry later takes the particles and the
 * current model matrix, has BuildQuads fill the mesh and draws its group 0. The mesh belongs to
 * the node and is released with it.
 */
#include "scene/nparticleshapenode.h"
#include "scene/nrendercontext.h"
#include "gfx/ngfxserver2.h"
#include "mesh/nmesh2.h"
#include "misc/nparticleserver.h"
#include "resource/nresourceserver.h"
#include <algorithm>

nParticleShapeNode::nParticleShapeNode()
{
    SetShader(ColorPass, "shaders:zrv_particle.fx");
    // Hands the fields' default values to the emitter, so that node and emitter agree from the
    // start.
    SetEmissionRate(emissionRate);
    SetStartSpeed(startSpeed);
    SetSpread(spread);
    JoinServer();
}

nParticleShapeNode::~nParticleShapeNode()
{
    if (quadMesh.isvalid())
        quadMesh->Release();
}

void nParticleShapeNode::JoinServer()
{
    // The server may not exist yet when the node is made, so Attach tries again until this has
    // worked once.
    if (!joined && nParticleServer::Instance()) {
        emitter.SetServer(nParticleServer::Instance());
        joined = true;
    }
}

void nParticleShapeNode::Attach(nSceneServer* sceneServer, nRenderContext* rc)
{
    JoinServer();
    nShapeNode::Attach(sceneServer, rc);
}

bool nParticleShapeNode::RenderTransform(nSceneServer* sceneServer, nRenderContext* rc, const matrix44& parentMatrix)
{
    nShapeNode::RenderTransform(sceneServer, rc, parentMatrix);
    emitter.SetTransform(GetTransform() * parentMatrix);
    return true;
}

bool nParticleShapeNode::IsAlphaBlended(const nRenderContext*) const
{
    return true;
}

// Camera-facing quads, four vertices each, in the model space of `model`.
bool nParticleShapeNode::BuildQuads(const matrix44& model)
{
    if (!quadMesh.isvalid())
        quadMesh = static_cast<nMesh2*>(nResourceServer::Instance()->NewResource("nd3d9mesh", nullptr, nResource::Mesh));
    nMesh2* m = quadMesh.get();
    const std::vector<nParticleEmitter::Particle>& particles = emitter.GetParticles();
    const int count = int(particles.size());
    const matrix44& invView = nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView);
    matrix44 toLocal = model;
    toLocal.invert();
    // Normalising removes the scale that the inverse matrix brings in. Half the size is used
    // because the corners run from -1 to 1: size 0.2 gives 0.1 to either side.
    const vector3 right = toLocal.transform_norm(invView.x_component()).normalized() * (particleSize * 0.5f);
    const vector3 up = toLocal.transform_norm(invView.y_component()).normalized() * (particleSize * 0.5f);
    // The lower bound keeps the division for the fade away from zero.
    const float lifetime = std::max(emitter.GetParticleLifetime(), 1.0e-6f);
    m->SetVertexComponents(nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | nMesh2::Color);
    m->SetNumVertices(count * 4);
    m->SetNumIndices(count * 6);
    if (m->GetNumGroups() == 0)
        m->SetNumGroups(1);
    m->Group(0).SetNumVertices(count * 4);
    m->Group(0).SetNumIndices(count * 6);
    m->CreateEmpty();
    float* v = m->LockVertices();
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < count; i++) {
        const nParticleEmitter::Particle& p = particles[size_t(i)];
        // Particles that follow the node are already in model space; the others are in world space
        // and are brought over.
        const vector3 centre = emitter.IsFollowingNode() ? p.pos : toLocal.transform_coord(p.pos);
        // With a lifetime of 2, a particle aged 0.5 keeps 0.75 of its alpha.
        const float fade = 1.0f - p.age / lifetime;
        for (int k = 0; k < 4; k++) {
            const vector3 pos = centre + right * corners[k][0] + up * corners[k][1];
            // Twelve floats in the order of the components set above: position, normal, texture
            // coordinates, colour. Corner (-1, -1) gets the coordinates (0, 1).
            const float vertex[12] = {pos.x, pos.y, pos.z, 0, 0, 1, (corners[k][0] + 1) * 0.5f, (1 - corners[k][1]) * 0.5f,
                                      particleColor.x, particleColor.y, particleColor.z, particleColor.w * fade};
            std::copy(vertex, vertex + 12, v + (i * 4 + k) * 12);
        }
    }
    m->UnlockVertices();
    uint16_t* idx = m->LockIndices();
    for (int i = 0; i < count; i++) {
        const uint16_t b = uint16_t(i * 4);
        // Two triangles share the diagonal: particle 2 starts at vertex 8 and gives 8, 9, 10 and
        // 8, 10, 11.
        const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)};
        std::copy(quad, quad + 6, idx + i * 6);
    }
    m->UnlockIndices();
    return m->Load();
}

bool nParticleShapeNode::RenderGeometry(nSceneServer*, nRenderContext* rc)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    const size_t count = emitter.GetParticles().size();
    // Indices have 16 bits: 16383 particles need 65532 vertices and are drawn, while 16384 need
    // 65536 and nothing is drawn.
    if (count == 0 || count * 4 > 65535 || !gfx)
        return false;
    if (!BuildQuads(gfx->GetTransform(nGfxServer2::Model)))
        return false;
    return DrawGroup(rc, 0, nullptr, 0, quadMesh.get());
}
