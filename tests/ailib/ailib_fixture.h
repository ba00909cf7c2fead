#ifndef AILIB_FIXTURE_H
#define AILIB_FIXTURE_H
// A kernel whose log keeps the "AI Message" warnings, and a world on a
// navigation mesh drawn as a map of square cells.
#include "ailib/AI_Agent.h"
#include "ailib/AI_Geometry.h"
#include "ailib/AI_NavigationMesh.h"
#include "ailib/AI_World.h"
#include "grid_mesh.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <cmath>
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
