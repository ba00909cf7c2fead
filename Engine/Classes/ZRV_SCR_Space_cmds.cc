// Registration and script commands of ZRV_SCR_Space.
#include "ZRV_SCR_Space.h"
#include "ZRV_PRM_Script.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "file/nfileserver2.h"
#include "script/nscriptcall.h"
#include <stdexcept>

static ZRV_SCR_Space* self(void* slf) { return static_cast<ZRV_SCR_Space*>(slf); }

// Levels and saves may come from other people: their setup script must be
// one of the game's own, their commands calls of the game's functions.
static void n_setsetupscript(void* slf, nCmd* cmd)
{
    const char* file = cmd->In()->GetS();
    // An empty name is let through and clears the setup script. For a file outside home: the
    // exception leaves the earlier setting as it was.
    if (*file && !nFileServer2::Instance()->IsInside(file, "home"))
        throw std::runtime_error(std::string("the setup script '") + file + "' is not below home:");
    self(slf)->setSetupScript(file);
}
static void n_getsetupscript(void* slf, nCmd* cmd) { cmd->Out()->SetS(self(slf)->getSetupScript().Get()); }
static void n_maptestcommand(void* slf, nCmd* cmd)
{
    const ZRV_DT_String input = cmd->In()->GetS();
    const ZRV_DT_String command = cmd->In()->GetS();
    // Checks the text in its asCall form, which is what mapTestCommand stores and the server later
    // runs. A saved level's bindings come back through this command, so they are checked too.
    nScriptCall::Require(ZRV_PRM_Script::asCall(command).Get());
    self(slf)->mapTestCommand(input, command);
}
static void n_unmaptestcommand(void* slf, nCmd* cmd) { self(slf)->unmapTestCommand(cmd->In()->GetS()); }
static void n_runcommandasync(void* slf, nCmd* cmd)
{
    const ZRV_DT_String command = cmd->In()->GetS();
    // The check comes before the command is added, because once on the list it is run every frame.
    nScriptCall::Require(ZRV_PRM_Script::asCall(command).Get());
    self(slf)->runCommandAsync(command);
}
// Takes the function name of an asynchronous command, unlike the agent's v_stopcommand_i, which
// takes an act's index.
static void n_stopcommand(void* slf, nCmd* cmd) { self(slf)->stopCommand(cmd->In()->GetS()); }

// SaveCmds looks up 'SSS_' and 'MTC_' by these ids, so an id changed here must be changed there as
// well.
bool zrvscrspace_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_SCR_Space");
    cl->SetInstanceSize(sizeof(ZRV_SCR_Space));
    ks->AddClass("zrvspace", cl);
    cl->BeginCmds();
    cl->AddCmd("v_setsetupscript_s", MAKE_FOURCC('S', 'S', 'S', '_'), n_setsetupscript);
    cl->AddCmd("s_getsetupscript_v", MAKE_FOURCC('G', 'S', 'S', '_'), n_getsetupscript);
    cl->AddCmd("v_maptestcommand_ss", MAKE_FOURCC('M', 'T', 'C', '_'), n_maptestcommand);
    cl->AddCmd("v_unmaptestcommand_s", MAKE_FOURCC('U', 'M', 'T', 'C'), n_unmaptestcommand);
    cl->AddCmd("v_runcommandasync_s", MAKE_FOURCC('R', 'C', 'A', '_'), n_runcommandasync);
    cl->AddCmd("v_stopcommand_s", MAKE_FOURCC('S', 'C', '_', '_'), n_stopcommand);
    cl->EndCmds();
    return true;
}
