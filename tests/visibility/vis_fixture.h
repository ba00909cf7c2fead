#ifndef VIS_FIXTURE_H
#define VIS_FIXTURE_H
// The engine booted on a copy of the demo whose start level and prototypes a
// test may replace before the boot, with helpers to reach visual agents and
// run level frames.
#include "engine_fixture.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_VIS_Agent.h"
#include "ZRV_VIS_Server.h"
#include "ZRV_VIS_Space.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "spatial/nspatialelement.h"
#include <string>
#include <vector>

class VisTest : public EngineTest
{
protected:
    void SetUp() override
    {
        writeHome();
        EngineTest::SetUp();
    }
    // Writes the test's files into the home before the engine boots.
    virtual void writeHome() {}

    // A creator line set for a level file; rotation as Euler angles.
    static std::string creator(const std::string& name, const std::string& prototype, const std::string& position,
                               const std::string& rotation = "")
    {
        std::string text = "new('zrvprmcreator', '" + name + "')\nsel('" + name + "')\n";
        if (!position.empty())
            text += "call('setparamvector3', 'position', " + position + ")\n";
        if (!rotation.empty())
            text += "call('setparamvector3', 'rotation', " + rotation + ")\n";
        return text + "call('setparamstring', 'prototype', 'prototypes:" + prototype + ".n2')\nsel('..')\n";
    }
    // The start level: a pick space, a fly camera at the position looking
    // along -z, the sun and the creators.
    void writeLevel(const std::string& cameraPosition, const std::string& creators) const
    {
        home.write("levels/default_level.n2",
                   "-- $parser:nluaserver$ $class:zrvlevel$\n"
                   "call('setlevelname', 'Test')\ncall('setactivecamera', 'camera')\n"
                   "new('zrvpckspace', 'pick')\nnew('nroot', 'creators')\nsel('creators')\n" +
                       creator("camera", "camera_fly", cameraPosition) + creator("sun", "light_sun", "5, 10, 5") +
                       creators + "sel('..')\n");
    }
    // A prototype holding only a visual block with the given commands.
    void writeVisualPrototype(const std::string& name, const std::string& commands) const
    {
        home.write("prototypes/" + name + ".n2",
                   "-- $parser:nluaserver$ $class:zrvprmprototype$\n"
                   "new('zrvprmvisual', 'visual')\nsel('visual')\n" + commands + "sel('..')\n");
    }
    // A visible box: the demo's crate model, nothing but the visual block.
    void writeBoxPrototype(const std::string& name = "box") const
    {
        writeVisualPrototype(name, "call('setparamstring', 'type', 'visible')\n"
                                   "call('setparamstring', 'model', 'models:props/crate.n2')\n");
    }

    // Runs a script command without inputs, as a script would, and returns its output.
    static nArg command(nRoot* obj, const char* name)
    {
        const nCmdProto* proto = obj->GetClass()->FindCmdByName(name);
        if (!proto) {
            ADD_FAILURE() << "no command " << name;
            return nArg();
        }
        nCmd cmd(proto);
        EXPECT_TRUE(obj->Dispatch(&cmd));
        return cmd.GetNumOutArgs() > 0 ? *cmd.GetOutArg(0) : nArg();
    }
    static nRoot* lookup(const char* path) { return nKernelServer::Instance()->Lookup(path); }
    ZRV_GO_GameObject* object(const char* name) const
    {
        ZRV_GO_GameObject* obj = level->findGameObject(name);
        EXPECT_NE(obj, nullptr) << name;
        return obj;
    }
    ZRV_VIS_Agent* agent(const char* name) const
    {
        ZRV_GO_GameObject* obj = object(name);
        return obj ? static_cast<ZRV_VIS_Agent*>(obj->getVisualAgent()) : nullptr;
    }
    // Runs one level frame at the time, one frame number after the last.
    void frame(double time)
    {
        level->trigger(time, 0.02, ++frameNumber);
    }
    // The names of the objects the last visibility pass listed, in its order.
    static std::vector<std::string> visibleNames()
    {
        std::vector<std::string> names;
        for (nSpatialElement* element : ZRV_VIS_Server::getInstance()->getVisibleElements())
            names.push_back(static_cast<ZRV_VIS_Agent*>(element->GetPtr())->getGameObject()->GetName());
        return names;
    }

    int frameNumber = 0;
};

#endif
