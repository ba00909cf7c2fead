/*
 * Keeps an object's script variables in two parallel arrays and its acts beside one running flag
 * each. Starting an act sets its flag and queues the agent and index in the script space; the
 * script server later takes the entry from there and runs the act's text. The acts must be set by
 * setCommands and the space by setSpace before an act can start. For a save, storeState compares
 * this state with the prototype's script block and writes a block only when something differs or
 * runs.
 */
#include "ZRV_SCR_Agent.h"
#include "ZRV_Check.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_SCR_Space.h"
#include "kernel/nkernelserver.h"

// A linear search; the index it returns is good for both m_arr_names and m_arr_values, and -1
// means the name is unknown.
int ZRV_SCR_Agent::findVariable(const ZRV_DT_String& name) const
{
    for (int i = 0; i < m_arr_names.Size(); i++)
        if (m_arr_names[i] == name)
            return i;
    return -1;
}

// A known name keeps its index and has its whole value replaced, type included. A new name goes to
// the end of both arrays: with two variables stored, the third gets index 2 in each.
void ZRV_SCR_Agent::setVariable(const ZRV_DT_String& name, const ZRV_DT_Parameter& value)
{
    const int index = findVariable(name);
    if (index >= 0) {
        m_arr_values[index] = value;
        return;
    }
    // Both appends belong together, since findVariable's index into the names is used directly on
    // the values.
    m_arr_names.Append(name);
    m_arr_values.Append(value);
}

const ZRV_DT_Parameter& ZRV_SCR_Agent::getVariable(const ZRV_DT_String& name) const
{
    // Static, because the method returns a reference and the empty value has to outlive the call.
    static const ZRV_DT_Parameter s_none;
    const int index = findVariable(name);
    if (index < 0) {
        n_printf("ZRV_SCR_Agent: '%s' has no variable '%s'.\n", GetName(), name.Get());
        return s_none;
    }
    // The reference points into the array, so do not hold it across a setVariable call that may
    // append.
    return m_arr_values[index];
}

bool ZRV_SCR_Agent::isVariable(const ZRV_DT_String& name) const
{
    return findVariable(name) >= 0;
}

void ZRV_SCR_Agent::setCommands(const ZRV_PRM_Script* params)
{
    m_arr_commands.Clear();
    for (int i = 0; i < params->getCommandsNumber(); i++)
        m_arr_commands.Append(params->getCommand(i));
    // One flag per act; the loop below clears them, so no flag survives from an earlier set of
    // acts.
    m_arr_running.SetFixedSize(m_arr_commands.Size());
    for (uint8_t& running : m_arr_running)
        running = 0;
}

void ZRV_SCR_Agent::checkCommand(int index, const char* text) const
{
    ZRV_CHECK(index >= 0 && index < getCommandsNumber(), text);
}

ZRV_PRM_Script* ZRV_SCR_Agent::getParams() const
{
    return static_cast<ZRV_PRM_Script*>(gameObject()->getPrototype()->getScriptParams());
}

const ZRV_PRM_Script::Command& ZRV_SCR_Agent::getCommand(int index) const
{
    return m_arr_commands[index];
}

// Compares only the name taken out of each act's call text. The first match wins, and -1 means no
// act has that name.
int ZRV_SCR_Agent::findCommandIndexByName(const ZRV_DT_String& name) const
{
    for (int i = 0; i < m_arr_commands.Size(); i++)
        if (ZRV_PRM_Script::commandName(m_arr_commands[i].text) == name)
            return i;
    return -1;
}

void ZRV_SCR_Agent::runCommand(int index)
{
    checkCommand(index, "getCommandsNumber()>i_index");
    // The flag is still set while the act is queued or repeating, so a second start ends here and
    // cannot queue it twice.
    if (m_arr_running[index])
        return;
    m_arr_running[index] = 1;
    if (getCommand(index).once)
        getSpace()->addOnceCommand(this, index);
    else
        getSpace()->addRepeatCommand(this, index);
}

// Clears only the flag and leaves the queue entry alone. The server's repeat pass drops an entry
// whose flag is clear, and its once pass calls this after the act has run, which lets the act be
// started again.
void ZRV_SCR_Agent::stopCommand(int index)
{
    checkCommand(index, "getCommandsNumber()>i");
    m_arr_running[index] = 0;
}

bool ZRV_SCR_Agent::isCommandRunning(int index) const
{
    checkCommand(index, "getCommandsNumber()>i");
    return m_arr_running[index] != 0;
}

void ZRV_SCR_Agent::setSpace(ZRV_SCR_Space* space)
{
    m_ref_space = space;
}

ZRV_SCR_Space* ZRV_SCR_Agent::getSpace() const
{
    return m_ref_space.get();
}

// ---- saving ----

bool ZRV_SCR_Agent::variablesChanged(const ZRV_PRM_Script* params) const
{
    // A differing count settles the answer and keeps the loop below within both lists. Values are
    // then compared by position, not by name.
    if (m_arr_values.Size() != params->getVariablesNumber())
        return true;
    for (int i = 0; i < m_arr_values.Size(); i++)
        if (m_arr_values[i] != params->getVariableValue(i))
            return true;
    return false;
}

// Order counts too: the same acts in another order differ, because running acts are saved by their
// index.
bool ZRV_SCR_Agent::commandsDiffer(const ZRV_PRM_Script* params) const
{
    if (m_arr_commands.Size() != params->getCommandsNumber())
        return true;
    for (int i = 0; i < m_arr_commands.Size(); i++) {
        const ZRV_PRM_Script::Command& own = m_arr_commands[i];
        const ZRV_PRM_Script::Command& other = params->getCommand(i);
        if (own.start != other.start || own.text != other.text || own.once != other.once)
            return true;
    }
    return false;
}

bool ZRV_SCR_Agent::anyRunning() const
{
    for (uint8_t running : m_arr_running)
        if (running)
            return true;
    return false;
}

// Writes all variables, not just the changed ones, each as a set of name, type name and value as
// text.
void ZRV_SCR_Agent::writeVariables(ZRV_PRM_Parameters* block) const
{
    block->beginList(ZRV_PRM_Parameters::P_STATE);
    for (int i = 0; i < m_arr_values.Size(); i++) {
        block->beginSet();
        block->addParam(ZRV_DT_Parameter(m_arr_names[i].Get()));
        block->addParam(ZRV_DT_Parameter(ZRV_PRM_Script::typeToString(m_arr_values[i].getType()).Get()));
        block->addParam(ZRV_DT_Parameter(m_arr_values[i].toString().Get()));
        block->endSet();
    }
    block->endList();
}

void ZRV_SCR_Agent::writeCommands(ZRV_PRM_Parameters* block) const
{
    block->beginList(ZRV_PRM_Parameters::P_ACT);
    for (const ZRV_PRM_Script::Command& command : m_arr_commands) {
        block->beginSet();
        block->addParam(ZRV_DT_Parameter(ZRV_PRM_Script::startToString(command.start).Get()));
        block->addParam(ZRV_DT_Parameter(command.text.Get()));
        block->addParam(ZRV_DT_Parameter(command.once));
        block->endSet();
    }
    block->endList();
}

void ZRV_SCR_Agent::writeRunningCommands(ZRV_PRM_Parameters* block) const
{
    // Only the indices of running acts are listed: flags 0, 1, 1 give the entries 1 and 2.
    block->beginList(ZRV_PRM_Parameters::P_START);
    for (int i = 0; i < m_arr_running.Size(); i++)
        if (m_arr_running[i])
            block->addParam(ZRV_DT_Parameter(i));
    block->endList();
}

// The block is marked as a saved state, whose "beginning" acts do not run
// again at the next load; acts a creator gave of its own go along, so that
// the running ones listed still name them.
bool ZRV_SCR_Agent::storeState()
{
    ZRV_PRM_Parameters* original = gameObject()->getPrototype()->getScriptParams();
    ZRV_CHECK(original, "ptr_params_orig");
    const auto* prototypeParams = static_cast<ZRV_PRM_Script*>(original);
    const bool changed = variablesChanged(prototypeParams);
    const bool ownCommands = commandsDiffer(prototypeParams);
    // An object still equal to its prototype and with no act running leaves no block behind, which
    // counts as success.
    if (!changed && !ownCommands && !anyRunning())
        return true;
    // The new block takes the name of the prototype's block and is created relative to the
    // kernel's current directory, so the caller decides where it lands.
    nRoot* object = nKernelServer::Instance()->NewNoFail("zrvprmscript", original->GetName());
    ZRV_PRM_Parameters* block = static_cast<ZRV_PRM_Parameters*>(object);
    block->setParam(ZRV_PRM_Parameters::P_TYPE, ZRV_DT_Parameter(ZRV_PRM_Script::SAVED_TYPE));
    if (ownCommands)
        writeCommands(block);
    if (changed)
        writeVariables(block);
    // Written whenever there is a block, even if no act runs and the list is empty.
    writeRunningCommands(block);
    return true;
}
