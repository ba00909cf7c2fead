/*
 * Creates a script agent for a game object from its creator's or prototype's script block, starts
 * the acts that block asks for, and keeps the lists of work for the script server. Agents add
 * their acts to the once and repeat lists through runCommand, while scripts fill the lists of test
 * and asynchronous commands. Nothing on the lists runs here; the server walks them in its trigger.
 * Saving writes the setup script and the test commands after the base class's own data.
 */
#include "ZRV_SCR_Space.h"
#include "ZRV_Check.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Script.h"
#include "ZRV_SCR_Agent.h"
#include "ZRV_SCR_Server.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"

bool ZRV_SCR_Space::open()
{
    n_printf("ZRV_SCR_Space: Opening script space!\n");
    // The agents node has to exist before the setup script runs, and the script runs with it as
    // the current directory.
    nCwdGuard guard(createAgentsNode("script"));
    runSetupScript();
    return setOpened();
}

void ZRV_SCR_Space::addGameObject(ZRV_GO_GameObject* game_object, ZRV_PRM_Creator* creator)
{
    // A creator's block replaces the prototype's entirely; the two are not merged.
    ZRV_PRM_Parameters* block = creator ? creator->getScriptParams() : game_object->getPrototype()->getScriptParams();
    ZRV_CHECK(block, "ptr_params");
    // An object whose block is marked as removed gets no agent and is not counted.
    if (block->isRemoved())
        return;
    ZRV_PRM_Script* params = static_cast<ZRV_PRM_Script*>(block);

    nCwdGuard guard(getAgentsNode());
    ZRV_SCR_Agent* agent =
        static_cast<ZRV_SCR_Agent*>(nKernelServer::Instance()->NewNoFail("zrvscragent", game_object->GetName()));
    for (int i = 0; i < params->getVariablesNumber(); i++)
        agent->setVariable(params->getVariableName(i), params->getVariableValue(i));
    agent->setCommands(params);
    game_object->setScriptAgent(agent);
    agent->setGameObject(game_object);
    // The acts, the object and the space are all set before the first runCommand below, which
    // checks the index against the acts and queues through the space.
    agent->setSpace(this);
    // a saved object's "beginning" acts ran in its earlier life and would
    // overwrite the variables just restored
    if (!params->isSavedState())
        for (int i = 0; i < params->getCommandsNumber(); i++)
            if (params->getCommand(i).start == ZRV_PRM_Script::S_BEGINNING)
                agent->runCommand(i);
    // These indices come from data, so they are checked here: with three acts, 0 to 2 start and 3
    // is only logged. An act already started above is not queued twice, as its running flag is
    // set.
    for (int i = 0; i < params->getStartCommandsNumber(); i++) {
        const int index = params->getStartCommand(i);
        if (index >= 0 && index < agent->getCommandsNumber())
            agent->runCommand(index);
        else
            n_printf("ZRV_SCR_Space: '%s' has no act %d to start.\n", game_object->GetName(), index);
    }
    incAgentsNumber();
}

// Entries the agent still has in the once and repeat lists stay there; the server skips or erases
// them when it finds their reference no longer valid.
void ZRV_SCR_Space::removeGameObject(ZRV_GO_GameObject* game_object)
{
    ZRV_Agent* agent = game_object->getScriptAgent();
    if (!agent)
        return;
    decAgentsNumber();
    game_object->setScriptAgent(nullptr);
    agent->Release();
}

// New entries go to the end, so the server can still reach them in the pass it is in. A repeated
// act started by a once act runs in the same frame, while a once act started by a repeated one
// waits for the next.
void ZRV_SCR_Space::queue(nArray<ZRV_AgentEntry>& list, ZRV_SCR_Agent* agent, int index)
{
    for (const ZRV_AgentEntry& entry : list)
        if (entry.is(agent, index))
            return;
    ZRV_AgentEntry entry;
    entry.agent = agent;
    entry.index = index;
    list.Append(entry);
}

void ZRV_SCR_Space::addOnceCommand(ZRV_SCR_Agent* agent, int index)
{
    queue(m_arr_once, agent, index);
}

void ZRV_SCR_Space::addRepeatCommand(ZRV_SCR_Agent* agent, int index)
{
    queue(m_arr_repeat, agent, index);
}

// Needs the script server to exist already; an empty name means there is no setup script.
void ZRV_SCR_Space::runSetupScript()
{
    if (!m_str_setup_script.IsEmpty())
        ZRV_SCR_Server::getInstance()->runScript(m_str_setup_script);
}

// One input may hold several commands, as nothing is replaced here; each is run while the input is
// active.
void ZRV_SCR_Space::mapTestCommand(const ZRV_DT_String& input, const ZRV_DT_String& command)
{
    m_arr_test_commands.Append(ZRV_DT_StringPair(input, ZRV_PRM_Script::asCall(command)));
}

// Removes only the first binding of the input, so an input mapped twice needs two calls.
void ZRV_SCR_Space::unmapTestCommand(const ZRV_DT_String& input)
{
    for (int i = 0; i < m_arr_test_commands.Size(); i++) {
        if (m_arr_test_commands[i].first == input) {
            m_arr_test_commands.Erase(i);
            return;
        }
    }
}

// The command stays on the list and runs every frame until stopCommand removes it.
void ZRV_SCR_Space::runCommandAsync(const ZRV_DT_String& command)
{
    m_arr_async_commands.Append(ZRV_PRM_Script::asCall(command));
}

void ZRV_SCR_Space::stopCommand(const ZRV_DT_String& name)
{
    for (int i = 0; i < m_arr_async_commands.Size(); i++) {
        if (ZRV_PRM_Script::commandName(m_arr_async_commands[i]) == name) {
            m_arr_async_commands.Erase(i);
            return;
        }
    }
}

bool ZRV_SCR_Space::SaveCmds(nPersistServer* ps)
{
    if (!ZRV_Space::SaveCmds(ps))
        return false;
    if (!m_str_setup_script.IsEmpty()) {
        nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'S', 'S', '_'));
        cmd->In()->SetS(m_str_setup_script.Get());
        ps->PutCmd(cmd);
    }
    // The argument order is the one n_maptestcommand reads: input, then command. The command is
    // saved in its asCall form and passes through asCall again on loading. Asynchronous commands
    // are not written.
    for (const ZRV_DT_StringPair& pair : m_arr_test_commands) {
        nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('M', 'T', 'C', '_'));
        cmd->In()->SetS(pair.first.Get());
        cmd->In()->SetS(pair.second.Get());
        ps->PutCmd(cmd);
    }
    return true;
}
