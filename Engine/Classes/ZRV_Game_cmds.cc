// Registration, script commands and the game file of ZRV_Game.
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_Settings.h"
#include "ZRV_GUI_Interface.h"
#include "ZRV_PRM_Prototype.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"
#include "file/nfileserver2.h"
#include <stdexcept>

// The object arrives as an untyped pointer; the cast holds because zrvgame_init registers these
// functions for this class alone.
static ZRV_Game* game(void* slf) { return static_cast<ZRV_Game*>(slf); }
// Each In() moves on to the next argument, so this may be called once per string argument and in
// their order.
static ZRV_DT_String str(nCmd* cmd) { return ZRV_DT_String(cmd->In()->GetS()); }

static void n_quit(void* slf, nCmd*) { game(slf)->quit(); }
static void n_settitle(void* slf, nCmd* cmd) { game(slf)->setTitle(str(cmd)); }
static void n_addlevel(void* slf, nCmd* cmd) { game(slf)->addLevel(str(cmd)); }
static void n_setactivelevel(void* slf, nCmd* cmd) { game(slf)->setActiveLevel(str(cmd)); }
static void n_saveasknownobject(void* slf, nCmd*) { game(slf)->saveAsKnownObject(); }
static void n_toggledevinfo(void* slf, nCmd*) { game(slf)->toggleDevInfo(); }
static void n_toggleflymode(void* slf, nCmd*) { game(slf)->toggleFlyMode(); }
static void n_setreliclifetime(void* slf, nCmd* cmd) { game(slf)->setRelicLifetime(cmd->In()->GetF()); }
static void n_setgui(void* slf, nCmd* cmd) { game(slf)->setGUI(str(cmd)); }
static void n_getgui(void* slf, nCmd* cmd) { cmd->Out()->SetO(game(slf)->getGUI()); }
// The game writes the settings back on close: the file must be the player's.
static void n_setsettings(void* slf, nCmd* cmd)
{
    const char* file = cmd->In()->GetS();
    // An empty name skips the check and unsets the settings file. The check also applies when a
    // saved game file replays SSET, so a name written by SaveCmds has to pass it again.
    if (*file && !nFileServer2::Instance()->IsInside(file, "user"))
        throw std::runtime_error(std::string("the settings file '") + file + "' is not below user:");
    game(slf)->setSettings(file);
}
static void n_getsettings(void* slf, nCmd* cmd) { cmd->Out()->SetO(game(slf)->getSettings()); }
static void n_savesettings(void* slf, nCmd*) { game(slf)->saveSettings(); }
static void n_loadlevel(void* slf, nCmd* cmd) { cmd->Out()->SetO(game(slf)->loadLevel(str(cmd))); }
static void n_loadprototype(void* slf, nCmd* cmd) { cmd->Out()->SetO(game(slf)->loadPrototype(str(cmd))); }
static void n_activatelevel(void* slf, nCmd* cmd) { game(slf)->activateLevel(str(cmd)); }
static void n_activatelevelcarryzorvan(void* slf, nCmd* cmd) { game(slf)->activateLevelCarryZorvan(str(cmd)); }
static void n_activatelevelnow(void* slf, nCmd* cmd) { cmd->Out()->SetB(game(slf)->activateLevelNow(str(cmd))); }
static void n_getactivelevel(void* slf, nCmd* cmd) { cmd->Out()->SetO(game(slf)->getActiveLevel()); }
static void n_getactivelevelname(void* slf, nCmd* cmd) { cmd->Out()->SetS(game(slf)->getActiveLevelName().Get()); }
static void n_removelevel(void* slf, nCmd* cmd) { cmd->Out()->SetB(game(slf)->removeLevel(str(cmd))); }
static void n_getframetime(void* slf, nCmd* cmd) { cmd->Out()->SetF(float(game(slf)->getFrameTime())); }
static void n_setfpslimit(void* slf, nCmd* cmd) { game(slf)->setFPSLimit(cmd->In()->GetI()); }

static void n_makefpathfromname(void*, nCmd* cmd)
{
    // The first argument is the assign, the second the name; reading them in separate statements
    // fixes that order. No object is needed, as makeFPathFromName is static.
    const char* assign = cmd->In()->GetS();
    ZRV_DT_String name(cmd->In()->GetS()), path;
    ZRV_Game::makeFPathFromName(assign, name, path);
    cmd->Out()->SetS(path.Get());
}

static void n_setbgcolor(void* slf, nCmd* cmd)
{
    // Reading the arguments in one declaration guarantees the order red, green, blue, alpha.
    // Inside the call to setBGColor the four GetF calls could run in another order, since C++
    // leaves the evaluation order of function arguments open.
    float r = cmd->In()->GetF(), g = cmd->In()->GetF(), b = cmd->In()->GetF(), a = cmd->In()->GetF();
    game(slf)->setBGColor(r, g, b, a);
}

// Describes the class to the kernel: its size, its parent nroot and its script commands. A command
// string gives the output types, the name and the input types, with v for none, s string, i
// integer, f float, b bool and o object; b_activatelevelnow_s takes a string and answers a bool.
// The string has to agree with how the n_ function reads and writes its arguments.
bool zrvgame_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_Game");
    cl->SetInstanceSize(sizeof(ZRV_Game));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // Codes have to be unique within the class, and SaveCmds finds its commands by them: a code
    // changed here has to change there too.
    cl->AddCmd("v_quit_v", MAKE_FOURCC('Q', 'U', 'I', 'T'), n_quit);
    cl->AddCmd("v_settitle_s", MAKE_FOURCC('S', 'T', 'I', 'T'), n_settitle);
    cl->AddCmd("v_addlevel_s", MAKE_FOURCC('A', 'L', 'V', 'L'), n_addlevel);
    cl->AddCmd("v_setactivelevel_s", MAKE_FOURCC('S', 'A', 'L', 'V'), n_setactivelevel);
    cl->AddCmd("v_saveasknownobject_v", MAKE_FOURCC('S', 'A', 'K', 'O'), n_saveasknownobject);
    cl->AddCmd("v_toggledevinfo_v", MAKE_FOURCC('T', 'D', 'N', 'F'), n_toggledevinfo);
    cl->AddCmd("v_toggleflymode_v", MAKE_FOURCC('T', 'F', 'M', '_'), n_toggleflymode);
    cl->AddCmd("s_makefpathfromname_ss", MAKE_FOURCC('M', 'P', 'F', 'N'), n_makefpathfromname);
    cl->AddCmd("v_setreliclifetime_f", MAKE_FOURCC('S', 'R', 'L', 'T'), n_setreliclifetime);
    cl->AddCmd("v_setgui_s", MAKE_FOURCC('S', 'G', 'U', 'I'), n_setgui);
    cl->AddCmd("o_getgui_v", MAKE_FOURCC('G', 'G', 'U', 'I'), n_getgui);
    cl->AddCmd("v_setsettings_s", MAKE_FOURCC('S', 'S', 'E', 'T'), n_setsettings);
    cl->AddCmd("o_getsettings_v", MAKE_FOURCC('G', 'S', 'E', 'T'), n_getsettings);
    cl->AddCmd("v_savesettings_v", MAKE_FOURCC('S', 'V', 'S', 'T'), n_savesettings);
    cl->AddCmd("o_loadlevel_s", MAKE_FOURCC('L', 'O', 'L', 'V'), n_loadlevel);
    cl->AddCmd("o_loadprototype_s", MAKE_FOURCC('L', 'O', 'P', 'R'), n_loadprototype);
    cl->AddCmd("v_activatelevel_s", MAKE_FOURCC('A', 'L', 'E', 'V'), n_activatelevel);
    cl->AddCmd("v_activatelevelcarryzorvan_s", MAKE_FOURCC('A', 'L', 'C', 'M'), n_activatelevelcarryzorvan);
    cl->AddCmd("b_activatelevelnow_s", MAKE_FOURCC('A', 'L', 'V', 'N'), n_activatelevelnow);
    cl->AddCmd("o_getactivelevel_v", MAKE_FOURCC('G', 'A', 'L', 'V'), n_getactivelevel);
    cl->AddCmd("s_getactivelevelname_v", MAKE_FOURCC('G', 'A', 'L', 'N'), n_getactivelevelname);
    cl->AddCmd("b_removelevel_s", MAKE_FOURCC('R', 'M', 'L', 'V'), n_removelevel);
    cl->AddCmd("f_getframetime_v", MAKE_FOURCC('G', 'F', 'T', '_'), n_getframetime);
    cl->AddCmd("v_setbgcolor_ffff", MAKE_FOURCC('S', 'B', 'G', 'C'), n_setbgcolor);
    cl->AddCmd("v_setfpslimit_i", MAKE_FOURCC('S', 'F', 'P', 'S'), n_setfpslimit);
    cl->EndCmds();
    return true;
}

// Writes one command with a single string argument; the code must belong to a command registered
// with the input s.
static void putString(nPersistServer* ps, nRoot* obj, nFourCC code, const ZRV_DT_String& value)
{
    nCmd* cmd = ps->GetCmd(obj, code);
    cmd->In()->SetS(value.Get());
    ps->PutCmd(cmd);
}

// Turns the configuration back into the commands that set it, so that running the saved file
// restores it. A failure in the base class stops the save before anything of this class is
// written.
bool ZRV_Game::SaveCmds(nPersistServer* ps)
{
    if (!nRoot::SaveCmds(ps))
        return false;
    putString(ps, this, MAKE_FOURCC('S', 'T', 'I', 'T'), m_str_title);
    // SBGC takes ffff, so all four components go into one command, in the order n_setbgcolor reads
    // them.
    nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'B', 'G', 'C'));
    for (float component : m_f_bg_color)
        cmd->In()->SetF(component);
    ps->PutCmd(cmd);
    // The default of -1 needs no command, as a new game starts without a limit anyway.
    if (m_i_fps_limit > 0) {
        cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'F', 'P', 'S'));
        cmd->In()->SetI(m_i_fps_limit);
        ps->PutCmd(cmd);
    }
    if (!m_str_settings_file.IsEmpty())
        putString(ps, this, MAKE_FOURCC('S', 'S', 'E', 'T'), m_str_settings_file);
    if (!m_str_gui_file.IsEmpty())
        putString(ps, this, MAKE_FOURCC('S', 'G', 'U', 'I'), m_str_gui_file);
    // addLevel takes one file, so each gets its own command; the array order is kept, because open
    // may start the first.
    for (const ZRV_DT_String& file : m_arr_level_files)
        putString(ps, this, MAKE_FOURCC('A', 'L', 'V', 'L'), file);
    if (!m_str_active_level.IsEmpty())
        putString(ps, this, MAKE_FOURCC('S', 'A', 'L', 'V'), m_str_active_level);
    cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'R', 'L', 'T'));
    cmd->In()->SetF(float(m_d_relic_lifetime));
    ps->PutCmd(cmd);
    return true;
}

void ZRV_Game::saveAsKnownObject()
{
    // SaveAs gets the contents of the file from SaveCmds above.
    SaveAs("system:game.n2");
}
