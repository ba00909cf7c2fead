#ifndef ZRV_SCR_SPACE_H
#define ZRV_SCR_SPACE_H
// The script space of a level: a script agent for every object whose
// prototype has a script block, and the lists the framework script server
// works through each frame: acts started once, acts repeated every frame,
// test commands bound to inputs and asynchronous commands.
#include "ZRV_Space.h"
#include "ZRV_AgentEntry.h"
#include "ZRV_DT_StringPair.h"
#include "kernel/narray.h"

class ZRV_GO_GameObject;
class ZRV_PRM_Creator;
class ZRV_SCR_Agent;

class ZRV_SCR_Space : public ZRV_Space
{
public:
    ZRV_SCR_Space() = default;

    bool open();
    void addGameObject(ZRV_GO_GameObject* game_object, ZRV_PRM_Creator* creator);
    void removeGameObject(ZRV_GO_GameObject* game_object);
    // An act that is still queued is not queued again: stopped and started
    // again before the next frame, it still runs once per frame.
    void addOnceCommand(ZRV_SCR_Agent* agent, int index);
    void addRepeatCommand(ZRV_SCR_Agent* agent, int index);

    void runSetupScript();
    void setSetupScript(const ZRV_DT_String& file) { m_str_setup_script = file; }
    const ZRV_DT_String& getSetupScript() const { return m_str_setup_script; }
    void mapTestCommand(const ZRV_DT_String& input, const ZRV_DT_String& command);
    void unmapTestCommand(const ZRV_DT_String& input);
    void runCommandAsync(const ZRV_DT_String& command);
    // Removes the first asynchronous command of that name.
    void stopCommand(const ZRV_DT_String& name);

    // The lists, for the script server's passes.
    nArray<ZRV_AgentEntry>& getOnceCommands() { return m_arr_once; }
    nArray<ZRV_AgentEntry>& getRepeatCommands() { return m_arr_repeat; }
    const nArray<ZRV_DT_StringPair>& getTestCommands() const { return m_arr_test_commands; }
    const nArray<ZRV_DT_String>& getAsyncCommands() const { return m_arr_async_commands; }

    bool SaveCmds(nPersistServer* ps) override;

protected:
    ~ZRV_SCR_Space() override = default;

private:
    static void queue(nArray<ZRV_AgentEntry>& list, ZRV_SCR_Agent* agent, int index);

    nArray<ZRV_AgentEntry> m_arr_once;
    nArray<ZRV_AgentEntry> m_arr_repeat;
    nArray<ZRV_DT_StringPair> m_arr_test_commands;
    nArray<ZRV_DT_String> m_arr_async_commands;
    ZRV_DT_String m_str_setup_script;
};

bool zrvscrspace_init(nClass* cl, nKernelServer* ks);

#endif
