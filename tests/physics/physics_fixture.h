#ifndef PHYSICS_FIXTURE_H
#define PHYSICS_FIXTURE_H
// The engine booted in this process on a copy of the demo whose start level
// is a known scene: a fly camera plus the creators a test gives, made from
// the demo's prototypes and prototypes the test writes.
#include "../game/game_fixture.h"
#include "ZRV_Engine.h"
#include "ZRV_Game.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PHY_Space.h"
#include "ode/nopendebody.h"
#include "ode/nopendegeom.h"
#include "ode/nopendespace.h"
#include <memory>
#include <sstream>
#include <string>

// Lua lines of object files.
inline std::string luaVector(const vector3& v)
{
    std::ostringstream out;
    out << v.x << ", " << v.y << ", " << v.z;
    return out.str();
}

inline std::string luaBlock(const std::string& module, const std::string& name, const std::string& lines)
{
    return "new('" + module + "', '" + name + "')\nsel('" + name + "')\n" + lines + "sel('..')\n";
}

inline std::string luaString(const std::string& key, const std::string& value)
{
    return "call('setparamstring', '" + key + "', '" + value + "')\n";
}

inline std::string luaFloat(const std::string& key, float value)
{
    std::ostringstream out;
    out << "call('setparamfloat', '" << key << "', " << value << ")\n";
    return out.str();
}

inline std::string luaVector3(const std::string& key, const vector3& v)
{
    return "call('setparamvector3', '" + key + "', " + luaVector(v) + ")\n";
}

inline std::string luaBool(const std::string& key, bool value)
{
    return "call('setparambool', '" + key + "', " + (value ? "true" : "false") + ")\n";
}

// A creator of the level file; inner holds its override blocks.
inline std::string creator(const std::string& name, const std::string& prototype, const vector3& position,
                           const std::string& inner = "")
{
    return luaBlock("zrvprmcreator", name,
                    luaVector3("position", position) + luaString("prototype", "prototypes:" + prototype + ".n2") + inner);
}

// The override that starts a body awake with that velocity.
inline std::string moving(const vector3& velocity)
{
    return luaBlock("zrvprmbody", "body", luaVector3("linearvelocity", velocity));
}

class PhysicsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (!engine)
            return;
        game->close();
        engine->finish();
        engine.reset();
    }

    void writePrototype(const std::string& name, const std::string& blocks)
    {
        home.write("prototypes/" + name + ".n2", "-- $parser:nluaserver$ $class:zrvprmprototype$\n" + blocks);
    }

    // Boots the engine with a start level of a camera and these creators,
    // after the spaces given; "pellet" is a ball of 0.3 m and 5 kg.
    void openLevel(const std::string& creators, const std::string& spaces = "")
    {
        writePrototype("pellet", luaBlock("zrvprmcollision", "collision",
                                          luaString("type", "sphere") + luaFloat("radius", 0.3f)) +
                                     luaBlock("zrvprmbody", "body",
                                              luaString("type", "sphere") + luaFloat("radius", 0.3f) +
                                                  luaFloat("mass", 5.0f)));
        home.write("levels/default_level.n2", "-- $parser:nluaserver$ $class:zrvlevel$\n"
                                              "call('setactivecamera', 'camera')\n" +
                                                  spaces + luaBlock("nroot", "creators",
                                                           creator("camera", "camera_fly", vector3(0, 2, 8)) + creators));
        boot();
    }

    // Boots the engine on the home as it is and opens its start level.
    void boot()
    {
        home.exportEnvironment(1000);
        engine = std::make_unique<ZRV_Engine>();
        engine->boot();
        game = engine->findGame();
        ASSERT_TRUE(game->open());
        ASSERT_TRUE(game->switchLevel());
        level = game->getActiveLevel();
        ASSERT_NE(level, nullptr);
        server = ZRV_PHY_Server::getInstance();
        space = level->getPhysicalSpace();
    }

    void frames(int count, double frameTime)
    {
        for (int i = 0; i < count; i++)
            server->trigger(space, frameTime);
    }

    ZRV_GO_GameObject* object(const char* name) const { return level->findGameObject(name); }
    ZRV_PHY_Agent* agent(const char* name) const
    {
        ZRV_GO_GameObject* obj = object(name);
        return obj ? static_cast<ZRV_PHY_Agent*>(obj->getPhysicalAgent()) : nullptr;
    }
    nOpendeGeom* geom(const char* name, int record = 0) const { return agent(name)->getRecord(record).m_ref_geom.get(); }
    bool inDynamicSpace(const char* name) const { return space->getDynamicSpace()->Contains(geom(name)->GetId()); }
    bool inStaticSpace(const char* name) const { return space->getStaticSpace()->Contains(geom(name)->GetId()); }
    std::string log() const { return home.read("zorvan.log"); }

    TempHome home;
    std::unique_ptr<ZRV_Engine> engine;
    ZRV_Game* game = nullptr;
    ZRV_Level* level = nullptr;
    ZRV_PHY_Server* server = nullptr;
    ZRV_PHY_Space* space = nullptr;
};

#endif
