#include "ZRV_SCR_Server.h"
#include "ZRV_Check.h"
#include "ZRV_SCR_Agent.h"
#include "ZRV_SCR_Space.h"
#include "file/nfileserver2.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "script/nscriptserver.h"

ZRV_SCR_Server* ZRV_SCR_Server::m_ptr_singleton = nullptr;

// The Lua results land here; nobody reads them.
static nString s_result;

ZRV_SCR_Server::ZRV_SCR_Server()
{
    n_assert(!m_ptr_singleton);
    m_ptr_singleton = this;
}

ZRV_SCR_Server::~ZRV_SCR_Server()
{
    m_ptr_singleton = nullptr;
}

bool ZRV_SCR_Server::open()
{
    n_printf("ZRV_SCR_Server: Opening SCR server!\n");
    m_ref_script_server = dynamic_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script"));
    ZRV_CHECK(m_ref_script_server.isvalid(), "m_ref_script_server.isvalid()");
    runSetupScript();
    return true;
}

void ZRV_SCR_Server::runSetupScript()
{
    if (!m_str_setup_script.IsEmpty())
        runScript(m_str_setup_script);
}

// Setup scripts are named by data: only the game's own folder may hold them.
void ZRV_SCR_Server::runScript(const ZRV_DT_String& file)
{
    nFileServer2* fs = nFileServer2::Instance();
    if (fs->IsInside(file.Get(), "home") && fs->FileExists(file.Get()) &&
        m_ref_script_server->RunScript(file.Get(), s_result))
        return;
    n_printf("Script running '%s' failed!", file.Get());
}

ZRV_SCR_Agent* ZRV_SCR_Server::getActualAgent() const
{
    return m_ref_actual_agent.get_unsafe();
}

// The texts come from data: each is only a call of one of the game's script
// functions by name, which RunCall checks again before it calls it.
void ZRV_SCR_Server::run(const ZRV_DT_String& text)
{
    m_ref_script_server->RunCall(text.Get(), s_result);
}

// Lua run from here may change the lists being walked: every pass reads the
// list length again before each step and copies the entry it runs.
void ZRV_SCR_Server::trigger(ZRV_SCR_Space* space)
{
    if (!space->isActive())
        return;
    runTestCommands(space);
    runAsyncCommands(space);
    runOnceCommands(space);
    runRepeatCommands(space);
    m_ref_actual_agent.invalidate();
}

void ZRV_SCR_Server::runTestCommands(ZRV_SCR_Space* space)
{
    nInputServer* input = nInputServer::Instance();
    const nArray<ZRV_DT_StringPair>& commands = space->getTestCommands();
    for (int i = 0; input && i < commands.Size(); i++) {
        const ZRV_DT_StringPair pair = commands[i];
        if (input->GetButton(pair.first.Get()))
            run(pair.second);
    }
}

void ZRV_SCR_Server::runAsyncCommands(ZRV_SCR_Space* space)
{
    const nArray<ZRV_DT_String>& commands = space->getAsyncCommands();
    for (int i = 0; i < commands.Size(); i++) {
        const ZRV_DT_String text = commands[i];
        run(text);
    }
}

// Each entry leaves the list before its act runs, so an act started again
// from Lua is queued anew rather than taken for the entry that just ran.
void ZRV_SCR_Server::runOnceCommands(ZRV_SCR_Space* space)
{
    nArray<ZRV_AgentEntry>& once = space->getOnceCommands();
    while (!once.Empty()) {
        const ZRV_AgentEntry entry = once[0];
        once.Erase(0);
        if (!entry.agent.isvalid())
            continue;
        ZRV_SCR_Agent* agent = static_cast<ZRV_SCR_Agent*>(entry.agent.get());
        m_ref_actual_agent = agent;
        run(agent->getCommand(entry.index).text);
        // the act may have removed its own object
        if (entry.agent.isvalid())
            agent->stopCommand(entry.index);
    }
}

void ZRV_SCR_Server::runRepeatCommands(ZRV_SCR_Space* space)
{
    nArray<ZRV_AgentEntry>& repeat = space->getRepeatCommands();
    for (int i = 0; i < repeat.Size();) {
        const ZRV_AgentEntry entry = repeat[i];
        ZRV_SCR_Agent* agent = static_cast<ZRV_SCR_Agent*>(entry.agent.get_unsafe());
        if (!agent || !agent->isCommandRunning(entry.index)) {
            repeat.Erase(i);
            continue;
        }
        m_ref_actual_agent = agent;
        run(agent->getCommand(entry.index).text);
        i++;
    }
}
