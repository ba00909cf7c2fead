#include "scene/nparticleshapenode.h"
#include "scene/nrendercontext.h"
#include "gfx/ngfxserver2.h"
#include "mesh/nmesh2.h"
#include "resource/nresourceserver.h"
#include "resource/nshader2.h"
#include <algorithm>
#include <cmath>

namespace {

std::vector<nParticleShapeNode*>& Emitters()
{
    static std::vector<nParticleShapeNode*> emitters;
    return emitters;
}

}

nParticleShapeNode::nParticleShapeNode()
{
    SetShader(ColorPass, "shaders:zrv_particle.fx");
    Emitters().push_back(this);
}

nParticleShapeNode::~nParticleShapeNode()
{
    auto& all = Emitters();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (quadMesh.isvalid())
        quadMesh->Release();
}

void nParticleShapeNode::AdvanceAll(float dt)
{
    for (nParticleShapeNode* node : std::vector<nParticleShapeNode*>(Emitters()))
        node->Advance(dt);
}

void nParticleShapeNode::Reset()
{
    particles.clear();
    emissionTime = 0.0f;
    emitAccumulator = 0.0f;
}

float nParticleShapeNode::Random()
{
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
}

void nParticleShapeNode::Emit()
{
    const float angle = spread * std::sqrt(Random());
    const float turn = N_TWO_PI * Random();
    vector3 dir(std::sin(angle) * std::cos(turn), std::cos(angle), std::sin(angle) * std::sin(turn));
    Particle p{vector3(), dir * startSpeed, 0.0f};
    if (!followNode) {
        p.position = worldMatrix.pos_component();
        p.velocity = worldMatrix.transform_norm(p.velocity);
    }
    particles.push_back(p);
}

void nParticleShapeNode::Advance(float dt)
{
    if (dt <= 0.0f)
        return;
    for (Particle& p : particles) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(), [&](const Particle& p) { return p.age >= lifetime; }),
                    particles.end());
    if (!active || (!looping && emissionTime >= emissionDuration))
        return;
    // Only the part of this step that lies inside the emission time emits.
    const float span = looping ? dt : std::min(dt, emissionDuration - emissionTime);
    emissionTime += dt;
    if (lifetime <= 0.0f)
        return;
    emitAccumulator += span * std::max(0.0f, emissionRate);
    const size_t limit = 10000;
    while (emitAccumulator >= 1.0f && particles.size() < limit) {
        Emit();
        emitAccumulator -= 1.0f;
    }
    emitAccumulator = std::min(emitAccumulator, 1.0f);
}

bool nParticleShapeNode::RenderTransform(nSceneServer* sceneServer, nRenderContext* rc, const matrix44& parentMatrix)
{
    nShapeNode::RenderTransform(sceneServer, rc, parentMatrix);
    worldMatrix = GetTransform() * parentMatrix;
    return true;
}

bool nParticleShapeNode::IsAlphaBlended(const nRenderContext*) const
{
    return true;
}

// Camera-facing quads, four vertices each, in model space of `model`.
bool nParticleShapeNode::BuildQuads(const matrix44& model)
{
    if (!quadMesh.isvalid())
        quadMesh = static_cast<nMesh2*>(nResourceServer::Instance()->NewResource("nd3d9mesh", nullptr, nResource::Mesh));
    nMesh2* m = quadMesh.get();
    const int count = int(particles.size());
    const matrix44& invView = nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView);
    matrix44 toLocal = model;
    toLocal.invert();
    const vector3 right = toLocal.transform_norm(invView.x_component()).normalized() * (particleSize * 0.5f);
    const vector3 up = toLocal.transform_norm(invView.y_component()).normalized() * (particleSize * 0.5f);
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
        const Particle& p = particles[size_t(i)];
        const vector3 centre = followNode ? p.position : toLocal.transform_coord(p.position);
        const float fade = 1.0f - p.age / lifetime;
        for (int k = 0; k < 4; k++) {
            const vector3 pos = centre + right * corners[k][0] + up * corners[k][1];
            const float vertex[12] = {pos.x, pos.y, pos.z, 0, 0, 1, (corners[k][0] + 1) * 0.5f, (1 - corners[k][1]) * 0.5f,
                                      particleColor.x, particleColor.y, particleColor.z, particleColor.w * fade};
            std::copy(vertex, vertex + 12, v + (i * 4 + k) * 12);
        }
    }
    m->UnlockVertices();
    uint16_t* idx = m->LockIndices();
    for (int i = 0; i < count; i++) {
        const uint16_t b = uint16_t(i * 4);
        const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)};
        std::copy(quad, quad + 6, idx + i * 6);
    }
    m->UnlockIndices();
    return m->Load();
}

bool nParticleShapeNode::RenderGeometry(nSceneServer*, nRenderContext* rc)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (particles.empty() || !gfx || particles.size() * 4 > 65535)
        return false;
    if (!BuildQuads(gfx->GetTransform(nGfxServer2::Model)))
        return false;
    return DrawGroup(rc, 0, nullptr, 0, quadMesh.get());
}
