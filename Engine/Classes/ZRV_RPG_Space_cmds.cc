// Registration and script commands of ZRV_RPG_Space.
#include "ZRV_RPG_Space.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static ZRV_RPG_Space* self(void* slf) { return static_cast<ZRV_RPG_Space*>(slf); }

static void n_toggledebug(void* slf, nCmd*) { self(slf)->toggleDebug(); }
static void n_setitemsfile(void* slf, nCmd* cmd) { self(slf)->setItemsFile(ZRV_DT_String(cmd->In()->GetS())); }
static void n_getitemsfile(void* slf, nCmd* cmd) { cmd->Out()->SetS(self(slf)->getItemsFile().Get()); }

static void n_addshopitems(void* slf, nCmd* cmd)
{
    // Arguments come off the command one at a time in script order. The reads stand in separate
    // statements because C++ leaves the order of evaluation inside a single call open.
    const ZRV_DT_String id(cmd->In()->GetS());
    const int maximum = cmd->In()->GetI();
    const int stock = cmd->In()->GetI();
    vector3 swing;
    // The swing arrives as three integers, the last three of the five in the command's signature.
    swing.x = float(cmd->In()->GetI());
    swing.y = float(cmd->In()->GetI());
    swing.z = float(cmd->In()->GetI());
    self(slf)->addShopItem(id, maximum, stock, swing);
}

static void n_addenemyitems(void* slf, nCmd* cmd)
{
    const ZRV_DT_String id(cmd->In()->GetS());
    const int maximum = cmd->In()->GetI();
    const int stock = cmd->In()->GetI();
    self(slf)->addEnemyItem(id, maximum, stock);
}

// Named booleans only.
static void n_setparam(void* slf, nCmd* cmd)
{
    const ZRV_DT_String name(cmd->In()->GetS());
    const ZRV_DT_String type(cmd->In()->GetS());
    const ZRV_DT_String value(cmd->In()->GetS());
    // Type and value must match exactly: "True" or "1" fails the assertion, so after these two
    // lines anything other than "true" can only be "false".
    n_assert(type == "bool");
    n_assert(value == "true" || value == "false");
    self(slf)->setParam(name, ZRV_DT_Parameter(value == "true"));
}

// Replaces the count outright, whereas countKill adds one to it.
static void n_setkilledenemiesnumber(void* slf, nCmd* cmd) { self(slf)->setKilledEnemiesNumber(cmd->In()->GetI()); }

bool zrvrpgspace_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_RPG_Space");
    cl->SetInstanceSize(sizeof(ZRV_RPG_Space));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // In a signature the part before the name gives the results and the part after it the
    // arguments: "v_addenemyitems_sii" returns nothing and takes a string and two integers. It has
    // to agree with what the handler reads and writes.
    cl->AddCmd("v_toggledebug_v", MAKE_FOURCC('T', 'D', 'B', 'G'), n_toggledebug);
    cl->AddCmd("v_setitemsfile_s", MAKE_FOURCC('S', 'I', 'F', '_'), n_setitemsfile);
    cl->AddCmd("s_getitemsfile_v", MAKE_FOURCC('G', 'I', 'F', '_'), n_getitemsfile);
    cl->AddCmd("v_addshopitems_siiiii", MAKE_FOURCC('A', 'S', 'I', 'T'), n_addshopitems);
    cl->AddCmd("v_addenemyitems_sii", MAKE_FOURCC('A', 'E', 'I', 'T'), n_addenemyitems);
    cl->AddCmd("v_setparam_sss", MAKE_FOURCC('S', 'P', 'R', 'M'), n_setparam);
    cl->AddCmd("v_setkilledenemiesnumber_i", MAKE_FOURCC('S', 'K', 'E', 'N'), n_setkilledenemiesnumber);
    cl->EndCmds();
    return true;
}
