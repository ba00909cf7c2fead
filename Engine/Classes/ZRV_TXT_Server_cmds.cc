// Registration and script commands of ZRV_TXT_Server.
#include "ZRV_TXT_Server.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

// The object arrives as an untyped pointer and the cast checks nothing, so these handlers may be
// registered only for this class.
static ZRV_TXT_Server* server(void* slf)
{
    return static_cast<ZRV_TXT_Server*>(slf);
}

static void n_addtextfile(void* slf, nCmd* cmd)
{
    server(slf)->addTextFile(cmd->In()->GetS());
}

static void n_adddialogfile(void* slf, nCmd* cmd)
{
    server(slf)->addDialogFile(cmd->In()->GetS());
}

static void n_setletterdelay(void* slf, nCmd* cmd)
{
    // The script passes a float, which is widened to the server's double.
    server(slf)->setLetterDelay(cmd->In()->GetF());
}

static void n_setsoundextension(void* slf, nCmd* cmd)
{
    server(slf)->setSoundExtension(cmd->In()->GetS());
}

bool zrvtxtserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_TXT_Server");
    cl->SetInstanceSize(sizeof(ZRV_TXT_Server));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The letter after the last underscore names the argument, s for a string and f for a float.
    // It must agree with the GetS() or GetF() in the handler.
    cl->AddCmd("v_addtextfile_s", MAKE_FOURCC('A', 'T', 'F', '_'), n_addtextfile);
    cl->AddCmd("v_adddialogfile_s", MAKE_FOURCC('A', 'D', 'F', '_'), n_adddialogfile);
    cl->AddCmd("v_setletterdelay_f", MAKE_FOURCC('S', 'L', 'D', '_'), n_setletterdelay);
    cl->AddCmd("v_setsoundextension_s", MAKE_FOURCC('S', 'S', 'E', '_'), n_setsoundextension);
    cl->EndCmds();
    return true;
}
