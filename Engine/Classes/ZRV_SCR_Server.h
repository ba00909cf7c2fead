#ifndef ZRV_SCR_SERVER_H
#define ZRV_SCR_SERVER_H
// The framework script server at "/sys/servers/zrvscript": once per level
// frame it runs what the level's script space collected (test commands,
// asynchronous commands, the acts started once and those repeated every
// frame) through the engine's Lua server. While an act runs, its agent is
// the actual agent, so that the act can ask whose it is.
#include "kernel/nroot.h"
#include "kernel/nref.h"
#include "ZRV_DT_String.h"

class nScriptServer;
class ZRV_SCR_Agent;
class ZRV_SCR_Space;

class ZRV_SCR_Server : public nRoot
{
public:
    ZRV_SCR_Server();
    static ZRV_SCR_Server* getInstance() { return m_ptr_singleton; }

    bool open();
    void runSetupScript();
    // Logs when the file is missing or fails.
    void runScript(const ZRV_DT_String& file);
    void trigger(ZRV_SCR_Space* space);
    void setSetupScript(const ZRV_DT_String& file) { m_str_setup_script = file; }
    // Null outside the act passes.
    ZRV_SCR_Agent* getActualAgent() const;

protected:
    ~ZRV_SCR_Server() override;

private:
    void run(const ZRV_DT_String& text);
    void runTestCommands(ZRV_SCR_Space* space);
    void runAsyncCommands(ZRV_SCR_Space* space);
    void runOnceCommands(ZRV_SCR_Space* space);
    void runRepeatCommands(ZRV_SCR_Space* space);

    static ZRV_SCR_Server* m_ptr_singleton;
    nRef<nScriptServer> m_ref_script_server;
    ZRV_DT_String m_str_setup_script;
    nRef<ZRV_SCR_Agent> m_ref_actual_agent;
};

bool zrvscrserver_init(nClass* cl, nKernelServer* ks);

#endif
