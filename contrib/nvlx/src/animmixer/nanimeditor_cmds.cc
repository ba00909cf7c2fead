// Registration and script commands of nAnimEditor. Editors are authored:
// they have no save commands of their own.
#include "animmixer/nanimeditor.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

namespace {

nAnimEditor* editor(void* slf) { return static_cast<nAnimEditor*>(slf); }

void n_begintrack(void* slf, nCmd* cmd)
{
    // The name is read into a local first because C++ leaves the evaluation order of call
    // arguments open; two reads inside one call could hand the flag's slot to the name.
    const char* name = cmd->In()->GetS();
    editor(slf)->beginTrack(name, cmd->In()->GetB());
}

// Ends nothing: the configuration stays the newest one, so track commands that follow still change
// it until the next v_begintrack_sb.
void n_endtrack(void*, nCmd*) {}
void n_addallowed(void* slf, nCmd* cmd) { editor(slf)->addAllowed(cmd->In()->GetS()); }
void n_adddenied(void* slf, nCmd* cmd) { editor(slf)->addDenied(cmd->In()->GetS()); }
void n_addfollowed(void* slf, nCmd* cmd) { editor(slf)->addFollowed(cmd->In()->GetS()); }

void n_adddefaultchangeforeign(void* slf, nCmd* cmd)
{
    const char* track = cmd->In()->GetS();
    editor(slf)->addDefaultChangeForeign(track, cmd->In()->GetS());
}

void n_addsupressededitor(void* slf, nCmd* cmd) { editor(slf)->addSuppressedEditor(cmd->In()->GetS()); }

void n_setsynchronizerforeign(void* slf, nCmd* cmd)
{
    const char* track = cmd->In()->GetS();
    editor(slf)->setSynchronizerForeign(track, cmd->In()->GetS());
}

void n_setdefaulttrack(void* slf, nCmd* cmd) { editor(slf)->setDefaultTrackName(cmd->In()->GetS()); }
// The editor is source and target at once: its own configurations become its own tracks.
void n_attach(void* slf, nCmd* cmd) { editor(slf)->attach(editor(slf), cmd->In()->GetS()); }

// The copy that the method returns is dropped here, so a script reaches it through the path it
// passed in.
void n_copyandattach(void* slf, nCmd* cmd)
{
    const char* path = cmd->In()->GetS();
    editor(slf)->copyAndAttach(path, cmd->In()->GetS());
}

}  // namespace

// In each prototype the letters before the name are the results and those after it the inputs: v
// none, s a string, b a bool. A handler has to read its inputs in just that order and number, as
// n_begintrack reads s, then b. The one-p spelling of v_addsupressededitor_s is the name scripts
// must use.
bool nanimeditor_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nAnimEditor");
    cl->SetInstanceSize(sizeof(nAnimEditor));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_begintrack_sb", MAKE_FOURCC('B', 'T', 'C', 'K'), n_begintrack);
    cl->AddCmd("v_endtrack_v", MAKE_FOURCC('E', 'T', 'C', 'K'), n_endtrack);
    cl->AddCmd("v_addallowed_s", MAKE_FOURCC('A', 'A', 'L', 'L'), n_addallowed);
    cl->AddCmd("v_adddenied_s", MAKE_FOURCC('A', 'D', 'E', 'N'), n_adddenied);
    cl->AddCmd("v_addfollowed_s", MAKE_FOURCC('A', 'F', 'O', 'L'), n_addfollowed);
    cl->AddCmd("v_adddefaultchangeforeign_ss", MAKE_FOURCC('A', 'D', 'C', 'F'), n_adddefaultchangeforeign);
    cl->AddCmd("v_addsupressededitor_s", MAKE_FOURCC('A', 'S', 'E', 'D'), n_addsupressededitor);
    cl->AddCmd("v_setsynchronizerforeign_ss", MAKE_FOURCC('S', 'T', 'S', 'F'), n_setsynchronizerforeign);
    cl->AddCmd("v_setdefaulttrack_s", MAKE_FOURCC('S', 'T', 'D', 'T'), n_setdefaulttrack);
    cl->AddCmd("v_attach_s", MAKE_FOURCC('A', 'T', 'C', 'H'), n_attach);
    cl->AddCmd("v_copyandattach_ss", MAKE_FOURCC('C', 'A', 'A', 'T'), n_copyandattach);
    cl->EndCmds();
    return true;
}
