// Registration, script commands and the settings file of ZRV_Settings.
#include "ZRV_Settings.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"
#include <cstring>

static ZRV_Settings* settings(void* slf) { return static_cast<ZRV_Settings*>(slf); }

static void n_activategameinput(void* slf, nCmd*) { settings(slf)->activateGameInput(); }
static void n_activateuserinput(void* slf, nCmd* cmd) { settings(slf)->activateUserInput(ZRV_DT_String(cmd->In()->GetS())); }
// Any word but "windowed" selects fullscreen, so a misspelt word does too.
static void n_setdisplaytype(void* slf, nCmd* cmd) { settings(slf)->setDisplayType(strcmp(cmd->In()->GetS(), "windowed") != 0); }
// Any number but 32 selects 16 bits.
static void n_setdisplaydepth(void* slf, nCmd* cmd) { settings(slf)->setDisplayDepth(cmd->In()->GetI() == 32); }
static void n_setdisplayvsync(void* slf, nCmd* cmd) { settings(slf)->setDisplayVSync(cmd->In()->GetB()); }
static void n_getdisplaytype(void* slf, nCmd* cmd) { cmd->Out()->SetS(settings(slf)->getDisplayType() ? "fullscreen" : "windowed"); }
static void n_getdisplaydepth(void* slf, nCmd* cmd) { cmd->Out()->SetI(settings(slf)->getDisplayDepth() ? 32 : 16); }
static void n_getdisplayvsync(void* slf, nCmd* cmd) { cmd->Out()->SetB(settings(slf)->getDisplayVSync()); }
static void n_setshadows(void* slf, nCmd* cmd) { settings(slf)->setShadows(cmd->In()->GetB()); }

static void n_setdisplaypos(void* slf, nCmd* cmd)
{
    // Read in a statement of its own because C++ does not fix the order in which arguments are
    // evaluated; two GetI calls inside one argument list could swap x and y.
    int x = cmd->In()->GetI();
    settings(slf)->setDisplayPos(x, cmd->In()->GetI());
}

static void n_setdisplaysize(void* slf, nCmd* cmd)
{
    // Width first, read separately for the same reason as in n_setdisplaypos.
    int w = cmd->In()->GetI();
    settings(slf)->setDisplaySize(w, cmd->In()->GetI());
}

static void n_getdisplaypos(void* slf, nCmd* cmd)
{
    int x, y;
    settings(slf)->getDisplayPos(x, y);
    // The order of the outputs is the order the script receives: x, then y.
    cmd->Out()->SetI(x);
    cmd->Out()->SetI(y);
}

static void n_getdisplaysize(void* slf, nCmd* cmd)
{
    int w, h;
    settings(slf)->getDisplaySize(w, h);
    cmd->Out()->SetI(w);
    cmd->Out()->SetI(h);
}

static void n_addcontrol(void* slf, nCmd* cmd)
{
    // The action has to be taken from the command before the binding, matching the order in which
    // SaveCmds writes them.
    ZRV_DT_String action(cmd->In()->GetS());
    settings(slf)->addControl(action, ZRV_DT_String(cmd->In()->GetS()));
}

static void n_setvolume(void* slf, nCmd* cmd)
{
    // The category travels as a word rather than an index; setVolume finds its index and ignores a
    // word it does not know.
    const char* category = cmd->In()->GetS();
    settings(slf)->setVolume(category, cmd->In()->GetF());
}

// Registers the class under nroot along with its script commands. The codes of the setters are
// also the ones SaveCmds asks for, so a code changed here must change there, and settings files
// already written depend on them.
bool zrvsettings_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_Settings");
    cl->SetInstanceSize(sizeof(ZRV_Settings));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_activategameinput_v", MAKE_FOURCC('A', 'G', 'I', '_'), n_activategameinput);
    cl->AddCmd("v_activateuserinput_s", MAKE_FOURCC('A', 'U', 'I', '_'), n_activateuserinput);
    cl->AddCmd("v_setdisplaypos_ii", MAKE_FOURCC('S', 'D', 'P', '_'), n_setdisplaypos);
    cl->AddCmd("v_setdisplaysize_ii", MAKE_FOURCC('S', 'D', 'S', '_'), n_setdisplaysize);
    cl->AddCmd("v_setdisplaytype_s", MAKE_FOURCC('S', 'D', 'T', '_'), n_setdisplaytype);
    cl->AddCmd("v_setdisplaydepth_i", MAKE_FOURCC('S', 'D', 'D', '_'), n_setdisplaydepth);
    cl->AddCmd("v_setdisplayvsync_b", MAKE_FOURCC('S', 'D', 'V', 'S'), n_setdisplayvsync);
    cl->AddCmd("ii_getdisplaypos_v", MAKE_FOURCC('G', 'D', 'P', '_'), n_getdisplaypos);
    cl->AddCmd("ii_getdisplaysize_v", MAKE_FOURCC('G', 'D', 'S', '_'), n_getdisplaysize);
    cl->AddCmd("s_getdisplaytype_v", MAKE_FOURCC('G', 'D', 'T', '_'), n_getdisplaytype);
    cl->AddCmd("i_getdisplaydepth_v", MAKE_FOURCC('G', 'D', 'D', '_'), n_getdisplaydepth);
    cl->AddCmd("b_getdisplayvsync_v", MAKE_FOURCC('G', 'D', 'V', 'S'), n_getdisplayvsync);
    cl->AddCmd("v_addcontrol_ss", MAKE_FOURCC('A', 'C', 'T', 'L'), n_addcontrol);
    cl->AddCmd("v_setvolume_sf", MAKE_FOURCC('S', 'V', 'O', 'L'), n_setvolume);
    cl->AddCmd("v_setshadows_b", MAKE_FOURCC('S', 'S', 'H', '_'), n_setshadows);
    cl->EndCmds();
    return true;
}

// Writes the options as the setter commands that rebuild them, each with its arguments in the
// order its handler reads them. Whether game input is active is not saved, nor are the values
// applied on loading: the commands only store them, and the apply methods must be called
// afterwards.
bool ZRV_Settings::SaveCmds(nPersistServer* ps)
{
    if (!nRoot::SaveCmds(ps))
        return false;
    int a, b;
    nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'D', 'P', '_'));
    getDisplayPos(a, b);
    cmd->In()->SetI(a);
    cmd->In()->SetI(b);
    ps->PutCmd(cmd);

    cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'D', 'S', '_'));
    getDisplaySize(a, b);
    cmd->In()->SetI(a);
    cmd->In()->SetI(b);
    ps->PutCmd(cmd);

    cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'D', 'T', '_'));
    // The same two words that n_setdisplaytype and n_getdisplaytype use; "windowed" must match
    // exactly, since any other word loads as fullscreen.
    cmd->In()->SetS(getDisplayType() ? "fullscreen" : "windowed");
    ps->PutCmd(cmd);

    cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'D', 'D', '_'));
    // Written as the number of bits, because n_setdisplaydepth compares with 32.
    cmd->In()->SetI(getDisplayDepth() ? 32 : 16);
    ps->PutCmd(cmd);

    cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'D', 'V', 'S'));
    cmd->In()->SetB(getDisplayVSync());
    ps->PutCmd(cmd);

    cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'S', 'H', '_'));
    cmd->In()->SetB(getShadows());
    ps->PutCmd(cmd);

    // all four categories, the ambient volume included, so a reload restores it
    static const char* categories[VOLUMES] = {"effect", "music", "speech", "ambient"};
    // Position in the table is the category index: the word at i is saved with getVolume(i), and
    // loading looks the word up through CategoryToString. The table must therefore keep the audio
    // server's order and spelling, or volumes would load into the wrong category or be ignored.
    for (int i = 0; i < VOLUMES; i++) {
        cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'V', 'O', 'L'));
        cmd->In()->SetS(categories[i]);
        cmd->In()->SetF(getVolume(i));
        ps->PutCmd(cmd);
    }

    ZRV_DT_String action, binding;
    // One command per control, in list order. Loading appends, so an object that already holds
    // controls keeps them and gains the saved ones behind them.
    for (int i = 0; i < getControlsNumber(); i++) {
        getControl(i, action, binding);
        cmd = ps->GetCmd(this, MAKE_FOURCC('A', 'C', 'T', 'L'));
        cmd->In()->SetS(action.Get());
        cmd->In()->SetS(binding.Get());
        ps->PutCmd(cmd);
    }
    return true;
}
