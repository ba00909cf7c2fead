/*
 * Opens the engine and game servers in a fixed order, runs the frame loop and closes the servers
 * again. open reads the settings first, because the display mode depends on them, then brings up
 * servers, resource roots, scripts, GUI and levels before it asks for the start level. run
 * measures and clamps the frame time, serves a waiting level change or else hands over to
 * triggerFrame, which feeds input, scripts, GUI and the active level in turn. The bits in
 * m_i_state tie these together: OPENED guards close, RUNNING keeps the loop alive and PENDING with
 * RESTART selects the kind of level change.
 */
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_Settings.h"
#include "ZRV_GUI_Interface.h"
#include "ZRV_TXT_Server.h"
#include "ZRV_VIS_Server.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_AI_Server.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_PCK_Server.h"
#include "ZRV_SCR_Server.h"
#include "ZRV_Resources.h"
#include "kernel/nkernelserver.h"
#include "kernel/nenv.h"
#include "kernel/ntimeserver.h"
#include "kernel/nvariableserver.h"
#include "file/nnpkfileserver.h"
#include "gfx/ngfxserver2.h"
#include "scene/nsceneserver.h"
#include "audio/naudioserver3.h"
#include "input/ninputserver.h"
#include "misc/nconserver.h"
#include "misc/nvideoserver.h"
#include "misc/nparticleserver.h"
#include "gui/nguiserver.h"
#include "gui/nguiwindow.h"
#include "script/nscriptserver.h"

ZRV_Game* ZRV_Game::m_ptr_instance = nullptr;

namespace {

template <class T> T* lookupServer(const char* path)
{
    return static_cast<T*>(nKernelServer::Instance()->Lookup(path));
}

// An engine server that the game only looks up must exist.
template <class T> T* requireServer(const char* path)
{
    // Callers use the result without a test and rely on n_error to stop the program.
    T* server = lookupServer<T>(path);
    if (!server)
        n_error("ZRV_Game: engine server '%s' does not exist!\n", path);
    return server;
}

}  // namespace

ZRV_Game::ZRV_Game()
{
    m_ptr_instance = this;
    m_str_title = "Game";
    // The zrv prefix matters: toggleDevInfo has the console watch zrv*, and that pattern picks
    // this variable up.
    m_ref_fps_variable = static_cast<nEnv*>(nKernelServer::Instance()->New("nenv", "/sys/var/zrvFPS"));
    m_ref_fps_variable->SetI(0);
}

ZRV_Game::~ZRV_Game()
{
    close();
    // A newer game object may have taken over the pointer; then it must be left alone.
    if (m_ptr_instance == this)
        m_ptr_instance = nullptr;
}

void ZRV_Game::setBGColor(float r, float g, float b, float a)
{
    m_f_bg_color[0] = r;
    m_f_bg_color[1] = g;
    m_f_bg_color[2] = b;
    m_f_bg_color[3] = a;
}

ZRV_Level* ZRV_Game::getActiveLevel() const
{
    // get_unsafe gives null when there is no level, where get would raise an error; callers have
    // to test the result.
    return m_ref_active_level.get_unsafe();
}

ZRV_Settings* ZRV_Game::getSettings() const
{
    return m_ref_settings.get_unsafe();
}

ZRV_GUI_Interface* ZRV_Game::getGUI() const
{
    return m_ref_gui.get_unsafe();
}

// ---------------------------------------------------------------- open, close

void ZRV_Game::openEngineServers()
{
    nGfxServer2* gfx = requireServer<nGfxServer2>("/sys/servers/gfx");
    nDisplayMode2 mode;
    if (ZRV_Settings* settings = getSettings())
        mode = settings->getDisplayMode();
    else
        mode.SetVerticalSync(false);
    gfx->SetDisplayMode(mode);
    if (!gfx->OpenDisplay())
        n_error("Open Gfx server failed!");
    gfx->SetWindowTitle(m_str_title.Get());

    if (!requireServer<nVideoServer>("/sys/servers/video")->Open())
        n_error("Open video server failed!");
    nSceneServer* scene = requireServer<nSceneServer>("/sys/servers/scene");
    if (!scene->Open())
        n_error("Open scene server failed!");
    scene->SetBgColor(vector4(m_f_bg_color[0], m_f_bg_color[1], m_f_bg_color[2], m_f_bg_color[3]));
    if (!requireServer<nAudioServer3>("/sys/servers/audio")->Open())
        n_error("Open audio server failed!");
    ZRV_TXT_Server* text = ZRV_TXT_Server::getInstance();
    if (!text || !text->open())
        n_error("Open text server failed!");

    nKernelServer* ks = nKernelServer::Instance();
    // These two are created here, not looked up like the servers above. NewNoFail ends the program
    // itself on failure, so neither pointer is tested.
    m_ref_input_server = static_cast<nInputServer*>(ks->NewNoFail("ndi8server", "/sys/servers/input"));
    m_ref_console = static_cast<nConServer*>(ks->NewNoFail("nconserver", "/sys/servers/console"));
    // the frame rate goes below the heads-up display's power slots in the top left corner
    m_ref_console->SetWatchPosition(vector2(0.02f, 0.1f));
}

void ZRV_Game::openGameServers()
{
    ZRV_VIS_Server* vis = ZRV_VIS_Server::getInstance();
    if (!vis || !vis->open())
        n_error("Open visibility server failed!");
    ZRV_PHY_Server* phy = ZRV_PHY_Server::getInstance();
    if (!phy || !phy->open())
        n_error("Open physical server failed!");
    ZRV_AI_Server* ai = ZRV_AI_Server::getInstance();
    if (!ai || !ai->open())
        n_error("Open AI server failed!");
    ZRV_RPG_Server* rpg = ZRV_RPG_Server::getInstance();
    if (!rpg || !rpg->open())
        n_error("Open RPG server failed!");
    ZRV_PCK_Server* pick = ZRV_PCK_Server::getInstance();
    if (!pick || !pick->open())
        n_error("Open pick server failed!");
}

void ZRV_Game::createResourceRoots()
{
    nKernelServer* ks = nKernelServer::Instance();
    if (ks->FindClass("estdshapeloader"))
        ks->New("estdshapeloader", "/sys/stdshapeloader");
    ZRV_Resources::createRoots();
    m_ref_levels_root = ks->Lookup(ZRV_Resources::ROOT_LEVELS);
}

bool ZRV_Game::openGUI()
{
    nGuiServer* gui = requireServer<nGuiServer>("/sys/servers/gui");
    gui->SetRootPath("/gui");
    gui->Open();
    nRoot* mainWindow = nKernelServer::Instance()->Lookup("/gui/mainwnd");
    m_ref_gui_main_window = mainWindow;
    // An object of another class stays referenced but does not become the root window, as the cast
    // would be invalid.
    if (mainWindow && mainWindow->IsA("nguiwindow"))
        gui->SetRootWindow(static_cast<nGuiWindow*>(mainWindow));

    // A game without a GUI file, or whose file does not exist, still opens: getGUI then answers
    // null.
    if (m_str_gui_file.IsEmpty() || !fileExists(m_str_gui_file, true))
        return true;
    nRoot* obj = nKernelServer::Instance()->LoadAs(m_str_gui_file.Get(), "/run/gui");
    // An object of the wrong class is released and then treated like a failed load, so open stops
    // with false.
    if (obj && !obj->IsA("zrvguiinterface")) {
        n_printf("Object '%s' is not of class '%s'.\n", obj->GetFullName().Get(), "zrvguiinterface");
        obj->Release();
        obj = nullptr;
    }
    m_ref_gui = static_cast<ZRV_GUI_Interface*>(obj);
    // obj is tested first because using an empty reference would raise an error.
    if (!obj || !m_ref_gui->open()) {
        n_message("Can't open game GUI interface!\n");
        return false;
    }
    return true;
}

// Saves and settings interrupted by a kill leave their temporary files.
void ZRV_Game::removeStaleTempFiles()
{
    nFileServer2* files = nFileServer2::Instance();
    files->RemoveStaleTempFiles("savegames:");
    if (!m_str_settings_file.IsEmpty())
        files->RemoveStaleTempFiles(m_str_settings_file.ExtractDirName().Get());
}

bool ZRV_Game::openListedLevels()
{
    for (const ZRV_DT_String& file : m_arr_level_files) {
        ZRV_Level* level = loadLevel(file);
        if (!level)
            return false;
        level->open();
        level->setPermanent(true);
    }
    return true;
}

bool ZRV_Game::open()
{
    n_printf("ZRV_Game: Opening game!\n");
    // Archives are registered before the first load, so that files packed in them can be found by
    // the steps below.
    if (nNpkFileServer* npk = dynamic_cast<nNpkFileServer*>(nFileServer2::Instance()))
        npk->ParseDirectory("root:", "npk");
    loadSettings();
    openEngineServers();
    openGameServers();
    createResourceRoots();
    ZRV_SCR_Server* scr = ZRV_SCR_Server::getInstance();
    if (!scr || !scr->open())
        n_error("Open Zorvan framework script server failed!");
    if (ZRV_Settings* settings = getSettings()) {
        settings->activateGameInput();
        settings->applyVolumes();
        settings->applyShadows();
    }
    if (!openGUI())
        return false;

    nVariableServer* vars = nVariableServer::Instance();
    n_assert(vars);
    m_h_time = vars->GetVariableHandleByName("time");
    m_h_wind = vars->GetVariableHandleByName("wind");
    removeStaleTempFiles();
    scanSaveGames();
    if (!openListedLevels())
        return false;

    // The start level is the configured active level, else the first listed file, else the default
    // level. With no active level and levels A and B listed, A starts.
    ZRV_DT_String start = m_str_active_level;
    if (start.IsEmpty())
        start = m_arr_level_files.Empty() ? ZRV_DT_String("levels:default_level.n2") : m_arr_level_files[0];
    m_str_start_level = start;
    activateLevel(start);
    m_i_state |= OPENED;
    return true;
}

void ZRV_Game::close()
{
    // A second call finds the bit cleared and returns, as when the destructor follows an explicit
    // close.
    if (!(m_i_state & OPENED))
        return;
    n_printf("ZRV_Game: Closing game!\n");
    if (m_ref_gui.isvalid())
        m_ref_gui->close();
    // Levels are closed while the servers they were opened with are still up; the servers follow
    // below.
    if (nRoot* levels = nKernelServer::Instance()->Lookup("/levels/"))
        for (nRoot* child = levels->GetHead(); child; child = child->GetSucc())
            if (child->IsA("zrvlevel"))
                static_cast<ZRV_Level*>(child)->close();

    if (ZRV_TXT_Server* text = ZRV_TXT_Server::getInstance())
        text->close();
    if (ZRV_RPG_Server* rpg = ZRV_RPG_Server::getInstance())
        rpg->close();
    if (ZRV_AI_Server* ai = ZRV_AI_Server::getInstance())
        ai->close();
    if (ZRV_PHY_Server* phy = ZRV_PHY_Server::getInstance())
        phy->close();
    if (ZRV_PCK_Server* pick = ZRV_PCK_Server::getInstance())
        pick->close();
    if (ZRV_VIS_Server* vis = ZRV_VIS_Server::getInstance())
        vis->close();

    if (nAudioServer3* audio = lookupServer<nAudioServer3>("/sys/servers/audio"))
        audio->Close();
    if (nSceneServer* scene = lookupServer<nSceneServer>("/sys/servers/scene"))
        scene->Close();
    if (nVideoServer* video = lookupServer<nVideoServer>("/sys/servers/video"))
        video->Close();
    if (nGuiServer* gui = lookupServer<nGuiServer>("/sys/servers/gui"))
        gui->Close();
    // The display is the last to close, the reverse of openEngineServers, which opens it first.
    if (nGfxServer2* gfx = lookupServer<nGfxServer2>("/sys/servers/gfx"))
        gfx->CloseDisplay();
    m_i_state &= ~OPENED;
}

// ---------------------------------------------------------------- main loop

double ZRV_Game::clampFrameTime(double delta, double timeScale)
{
    double frameTime = delta * timeScale;
    if (frameTime > 0.25)
        return 0.25;
    if (frameTime <= 0.0)
        return 0.0001;
    return frameTime;
}

void ZRV_Game::run()
{
    n_printf("ZRV_Game: Running game!\n");
    nTimeServer* timeServer = nTimeServer::Instance();
    nGfxServer2* gfx = requireServer<nGfxServer2>("/sys/servers/gfx");

    double last = timeServer->GetTime();
    m_i_state |= RUNNING;
    while (m_i_state & RUNNING) {
        if (!gfx->Trigger())
            return;
        timeServer->Trigger();
        m_d_time = timeServer->GetTime();
        m_d_frame_time = clampFrameTime(m_d_time - last, m_d_time_scale);
        // Keeps the unclamped clock value: time cut off by the clamp is dropped, not caught up in
        // later frames.
        last = m_d_time;

        // Requests are served between frames, when no script, window or level code called from
        // triggerFrame is still running on the level to be replaced.
        if (m_i_state & PENDING) {
            // a failed switch has reported itself and chosen what runs next
            if (m_i_state & RESTART)
                restartLevel();
            else
                switchLevel();
            // Restarts the measurement, or the loading time would count as part of the next frame.
            last = timeServer->GetTime();
            continue;
        }
        triggerFrame(m_d_time);
        waitForFrameLimit(m_d_time);
    }
}

// Order matters here: input is gathered before scripts, GUI and level get their turn, and
// FlushEvents drops the events once all of them are done.
void ZRV_Game::triggerFrame(double time)
{
    if (m_ref_input_server.isvalid())
        m_ref_input_server->Trigger(time);
    if (nVideoServer* video = lookupServer<nVideoServer>("/sys/servers/video"))
        video->Trigger();
    // A script server that answers false ends the game, but this frame is still finished, because
    // run tests RUNNING only at the top of its loop.
    if (nScriptServer* script = lookupServer<nScriptServer>("/sys/servers/script"))
        if (!script->Trigger())
            m_i_state &= ~RUNNING;
    if (nParticleServer* particles = lookupServer<nParticleServer>("/sys/servers/particle"))
        particles->Trigger();
    if (ZRV_TXT_Server* text = ZRV_TXT_Server::getInstance())
        text->update(m_d_frame_time);
    if (m_ref_gui.isvalid())
        m_ref_gui->trigger();
    if (nGuiServer* gui = lookupServer<nGuiServer>("/sys/servers/gui")) {
        gui->SetTime(time);
        gui->Trigger();
    }
    // Runs before the active level is looked at, so a level exchanged by the restart key is picked
    // up in this same frame.
    handleDeveloperInput();

    int frameNumber = m_i_frame_counter++;
    if (m_ref_active_level.isvalid())
        m_ref_active_level->trigger(time, m_d_frame_time, frameNumber);
    else
        renderWithoutLevel();
    if (m_ref_input_server.isvalid())
        m_ref_input_server->FlushEvents();
    updateFPS();
}

void ZRV_Game::waitForFrameLimit(double frameStart)
{
    nTimeServer* timeServer = nTimeServer::Instance();
    // a fixed clock stands still between frames: each frame is one step, however long it took
    if (m_i_fps_limit >= 1 && !timeServer->IsFixed()) {
        // A limit of 50 gives a period of 0.02 s, counted from the start of the frame; a frame
        // that took 0.015 s waits for the remaining 0.005 s. The short sleeps give up the
        // processor between clock checks.
        double period = 1.0 / m_i_fps_limit;
        while (period - (timeServer->GetTime() - frameStart) > 0.0)
            n_sleep(0.0001);
    } else {
        n_sleep(0.0001);
    }
}

void ZRV_Game::quit()
{
    m_i_state &= ~RUNNING;
}

// Frames per second of the wall clock: the game's own clock may be fixed or scaled.
void ZRV_Game::updateFPS()
{
    if (!isMode(DEVINFO))
        return;
    const double now = nTimeServer::GetRealTime();
    if (m_i_fps_frames == 0)
        m_d_fps_start = now;
    m_i_fps_frames++;
    const double span = now - m_d_fps_start;
    // m_i_fps_frames counts time stamps, so the number of intervals is one less. With frames
    // 0.0625 s apart, the fifth call sees a span of 0.25 s and (5 - 1) / 0.25 gives 16.
    if (span > 0.2) {
        m_ref_fps_variable->SetI(int((m_i_fps_frames - 1) / span));
        m_d_fps_start = now;
        // The current time stamp also opens the next window, hence 1 and not 0.
        m_i_fps_frames = 1;
    }
}

void ZRV_Game::toggleFlyMode()
{
    m_i_mode ^= FLY;
}

void ZRV_Game::toggleDevInfo()
{
    m_i_mode ^= DEVINFO;
    // Forces a new window, otherwise the time spent with the display off would be averaged in.
    m_i_fps_frames = 0;
    if (!m_ref_console.isvalid())
        return;
    if (isMode(DEVINFO))
        m_ref_console->Watch("zrv*");
    else
        m_ref_console->Unwatch();
}

void ZRV_Game::handleDeveloperInput()
{
    if (!m_ref_input_server.isvalid())
        return;
    nInputServer* input = m_ref_input_server.get();
    if (input->GetButton("fly"))
        toggleFlyMode();
    if (input->GetButton("devinfo"))
        toggleDevInfo();
    // Flips between the game input and the setDeveloperInput command; without settings the key
    // does nothing.
    if (input->GetButton("dev")) {
        if (ZRV_Settings* settings = getSettings()) {
            if (settings->isGameInputActive())
                settings->activateUserInput("setDeveloperInput");
            else
                settings->activateGameInput();
        }
    }
    if (input->GetButton("con") && m_ref_console.isvalid())
        m_ref_console->Toggle();
    if (!isMode(FLY) && input->GetButton("pick") && m_ref_active_level.isvalid())
        m_ref_active_level->pickAtMouse(m_ref_active_level->getPickPoint(input->GetMousePos()));
    if (input->GetButton("restart") && !restartLevel()) {
        n_message("Can't restart level!\n");
        activateLevel("levels:default_level.n2");
    }
}

// The windows alone, when no level runs (the start menu after a broken
// start level).
void ZRV_Game::renderWithoutLevel()
{
    nSceneServer* scene = requireServer<nSceneServer>("/sys/servers/scene");
    // No level means no camera to take a view from, so the identity matrix is used.
    if (!scene->BeginScene(matrix44()))
        return;
    scene->EndScene();
    scene->RenderScene();
    if (nGuiServer* gui = lookupServer<nGuiServer>("/sys/servers/gui"))
        gui->Render();
    if (m_ref_console.isvalid())
        m_ref_console->Render();
    scene->PresentScene();
}

// Only while a level loads: a block loaded in the middle of a frame (a shot
// spawning its first projectile) must not draw a frame of its own.
void ZRV_Game::renderLoadingStep(int steps)
{
    if (!m_ref_gui.isvalid() || !m_ref_gui->isProgressRunning())
        return;
    nGfxServer2* gfx = requireServer<nGfxServer2>("/sys/servers/gfx");
    if (!gfx->Trigger())
        return;
    nTimeServer::Instance()->Trigger();
    if (m_ref_input_server.isvalid())
        m_ref_input_server->Trigger(0.1);
    if (nVideoServer* video = lookupServer<nVideoServer>("/sys/servers/video"))
        video->Trigger();
    nGuiServer* gui = lookupServer<nGuiServer>("/sys/servers/gui");
    if (gui) {
        gui->SetTime(0.1);
        gui->Trigger();
    }
    nSceneServer* scene = requireServer<nSceneServer>("/sys/servers/scene");
    if (scene->BeginScene(matrix44())) {
        // The progress moves before the GUI is rendered, so the new value already shows in this
        // frame.
        m_ref_gui->stepProgress(steps);
        scene->EndScene();
        scene->RenderScene();
        if (gui)
            gui->Render();
        scene->PresentScene();
    }
    // Events gathered during this step are dropped, so they do not pile up for the level that is
    // loading.
    if (m_ref_input_server.isvalid())
        m_ref_input_server->FlushEvents();
    n_sleep(0.001);
}
