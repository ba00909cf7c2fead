// A 48 x 48 m hall with 64 pillars: the mesh build of a level load, then 60
// and 600 agents walking between random points for 400 frames: CPU time per
// frame, and how much the frame grows with ten times the agents.
#include "ailib/AI_Agent.h"
#include "ailib/AI_World.h"
#include "grid_mesh.h"
#include "kernel/nkernelserver.h"
#include <cstdio>
#include <ctime>
#include <random>

namespace {

double CpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::vector<std::string> Hall()
{
    std::vector<std::string> rows(48, std::string(48, '.'));
    for (int z = 3; z < 48; z += 6)
        for (int x = 3; x < 48; x += 6)
            rows[size_t(z)][size_t(x)] = '#';
    return rows;
}

// A point inside a free cell, off its diagonal.
vector3 FreePoint(std::mt19937& random)
{
    std::uniform_int_distribution<int> cell(0, 47);
    for (;;) {
        const int x = cell(random), z = cell(random);
        if (x % 6 != 3 || z % 6 != 3)
            return vector3(float(x) + 0.3f, 0.0f, float(z) + 0.4f);
    }
}

// The game side's share: walk along the heading, turn by the turn direction.
void Move(AI_Agent* agent, float dt)
{
    vector3 pos = agent->getPosition();
    if (agent->getAct() == AI_Agent::WALK)
        pos += AI_Geometry::normalizedXZ(agent->getHeading()) * (agent->getWalkSpeed() * dt);
    vector3 rot = agent->getRotation();
    rot.y = std::fmod(rot.y + agent->getTurnDirection() * agent->getTurnSpeed() * dt + 6.2831853f, 6.2831853f);
    agent->setPosition(pos);
    agent->setRotation(rot);
    agent->updateSpatialElement();
}

// Milliseconds of CPU time per frame with `count` agents.
double FrameTime(int count, bool report)
{
    AI_World world;
    AI_NavigationMesh& mesh = world.getNavigationMesh();
    mesh.setWideAgents(true);
    fillGrid(mesh, Hall());
    const double buildStart = CpuSeconds();
    if (!mesh.build())
        return -1.0;
    if (report)
        std::printf("build of %d triangles, %d path corners: %.1f ms\n", mesh.getTriangleCount(),
                    mesh.getPathCorners().Size(), (CpuSeconds() - buildStart) * 1000.0);

    std::mt19937 random(4711);
    std::vector<AI_Agent*> agents;
    for (int i = 0; i < count; ++i) {
        auto* agent = new AI_Agent;
        agent->addRef();
        agent->setAIType(AI_Obstacle::TYPE_ACTOR);
        agent->setTurnSpeed(3.0f);
        agent->setRadius(0.4f);
        agent->setPosition(FreePoint(random));
        world.addEntity(agent);
        agent->setActive(true);
        agents.push_back(agent);
    }
    const float dt = 0.02f;
    const int frames = 400;
    int walks = 0;
    const double runStart = CpuSeconds();
    for (int frame = 0; frame < frames; ++frame) {
        for (AI_Agent* agent : agents) {
            if (agent->getAct() == AI_Agent::WAIT && !agent->isWaiting()) {
                agent->walkTo(FreePoint(random));
                ++walks;
            }
        }
        world.update(dt);
        for (AI_Agent* agent : agents)
            Move(agent, dt);
    }
    const double perFrame = (CpuSeconds() - runStart) * 1000.0 / frames;
    std::printf("%d agents: %d walks started, %.3f ms a frame\n", count, walks, perFrame);
    for (AI_Agent* agent : agents)
        agent->release();
    return perFrame;
}

}  // namespace

int main()
{
    nKernelServer kernel;
    const double small = FrameTime(60, true);
    const double large = FrameTime(600, false);
    if (small <= 0.0 || large <= 0.0)
        return 1;
    std::printf("ai_600_frame: %.3f ms\n", large);
    std::printf("ai_10x_cost: %.2f x\n", large / small);
    return 0;
}
