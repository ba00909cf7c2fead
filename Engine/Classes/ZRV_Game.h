/*
 * Declares the object that holds the game's configuration, its running state and its references to
 * servers, settings, GUI and level. Configuration setters only store a value, so title, background
 * colour and level list have to be set before open, which passes them on. The main loop stores
 * time and frame time for the getters to hand out. A level change waits in m_i_state, whose
 * PENDING bit isLevelChangePending reports and run serves between frames. Other objects are held
 * through nRef, so they can vanish without leaving a dangling pointer.
 */
#ifndef ZRV_GAME_H
#define ZRV_GAME_H
// The game object at "/game": configuration, open and close of every server,
// the main loop, level requests and switching, save games, settings and the
// finder-or-loaders of shared resources.
#include "kernel/nroot.h"
#include "kernel/narray.h"
#include "kernel/nvariable.h"
#include "ZRV_DT_String.h"
#include "ZRV_DT_StringPair.h"

class nEnv;
class nInputServer;
class nConServer;
class ZRV_Level;
class ZRV_Settings;
class ZRV_GUI_Interface;
class ZRV_GO_GameObject;
class ZRV_PRM_Creator;
class ZRV_PRM_Prototype;

class ZRV_Game : public nRoot
{
public:
    // Bits, so both modes can be on at once; FLY | DEVINFO is 3.
    enum Mode { FLY = 1, DEVINFO = 2 };

    struct CarryEntry
    {
        nRef<ZRV_PRM_Creator> creator;
        nRef<ZRV_GO_GameObject> object;
        int mode = 0;  // 0 the hero, 2 an object the hero holds
    };

    ZRV_Game();
    // Null until a game has been constructed and again after its destruction, so code that may run
    // outside that time has to test it.
    static ZRV_Game* getInstance() { return m_ptr_instance; }

    virtual bool open();
    virtual void run();
    virtual void close();
    virtual void saveAsKnownObject();
    virtual void handleDeveloperInput();
    bool SaveCmds(nPersistServer* ps) override;

    // configuration (script commands)
    void setTitle(const ZRV_DT_String& title) { m_str_title = title; }
    void setGUI(const ZRV_DT_String& file) { m_str_gui_file = file; }
    void setSettings(const ZRV_DT_String& file) { m_str_settings_file = file; }
    // Appends without looking for duplicates; the order counts, because open falls back to the
    // first entry as the start level.
    void addLevel(const ZRV_DT_String& file) { m_arr_level_files.Append(file); }
    void setActiveLevel(const ZRV_DT_String& name) { m_str_active_level = name; }
    void setRelicLifetime(double seconds) { m_d_relic_lifetime = seconds; }
    void setBGColor(float r, float g, float b, float a);
    // Values below 1 mean no limit, and SaveCmds leaves them out of the game file.
    void setFPSLimit(int limit) { m_i_fps_limit = limit; }

    // state
    bool isMode(int mask) const { return (m_i_mode & mask) == mask; }
    // Null when no level is active, a state the main loop handles through renderWithoutLevel.
    ZRV_Level* getActiveLevel() const;
    const ZRV_DT_String& getActiveLevelName() const { return m_str_active_level; }
    ZRV_Settings* getSettings() const;
    ZRV_GUI_Interface* getGUI() const;
    // Clock time without the time scale, which run applies to the frame time alone.
    double getTime() const { return m_d_time; }
    // Scaled seconds, above 0 and at most 0.25 once the loop has measured a frame.
    double getFrameTime() const { return m_d_frame_time; }
    int getFrameId() const { return m_i_frame_counter; }
    // A factor of 0.5 turns a 0.02 s frame into 0.01 s; 0 does not stop time fully, as
    // clampFrameTime then answers 0.0001.
    void setTimeScale(double factor) { m_d_time_scale = factor; }
    double getTimeScale() const { return m_d_time_scale; }
    double getRelicLifetime() const { return m_d_relic_lifetime; }
    float getDefaultGunRange() const { return m_f_default_gun_range; }
    nVariable::Handle getTimeVariable() const { return m_h_time; }
    nVariable::Handle getWindVariable() const { return m_h_wind; }
    int getFPSLimit() const { return m_i_fps_limit; }

    // main loop
    void quit();
    void updateFPS();
    void toggleFlyMode();
    void toggleDevInfo();
    void renderLoadingStep(int steps);
    // One iteration's frame time from the clock's delta: scaled, then clamped.
    static double clampFrameTime(double delta, double timeScale);

    // level requests and switching
    void activateLevel(const ZRV_DT_String& file, const nArray<CarryEntry>* carry = nullptr);
    void activateLevelCarryZorvan(const ZRV_DT_String& file);
    bool activateLevelNow(const ZRV_DT_String& file);
    void requestRestart();
    bool switchLevel();
    bool restartLevel();
    bool removeLevel(const ZRV_DT_String& file);
    bool isLevelChangePending() const { return (m_i_state & PENDING) != 0; }

    // save games
    void scanSaveGames();
    void makeSaveFileName(ZRV_DT_String& out) const;
    void saveGame(int slot, const ZRV_DT_String& description);
    int getSavesNumber() const { return m_arr_saves.Size(); }
    void getSave(int slot, ZRV_DT_String& file, ZRV_DT_String& description) const;

    // settings
    void loadSettings();
    void saveSettings();
    void resetSettings(const ZRV_DT_String& templateFile);

    // resource names and loaders
    static void makeNameFromFPath(const char* assign, const ZRV_DT_String& path, ZRV_DT_String& name);
    static void makeFPathFromName(const char* assign, const ZRV_DT_String& name, ZRV_DT_String& path);
    bool fileExists(const ZRV_DT_String& path, bool report) const;
    ZRV_PRM_Prototype* loadPrototype(const ZRV_DT_String& path);
    nRoot* loadModel(const ZRV_DT_String& path);
    nRoot* loadAnimMixer(const ZRV_DT_String& path);
    nRoot* loadAnimEditor(const ZRV_DT_String& path);
    nRoot* loadStateMachine(const ZRV_DT_String& path);
    ZRV_Level* loadLevel(const ZRV_DT_String& path, nString* reason = nullptr);
    ZRV_PRM_Creator* getCreator(const ZRV_DT_String& prototypePath);

protected:
    // Protected because nRoot objects are reference counted and end through Release, not through
    // delete.
    ~ZRV_Game() override;

private:
    // RESTART has a meaning in run only together with PENDING, which is tested first. An opened,
    // running game that waits for a restart has 1 + 2 + 4 + 8 = 15.
    enum State { OPENED = 1, RUNNING = 2, PENDING = 4, RESTART = 8 };
    // the GUI state text of the start menu alone
    static constexpr const char* START_MENU_STATE = "2";

    void openEngineServers();
    void openGameServers();
    void createResourceRoots();
    bool openGUI();
    bool openListedLevels();
    void removeStaleTempFiles();
    void triggerFrame(double time);
    void waitForFrameLimit(double frameStart);
    void convertCarriedObjects();
    void createCarriedObjects(ZRV_Level* level);
    void storeGUIState(ZRV_Level* level);
    bool failSwitch(const nString& reason);
    void renderWithoutLevel();
    bool replaceSettings(const ZRV_DT_String& file);
    ZRV_Settings* replaceBrokenSettingsFile();
    void removeSaveSlotOfFile(const ZRV_DT_String& file);

    static ZRV_Game* m_ptr_instance;

    int m_i_mode = 0;
    // Both handles stay invalid until open has asked the variable server for them.
    nVariable::Handle m_h_time = nVariable::InvalidHandle;
    nVariable::Handle m_h_wind = nVariable::InvalidHandle;
    nRef<ZRV_Level> m_ref_active_level;
    ZRV_DT_String m_str_title;
    ZRV_DT_String m_str_gui_file;
    ZRV_DT_String m_str_settings_file;
    nArray<ZRV_DT_String> m_arr_level_files;
    ZRV_DT_String m_str_active_level;
    ZRV_DT_String m_str_level_file;   // the file of the level that runs now
    ZRV_DT_String m_str_start_level;  // the level the game opened with
    nArray<CarryEntry> m_arr_carry;
    nRef<nInputServer> m_ref_input_server;
    nRef<nConServer> m_ref_console;
    nRef<ZRV_GUI_Interface> m_ref_gui;
    nRef<ZRV_Settings> m_ref_settings;
    nArray<ZRV_DT_StringPair> m_arr_saves;
    nRef<nRoot> m_ref_gui_main_window;
    nRef<nRoot> m_ref_levels_root;
    double m_d_relic_lifetime = 60.0;
    float m_f_default_gun_range = 100.0f;
    double m_d_time_scale = 1.0;
    double m_d_time = 0.0;
    double m_d_frame_time = 0.0;
    // Counts up once per triggerFrame; the level gets the value from before the step, so the first
    // frame is number 0.
    int m_i_frame_counter = 0;
    float m_f_bg_color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int m_i_fps_limit = -1;
    nRef<nEnv> m_ref_fps_variable;
    int m_i_state = 0;
    // Start of the current measuring window in wall clock time. The count below holds the time
    // stamps taken in it, and a count of 0 makes updateFPS open a new window.
    double m_d_fps_start = 0.0;
    int m_i_fps_frames = 0;
};

bool zrvgame_init(nClass* cl, nKernelServer* ks);

#endif
