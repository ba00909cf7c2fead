// Registration and script commands of ZRV_RPG_Server.
#include "ZRV_RPG_Server.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

// The cast is unchecked, so these functions fit only commands registered on this class, as
// zrvrpgserver_init does.
static ZRV_RPG_Server* self(void* slf) { return static_cast<ZRV_RPG_Server*>(slf); }
// GetS takes the next input argument of the command, so call this once for each string the command
// declares.
static ZRV_DT_String str(nCmd* cmd) { return ZRV_DT_String(cmd->In()->GetS()); }

static void n_setactorsfile(void* slf, nCmd* cmd) { self(slf)->setActorsFile(str(cmd)); }
static void n_setgunsfile(void* slf, nCmd* cmd) { self(slf)->setGunsFile(str(cmd)); }
static void n_setpowerupsfile(void* slf, nCmd* cmd) { self(slf)->setPowerUpsFile(str(cmd)); }
static void n_setexplosionsfile(void* slf, nCmd* cmd) { self(slf)->setExplosionsFile(str(cmd)); }
static void n_setpowersfile(void* slf, nCmd* cmd) { self(slf)->setPowersFile(str(cmd)); }
static void n_setprojectilesfile(void* slf, nCmd* cmd) { self(slf)->setProjectilesFile(str(cmd)); }
static void n_setupgradesfile(void* slf, nCmd* cmd) { self(slf)->setUpgradesFile(str(cmd)); }
static void n_setzorvanfile(void* slf, nCmd* cmd) { self(slf)->setZorvanFile(str(cmd)); }

bool zrvrpgserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_RPG_Server");
    cl->SetInstanceSize(sizeof(ZRV_RPG_Server));
    // Names the parent class, whose commands the server then has besides its own.
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The name's prefix and suffix state the signature: v for no result, s for one string input.
    // The four-character code identifies the command in saved data, so it must differ from the
    // other codes of the class and stay the same once files use it. Commands are added between
    // BeginCmds and EndCmds.
    cl->AddCmd("v_setactorsfile_s", MAKE_FOURCC('S', 'A', 'F', '_'), n_setactorsfile);
    cl->AddCmd("v_setgunsfile_s", MAKE_FOURCC('S', 'G', 'F', '_'), n_setgunsfile);
    cl->AddCmd("v_setpowerupsfile_s", MAKE_FOURCC('S', 'P', 'U', 'F'), n_setpowerupsfile);
    cl->AddCmd("v_setexplosionsfile_s", MAKE_FOURCC('S', 'E', 'F', '_'), n_setexplosionsfile);
    cl->AddCmd("v_setpowersfile_s", MAKE_FOURCC('S', 'P', 'W', 'F'), n_setpowersfile);
    cl->AddCmd("v_setprojectilesfile_s", MAKE_FOURCC('S', 'P', 'R', 'F'), n_setprojectilesfile);
    cl->AddCmd("v_setupgradesfile_s", MAKE_FOURCC('S', 'U', 'P', 'F'), n_setupgradesfile);
    cl->AddCmd("v_setzorvanfile_s", MAKE_FOURCC('S', 'Z', 'F', '_'), n_setzorvanfile);
    cl->EndCmds();
    return true;
}
