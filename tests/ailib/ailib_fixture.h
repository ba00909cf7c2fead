#ifndef AILIB_FIXTURE_H
#define AILIB_FIXTURE_H
// A kernel whose log keeps the "AI Message" warnings, and navigation meshes
// drawn as maps of square cells.
#include "ailib/AI_Agent.h"
#include "ailib/AI_Geometry.h"
#include "ailib/AI_NavigationMesh.h"
#include "ailib/AI_World.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <string>
#include <vector>

class WarningLog : public nLogHandler
{
public:
    void Print(const char* text) override { log += text; }
    void WarningBox(const char* title, const char* text) override { warnings.push_back(std::string(title) + ": " + text); }
    std::vector<std::string> warnings;
    std::string log;
};

// Fills a mesh from rows of cells ('.' walkable, anything else solid): row i
// spans z in [i, i + 1], column j spans x in [j, j + 1], all at height y.
// Two triangles per cell, wound so that border edges face inward.
inline void fillGrid(AI_NavigationMesh& mesh, const std::vector<std::string>& rows, float y = 0.0f)
{
    const int depth = int(rows.size()), width = int(rows[0].size());
    const auto vertex = [width](int x, int z) { return std::uint16_t(z * (width + 1) + x); };
    for (int z = 0; z <= depth; ++z)
        for (int x = 0; x <= width; ++x)
            mesh.addVertex(vector3(float(x), y, float(z)));
    // Each side keeps the winding of the first triangle that has it.
    struct Side { std::uint16_t first, second, v0, v1; };
    std::map<std::pair<int, int>, Side> sides;
    const auto addSide = [&](std::uint16_t t, std::uint16_t a, std::uint16_t b) {
        auto [it, fresh] = sides.try_emplace({std::min(a, b), std::max(a, b)}, Side{t, AI_NavigationMesh::INVALID, a, b});
        if (!fresh)
            it->second.second = t;
    };
    for (int z = 0; z < depth; ++z) {
        for (int x = 0; x < width; ++x) {
            if (rows[size_t(z)][size_t(x)] != '.')
                continue;
            const std::uint16_t tris[2][3] = {{vertex(x, z), vertex(x, z + 1), vertex(x + 1, z)},
                                              {vertex(x + 1, z), vertex(x, z + 1), vertex(x + 1, z + 1)}};
            for (const auto& t : tris) {
                const std::uint16_t index = mesh.addTriangle(t[0], t[1], t[2]);
                for (int i = 0; i < 3; ++i)
                    addSide(index, t[i], t[(i + 1) % 3]);
            }
        }
    }
    for (const auto& entry : sides)
        mesh.addEdge(entry.second.first, entry.second.second, entry.second.v0, entry.second.v1);
}

class AITest : public ::testing::Test
{
protected:
    AITest()
    {
        ks.SetLogHandler(&log);
        std::srand(7);
    }
    ~AITest() override
    {
        for (AI_Entity* e : owned)
            e->release();
        ks.SetLogHandler(nullptr);
    }

    void buildWorld(const std::vector<std::string>& rows)
    {
        fillGrid(world.getNavigationMesh(), rows);
        ASSERT_TRUE(world.getNavigationMesh().build());
    }

    template <class T> T* add(T* entity, const vector3& position, float radius = 0.5f)
    {
        entity->addRef();
        entity->setPosition(position);
        if constexpr (std::is_base_of_v<AI_Obstacle, T>)
            entity->setRadius(radius);
        world.addEntity(entity);
        owned.push_back(entity);
        return entity;
    }
    AI_Agent* addAgent(const vector3& position, float radius = 0.5f)
    {
        AI_Agent* agent = add(new AI_Agent, position, radius);
        agent->setAIType(AI_Obstacle::TYPE_ACTOR);
        agent->setTurnSpeed(3.0f);
        return agent;
    }
    // Removes an entity early, through its last release.
    void destroy(AI_Entity* entity)
    {
        owned.erase(std::find(owned.begin(), owned.end(), entity));
        entity->release();
    }

    // The game side: actors walk along the heading while walking or
    // wandering and turn by the turn direction; poses go back to the entities.
    void run(int frames, double dt = 0.05)
    {
        for (int i = 0; i < frames; ++i) {
            world.update(dt);
            for (AI_Agent* agent : world.getActiveAgents())
                move(agent, dt);
        }
    }
    static void move(AI_Agent* agent, double dt)
    {
        vector3 pos = agent->getPosition();
        if (agent->getAct() == AI_Agent::WALK || agent->getAct() == AI_Agent::WANDER)
            pos += AI_Geometry::normalizedXZ(agent->getHeading()) * (agent->getWalkSpeed() * float(dt));
        vector3 rot = agent->getRotation();
        rot.y = std::fmod(rot.y + agent->getTurnDirection() * agent->getTurnSpeed() * float(dt) + 2.0f * float(M_PI),
                          2.0f * float(M_PI));
        agent->setPosition(pos);
        agent->setRotation(rot);
        agent->updateSpatialElement();
    }

    WarningLog log;
    nKernelServer ks;
    AI_World world;
    std::vector<AI_Entity*> owned;
};

#endif
