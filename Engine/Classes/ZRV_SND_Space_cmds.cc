// Registration and script commands of ZRV_SND_Space.
#include "ZRV_SND_Space.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static ZRV_SND_Space* self(void* slf) { return static_cast<ZRV_SND_Space*>(slf); }

// Appends without checking the file; a missing one is noticed when its turn to play comes.
static void n_addmusicfile(void* slf, nCmd* cmd) { self(slf)->addMusicFile(cmd->In()->GetS()); }
static void n_getmusicfilesnumber(void* slf, nCmd* cmd) { cmd->Out()->SetI(self(slf)->getMusicFilesNumber()); }
static void n_getmusicfile(void* slf, nCmd* cmd)
{
    cmd->Out()->SetS(self(slf)->getMusicFile(cmd->In()->GetI()).Get());
}
// While the playlist is empty, trigger skips updateMusic, so no further track starts until files
// are added again.
static void n_clearmusicfiles(void* slf, nCmd*) { self(slf)->clearMusicFiles(); }

bool zrvsndspace_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_SND_Space");
    cl->SetInstanceSize(sizeof(ZRV_SND_Space));
    ks->AddClass("zrvspace", cl);
    cl->BeginCmds();
    // SaveCmds writes the playlist under this same code, so the two must change together, and
    // files saved with the old code would no longer match.
    cl->AddCmd("v_addmusicfile_s", MAKE_FOURCC('A', 'D', 'M', 'F'), n_addmusicfile);
    cl->AddCmd("i_getmusicfilesnumber_v", MAKE_FOURCC('G', 'M', 'F', 'N'), n_getmusicfilesnumber);
    cl->AddCmd("s_getmusicfile_i", MAKE_FOURCC('G', 'M', 'F', '_'), n_getmusicfile);
    cl->AddCmd("v_clearmusicfiles_v", MAKE_FOURCC('C', 'L', 'M', 'F'), n_clearmusicfiles);
    cl->EndCmds();
    return true;
}
