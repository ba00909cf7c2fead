/*
 * Makes the GUI server scriptable: each command function takes its arguments from the nCmd, calls
 * the matching server method and puts any result back. The init function registers these functions
 * under their signatures.
 */
#include "gui/nguiserver.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"

static nGuiServer* self(void* slf) { return static_cast<nGuiServer*>(slf); }

static void n_setrootpath(void* slf, nCmd* cmd) { self(slf)->SetRootPath(cmd->In()->GetS()); }
static void n_getrootpath(void* slf, nCmd* cmd) { cmd->Out()->SetS(self(slf)->GetRootPath()); }

static void n_setskin(void* slf, nCmd* cmd)
{
    // A null object passes the class check and clears the skin; an object of another class is
    // refused and the current skin stays.
    auto* obj = static_cast<nRoot*>(cmd->In()->GetO());
    if (obj && !obj->IsA("nguiskin")) {
        n_printf("nGuiServer: '%s' is not a skin\n", obj->GetFullName().Get());
        return;
    }
    self(slf)->SetSkin(static_cast<nGuiSkin*>(obj));
}

static void n_getskin(void* slf, nCmd* cmd) { cmd->Out()->SetO(self(slf)->GetSkin()); }

static void n_addfont(void* slf, nCmd* cmd)
{
    // Read one per statement in the order of the signature "ssibb", because C++ does not fix the
    // order in which call arguments are evaluated.
    const char* name = cmd->In()->GetS();
    const char* file = cmd->In()->GetS();
    int height = cmd->In()->GetI();
    bool bold = cmd->In()->GetB();
    bool italic = cmd->In()->GetB();
    cmd->Out()->SetB(self(slf)->AddFont(name, file, height, bold, italic));
}

bool nguiserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiServer");
    cl->SetInstanceSize(sizeof(nGuiServer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_setrootpath_s", MAKE_FOURCC('G', 'S', 'R', 'P'), n_setrootpath);
    cl->AddCmd("s_getrootpath_v", MAKE_FOURCC('G', 'G', 'R', 'P'), n_getrootpath);
    cl->AddCmd("v_setskin_o", MAKE_FOURCC('S', 'S', 'K', 'N'), n_setskin);
    cl->AddCmd("o_getskin_v", MAKE_FOURCC('G', 'S', 'K', 'N'), n_getskin);
    cl->AddCmd("b_addfont_ssibb", MAKE_FOURCC('A', 'F', 'N', 'T'), n_addfont);
    cl->EndCmds();
    return true;
}
