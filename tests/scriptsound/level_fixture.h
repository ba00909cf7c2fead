#ifndef SCRIPTSOUND_LEVEL_FIXTURE_H
#define SCRIPTSOUND_LEVEL_FIXTURE_H
// The engine on a copy of the demo, with helpers that write prototypes into
// it, place objects in the active level, run Lua and step level frames on
// the fixed clock.
#include "engine_fixture.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_Creator.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "script/nscriptserver.h"
#include <string>

class LevelTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(level->isActive());
    }

    // Writes "prototypes:<name>.n2" from the lines of its body.
    void writePrototype(const std::string& name, const std::string& body)
    {
        home.write("prototypes/" + name + ".n2", "-- $parser:nluaserver$ $class:zrvprmprototype$\n" + body);
    }

    ZRV_GO_GameObject* place(const char* name, const std::string& prototype)
    {
        nKernelServer* ks = nKernelServer::Instance();
        nCwdGuard guard(ks->New("nroot", nString::Printf("/test_creators/%s", name).Get()));
        auto* creator = static_cast<ZRV_PRM_Creator*>(ks->NewNoFail("zrvprmcreator", name));
        creator->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter(("prototypes:" + prototype + ".n2").c_str()));
        EXPECT_TRUE(level->addGameObjects(creator, nullptr));
        return level->findGameObject(name);
    }

    // Runs Lua text in the engine's script server; false when it fails.
    bool lua(const std::string& text)
    {
        nString result;
        return static_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script"))
            ->Run(text.c_str(), result);
    }
    // The value of a Lua expression as text.
    std::string luaValue(const std::string& expression)
    {
        nString result;
        static_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script"))
            ->Run(("return tostring(" + expression + ")").c_str(), result);
        return result.Get();
    }

    // Level frames as the main loop runs them: the clock, the input, the level.
    void frames(int count, double step = 0.02)
    {
        nTimeServer* clock = nTimeServer::Instance();
        clock->SetFixedStep(step);
        for (int i = 0; i < count; i++) {
            clock->Trigger();
            if (nInputServer* input = nInputServer::Instance())
                input->Trigger(clock->GetTime());
            level->trigger(clock->GetTime(), step, ++frameNumber);
            if (nInputServer* input = nInputServer::Instance())
                input->FlushEvents();
        }
    }

    int frameNumber = 0;
};

#endif
