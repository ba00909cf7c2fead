#ifndef ZRV_SCR_AGENT_H
#define ZRV_SCR_AGENT_H
// The script side of a game object: its typed script variables and the
// running state of its acts. Starting an act queues it in the script space;
// the framework script server runs it once or every frame. A saved level
// keeps the changed variables and the running acts.
#include "ZRV_Agent.h"
#include "ZRV_PRM_Script.h"
#include "kernel/narray.h"

class ZRV_SCR_Space;

class ZRV_SCR_Agent : public ZRV_Agent
{
public:
    ZRV_SCR_Agent() = default;

    // Creates the variable when new; the value brings its type along.
    void setVariable(const ZRV_DT_String& name, const ZRV_DT_Parameter& value);
    // An empty value, with a log line, for a name the agent does not have.
    const ZRV_DT_Parameter& getVariable(const ZRV_DT_String& name) const;
    bool isVariable(const ZRV_DT_String& name) const;
    int getVariablesNumber() const { return m_arr_values.Size(); }

    int getCommandsNumber() const { return m_arr_commands.Size(); }
    // The acts of the block the object was made from (a creator's own, else
    // its prototype's), none running.
    void setCommands(const ZRV_PRM_Script* params);
    const ZRV_PRM_Script::Command& getCommand(int index) const;
    int findCommandIndexByName(const ZRV_DT_String& name) const;
    // Starting a running act does nothing.
    void runCommand(int index);
    // A repeated act ends at the next step; a queued once act still runs.
    void stopCommand(int index);
    bool isCommandRunning(int index) const;

    bool storeState() override;

    // The script block of the object's prototype.
    ZRV_PRM_Script* getParams() const;
    void setSpace(ZRV_SCR_Space* space);
    ZRV_SCR_Space* getSpace() const;

protected:
    ~ZRV_SCR_Agent() override = default;

private:
    int findVariable(const ZRV_DT_String& name) const;
    void checkCommand(int index, const char* text) const;
    bool variablesChanged(const ZRV_PRM_Script* params) const;
    bool commandsDiffer(const ZRV_PRM_Script* params) const;
    void writeCommands(ZRV_PRM_Parameters* block) const;
    bool anyRunning() const;
    void writeVariables(ZRV_PRM_Parameters* block) const;
    void writeRunningCommands(ZRV_PRM_Parameters* block) const;

    nArray<ZRV_DT_Parameter> m_arr_values;
    // Names in the order they were first set: variable k is m_arr_names[k].
    nArray<ZRV_DT_String> m_arr_names;
    nArray<ZRV_PRM_Script::Command> m_arr_commands;
    nArray<uint8_t> m_arr_running;
    nRef<ZRV_SCR_Space> m_ref_space;
};

bool zrvscragent_init(nClass* cl, nKernelServer* ks);

#endif
