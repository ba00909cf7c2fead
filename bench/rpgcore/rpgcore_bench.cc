// One role-playing step of a busy level: 1000 agents, 300 of them moving,
// 40 neighbour scans and 60 hits a frame; then ten times all of it on ten
// times the ground (the same density). Prints the frame times and their ratio.
#include "rpgcore/RPG_Gun.h"
#include "rpgcore/RPG_World.h"
#include "rpgcore/RPG_Zorvan.h"
#include "kernel/nkernelserver.h"
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {

double CpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Characters heal between frames, so nobody dies during the run.
class HealingWorld : public RPG_World
{
public:
    void onKill(RPG_Agent* victim) override { static_cast<RPG_Character*>(victim)->setHealth(100); }
};

// Milliseconds of CPU time per frame with 1000 x `scale` agents.
double FrameTime(int scale)
{
    HealingWorld world;
    std::mt19937 random(7);
    const float side = 200.0f * std::sqrt(float(scale));
    std::uniform_real_distribution<float> place(0.0f, side);
    // Scans keep off the edge, so that each finds as much at both sizes.
    std::uniform_real_distribution<float> inner(60.0f, side - 60.0f);
    std::vector<RPG_Agent*> agents;
    std::vector<RPG_Agent*> characters;
    std::vector<RPG_Agent*> guns;
    RPG_Zorvan* hero = static_cast<RPG_Zorvan*>(world.createAgent(RPG_Agent::ZORVAN));
    agents.push_back(hero);
    const int kinds[] = {RPG_Agent::CHARACTER, RPG_Agent::GUN, RPG_Agent::ITEM, RPG_Agent::POWERUP};
    for (int i = 1; i < 1000 * scale; i++) {
        RPG_Agent* agent = world.createAgent(kinds[i % 4]);
        agent->setPosition(vector3(place(random), 0.0f, place(random)));
        agents.push_back(agent);
        if (agent->isCharacter())
            characters.push_back(agent);
        if (agent->getType() == RPG_Agent::GUN) {
            agent->setOwner(i % 8 == 1 ? static_cast<RPG_Agent*>(hero) : characters.back());
            guns.push_back(agent);
        }
    }

    nArray<RPG_Agent*> found(16, 16);
    long seen = 0;
    auto frame = [&]() {
        for (int i = 0; i < 300 * scale; i++) {
            RPG_Agent* agent = agents[size_t(random() % agents.size())];
            agent->setPosition(vector3(place(random), 0.0f, place(random)));
        }
        for (int i = 0; i < 40 * scale; i++) {
            world.collectAgents(vector3(inner(random), 0.0f, inner(random)), i % 2 ? 5.0f : 60.0f, found, hero);
            seen += found.Size();
        }
        for (int i = 0; i < 60 * scale; i++)
            world.addHit(guns[size_t(random() % guns.size())], characters[size_t(random() % characters.size())]);
        world.trigger(0.016);
    };

    const int warmup = 50 / scale + 1;
    for (int i = 0; i < warmup; i++)
        frame();
    const int frames = 2000 / scale;
    const double start = CpuSeconds();
    for (int i = 0; i < frames; i++)
        frame();
    const double perFrame = (CpuSeconds() - start) * 1000.0 / frames;
    std::printf("agents: %zu, agents found per scan: %.1f, %.3f ms a frame\n", agents.size(),
                double(seen) / ((frames + warmup) * 40.0 * scale), perFrame);
    for (RPG_Agent* agent : agents)
        world.removeAgent(agent);
    return perFrame;
}

}  // namespace

int main()
{
    nKernelServer ks;
    const double small = FrameTime(1);
    const double large = FrameTime(10);
    std::printf("rpg_1000_frame: %.3f ms\n", small);
    std::printf("rpg_10000_frame: %.3f ms\n", large);
    std::printf("rpg_10x_cost: %.2f x\n", large / small);
    return 0;
}
