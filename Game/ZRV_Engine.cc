/*
 * Runs one process from kernel start to shutdown. The constructor only creates the log handler and
 * names the game file; start does the work. It boots the packages, file server, log and script
 * server, then takes the game object from the kernel's name tree and runs it between its open and
 * close. The start-up script runs before the game is looked up, so it can create "/game" itself.
 * finish releases the script server that boot created, so it belongs after start.
 */
#include "ZRV_Engine.h"
#include "ZRV_Game.h"
#include "gameClassPackage.h"
#include "kernel/napploghandler.h"
#include "file/nfilepackage.h"
#include "script/nscriptpackage.h"
#include "script/nluapackage.h"
#include "gfx/ngfxpackage.h"
#include "scene/nscenepackage.h"
#include "resource/nresourcepackage.h"
#include "mesh/nmeshpackage.h"
#include "misc/nmiscpackage.h"
#include "input/ninputpackage.h"
#include "gui/nguipackage.h"
#include "spatial/nspatialpackage.h"
#include "locale/nlocalepackage.h"
#include "audio/naudiopackage.h"
#include "ode/nodepackage.h"
#include "anim/nanimpackage.h"
#include "nvlxpackage.h"
#include "nikpackage.h"
#include "script/nscriptserver.h"

ZRV_Engine::ZRV_Engine() :
    m_ptr_log_handler(new nAppLogHandler("Zorvan", "Tamberlin Soft")),
    m_str_game_file("game.n2")
{
}

ZRV_Engine::~ZRV_Engine()
{
    // The handler is detached before it is freed, because the kernel's base destructor still runs
    // after this body.
    m_ptr_log_handler->Close();
    SetLogHandler(nullptr);
    delete m_ptr_log_handler;
}

// The engine packages in start order, the game's own last.
void ZRV_Engine::addPackages()
{
    AddPackage(nfilepackage);
    AddPackage(nscriptpackage);
    AddPackage(ngfxpackage);
    AddPackage(nscenepackage);
    AddPackage(nresourcepackage);
    AddPackage(nmeshpackage);
    AddPackage(nmiscpackage);
    AddPackage(ninputpackage);
    AddPackage(nguipackage);
    AddPackage(nluapackage);
    AddPackage(nspatialpackage);
    AddPackage(nlocalepackage);
    AddPackage(naudiopackage);
    AddPackage(nodepackage);
    AddPackage(nanimpackage);
    AddPackage(nvlx);
    AddPackage(nik);
    AddPackage(gameClassPackage);
}

void ZRV_Engine::boot()
{
    addPackages();
    ReplaceFileServer("nnpkfileserver");
    m_ptr_log_handler->Open();
    SetLogHandler(m_ptr_log_handler);
    n_printf("ZRV_Engine: STARTING ENGINE!\n");

    m_ref_script_server = static_cast<nScriptServer*>(New("nluaserver", "/sys/servers/script"));
    nString str_result;
    if (!m_ref_script_server->RunScript("home:setup.lua", str_result))
        n_assert_failed("m_ref_script_server->RunScript(\"home:setup.lua\", str_result)", __FILE__, __LINE__, nullptr);
}

ZRV_Game* ZRV_Engine::findGame()
{
    // An object made by the start-up script wins; "system:game.n2" is loaded only when the name is
    // still empty.
    nRoot* obj = Lookup("/game");
    if (!obj) {
        ZRV_DT_String path("system:");
        path += m_str_game_file;
        obj = LoadAs(path.Get(), "/game");
    }
    // The cast at the end is unchecked, so an object of another class is released here and treated
    // like a missing one.
    if (obj && !obj->IsA("zrvgame")) {
        n_printf("Object '%s' is not of class '%s'.\n", obj->GetFullName().Get(), "zrvgame");
        obj->Release();
        obj = nullptr;
    }
    if (!obj)
        n_error("Initialization of game object failed! Game object must be load from system script folder (game.n2) "
                "or created in setup script (setup.lua).");
    return static_cast<ZRV_Game*>(obj);
}

void ZRV_Engine::start()
{
    boot();
    ZRV_Game* game = findGame();
    // A game that fails to open is neither run nor closed.
    if (game->open()) {
        game->run();
        game->close();
    }
}

void ZRV_Engine::finish()
{
    n_printf("ZRV_Engine: FINISHING ENGINE!\n");
    m_ref_script_server->Release();
}
