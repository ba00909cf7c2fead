#ifndef ZRV_ENGINE_H
#define ZRV_ENGINE_H
// The engine object of the process: the kernel itself, with the log handler,
// the script server and the name of the game file.
#include "kernel/nkernelserver.h"
#include "ZRV_DT_String.h"

class nAppLogHandler;
class nScriptServer;
class ZRV_Game;

class ZRV_Engine : public nKernelServer
{
public:
    ZRV_Engine();
    ~ZRV_Engine() override;

    // The whole run: packages, start-up script, game object, its open, run and close.
    void start();
    void finish();

    // The steps of start before the game opens: packages, file server, log,
    // script server and the start-up script.
    void boot();
    // "/game", from the start-up script or the game file; fatal when neither gives it.
    ZRV_Game* findGame();

private:
    void addPackages();

    nAppLogHandler* m_ptr_log_handler;
    nRef<nScriptServer> m_ref_script_server;
    ZRV_DT_String m_str_game_file;
};

#endif
