// Registration, script commands, signal and save commands of nAnimTimeline.
#include "animmixer/nanimtimeline.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"

namespace {

nAnimTimeline* tl(void* slf) { return static_cast<nAnimTimeline*>(slf); }

void n_play(void* slf, nCmd*) { tl(slf)->Play(); }
void n_pause(void* slf, nCmd*) { tl(slf)->Pause(); }
void n_stop(void* slf, nCmd*) { tl(slf)->Stop(); }
void n_isplaying(void* slf, nCmd* cmd) { cmd->Out()->SetB(tl(slf)->IsPlaying()); }
void n_ispaused(void* slf, nCmd* cmd) { cmd->Out()->SetB(tl(slf)->IsPaused()); }
void n_isfadingin(void* slf, nCmd* cmd) { cmd->Out()->SetB(tl(slf)->IsFadingIn()); }
void n_isfadingout(void* slf, nCmd* cmd) { cmd->Out()->SetB(tl(slf)->IsFadingOut()); }

// The flag is read before the count, matching the "bi" signature; the local keeps the two reads in
// that order.
void n_setloop(void* slf, nCmd* cmd)
{
    const bool loop = cmd->In()->GetB();
    tl(slf)->SetLoop(loop, cmd->In()->GetI());
}

// Results go out in the order of the signature: flag, then count.
void n_getloop(void* slf, nCmd* cmd)
{
    cmd->Out()->SetB(tl(slf)->GetLoop());
    cmd->Out()->SetI(tl(slf)->GetLoopCount());
}

// Both fade values are rates, not lengths: weight gained or lost per unit of scaled time. A rate
// of 4 covers the full range from 0 to 1 in 0.25 units, and 0 turns the fade off.
void n_setfadein(void* slf, nCmd* cmd) { tl(slf)->SetFadeIn(cmd->In()->GetF()); }
void n_getfadein(void* slf, nCmd* cmd) { cmd->Out()->SetF(tl(slf)->GetFadeIn()); }
void n_setfadeout(void* slf, nCmd* cmd) { tl(slf)->SetFadeOut(cmd->In()->GetF()); }
void n_getfadeout(void* slf, nCmd* cmd) { cmd->Out()->SetF(tl(slf)->GetFadeOut()); }
void n_settimescale(void* slf, nCmd* cmd) { tl(slf)->SetTimeScale(cmd->In()->GetF()); }
void n_gettimescale(void* slf, nCmd* cmd) { cmd->Out()->SetF(tl(slf)->GetTimeScale()); }
// The step is multiplied by the time scale inside, and a negative one counts as 0.
void n_addtime(void* slf, nCmd* cmd) { tl(slf)->AddTime(cmd->In()->GetF()); }
void n_getcurtime(void* slf, nCmd* cmd) { cmd->Out()->SetF(tl(slf)->GetCurTime()); }
// Sets the weight to aim for; the current weight follows during later addtime calls, which is why
// the two have separate getters.
void n_setidealblendweight(void* slf, nCmd* cmd) { tl(slf)->SetIdealBlendWeight(cmd->In()->GetF()); }
void n_getidealblendweight(void* slf, nCmd* cmd) { cmd->Out()->SetF(tl(slf)->GetIdealBlendWeight()); }
void n_getcurblendweight(void* slf, nCmd* cmd) { cmd->Out()->SetF(tl(slf)->GetCurBlendWeight()); }
// Starts with all bones enabled, so a script needs setboneenabled just for those it wants off.
void n_beginbones(void* slf, nCmd* cmd) { tl(slf)->BeginBones(cmd->In()->GetI()); }

// Must come after beginbones. The bone index is read first, as in the signature.
void n_setboneenabled(void* slf, nCmd* cmd)
{
    const int bone = cmd->In()->GetI();
    tl(slf)->SetBoneEnabled(bone, cmd->In()->GetB());
}

// An index outside the bone list prints a message and yields false.
void n_isboneenabled(void* slf, nCmd* cmd) { cmd->Out()->SetB(tl(slf)->IsBoneEnabled(cmd->In()->GetI())); }
void n_getnumbones(void* slf, nCmd* cmd) { cmd->Out()->SetI(tl(slf)->GetNumBones()); }
// Has nothing to finish, because setboneenabled already marks the timeline for a refresh.
void n_endbones(void*, nCmd*) {}
// Makes the given number of blank events, which setevent then fills by index.
void n_beginevents(void* slf, nCmd* cmd) { tl(slf)->BeginEvents(cmd->In()->GetI()); }

// Index, time and kind are taken out one by one so that the reads keep the signature's order; the
// name comes last.
void n_setevent(void* slf, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    const float time = cmd->In()->GetF();
    const int kind = cmd->In()->GetI();
    tl(slf)->SetEvent(index, time, kind, cmd->In()->GetS());
}

// Events are usable as soon as they are set. SaveCmds still writes this command to close the list.
void n_endevents(void*, nCmd*) {}

}  // namespace

bool nanimtimeline_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nAnimTimeline");
    cl->SetInstanceSize(sizeof(nAnimTimeline));
    ks->AddClass("nroot", cl);
    // The signature stands for event index, kind and name, the three values FireEvents passes to
    // EmitSignal. Receivers must take the same list.
    cl->AddSignal("Event", nAnimTimeline::EventSignal, "iis");
    cl->BeginCmds();
    // Result letters stand before the command name and argument letters after it, and the handlers
    // above must read and write in that order. SaveCmds uses some of these codes, so both places
    // have to agree.
    cl->AddCmd("v_play_v", MAKE_FOURCC('P', 'L', 'A', 'Y'), n_play);
    cl->AddCmd("v_pause_v", MAKE_FOURCC('P', 'A', 'U', 'S'), n_pause);
    cl->AddCmd("v_stop_v", MAKE_FOURCC('S', 'T', 'O', 'P'), n_stop);
    cl->AddCmd("b_isplaying_v", MAKE_FOURCC('I', 'S', 'P', 'L'), n_isplaying);
    cl->AddCmd("b_ispaused_v", MAKE_FOURCC('I', 'S', 'P', 'S'), n_ispaused);
    cl->AddCmd("b_isfadingin_v", MAKE_FOURCC('I', 'S', 'F', 'I'), n_isfadingin);
    cl->AddCmd("b_isfadingout_v", MAKE_FOURCC('I', 'S', 'F', 'O'), n_isfadingout);
    cl->AddCmd("v_setloop_bi", MAKE_FOURCC('S', 'T', 'L', 'P'), n_setloop);
    cl->AddCmd("bi_getloop_v", MAKE_FOURCC('G', 'T', 'L', 'P'), n_getloop);
    cl->AddCmd("v_setfadein_f", MAKE_FOURCC('S', 'T', 'F', 'I'), n_setfadein);
    cl->AddCmd("f_getfadein_v", MAKE_FOURCC('G', 'T', 'F', 'I'), n_getfadein);
    cl->AddCmd("v_setfadeout_f", MAKE_FOURCC('S', 'T', 'F', 'O'), n_setfadeout);
    cl->AddCmd("f_getfadeout_v", MAKE_FOURCC('G', 'T', 'F', 'O'), n_getfadeout);
    cl->AddCmd("v_settimescale_f", MAKE_FOURCC('S', 'T', 'T', 'S'), n_settimescale);
    cl->AddCmd("f_gettimescale_v", MAKE_FOURCC('G', 'T', 'T', 'S'), n_gettimescale);
    cl->AddCmd("v_addtime_f", MAKE_FOURCC('A', 'D', 'T', 'M'), n_addtime);
    cl->AddCmd("f_getcurtime_v", MAKE_FOURCC('G', 'T', 'T', 'M'), n_getcurtime);
    cl->AddCmd("v_setidealblendweight_f", MAKE_FOURCC('S', 'I', 'B', 'W'), n_setidealblendweight);
    cl->AddCmd("f_getidealblendweight_v", MAKE_FOURCC('G', 'I', 'B', 'W'), n_getidealblendweight);
    cl->AddCmd("f_getcurblendweight_v", MAKE_FOURCC('G', 'C', 'B', 'W'), n_getcurblendweight);
    cl->AddCmd("v_beginbones_i", MAKE_FOURCC('B', 'E', 'B', 'O'), n_beginbones);
    cl->AddCmd("v_setboneenabled_ib", MAKE_FOURCC('S', 'T', 'B', 'E'), n_setboneenabled);
    cl->AddCmd("b_isboneenabled_i", MAKE_FOURCC('I', 'S', 'B', 'E'), n_isboneenabled);
    cl->AddCmd("i_getnumbones_v", MAKE_FOURCC('G', 'T', 'N', 'B'), n_getnumbones);
    cl->AddCmd("v_endbones_v", MAKE_FOURCC('E', 'N', 'B', 'O'), n_endbones);
    // The three event commands form a group: beginevents fixes the count, and setevent accepts
    // indices below it.
    cl->AddCmd("v_beginevents_i", MAKE_FOURCC('B', 'E', 'V', 'N'), n_beginevents);
    cl->AddCmd("v_setevent_ifis", MAKE_FOURCC('S', 'E', 'V', 'N'), n_setevent);
    cl->AddCmd("v_endevents_v", MAKE_FOURCC('E', 'E', 'V', 'N'), n_endevents);
    cl->EndCmds();
    return true;
}

// Saves settings, not playback: the clock, the current run, the current weight and the playing and
// fading flags are not written.
bool nAnimTimeline::SaveCmds(nPersistServer* ps)
{
    if (!nRoot::SaveCmds(ps))
        return false;
    nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'T', 'L', 'P'));
    cmd->In()->SetB(loop);
    cmd->In()->SetI(loopCount);
    ps->PutCmd(cmd);
    // The four float settings are saved alike, so each is a pair of its setter's code and the
    // value. A further float setting needs one more row and a registered setter.
    const struct { nFourCC code; float value; } floats[] = {
        {MAKE_FOURCC('S', 'T', 'F', 'I'), fadeInRate},
        {MAKE_FOURCC('S', 'T', 'F', 'O'), fadeOutRate},
        {MAKE_FOURCC('S', 'T', 'T', 'S'), timeScale},
        {MAKE_FOURCC('S', 'I', 'B', 'W'), idealWeight},
    };
    for (const auto& f : floats) {
        cmd = ps->GetCmd(this, f.code);
        cmd->In()->SetF(f.value);
        ps->PutCmd(cmd);
    }
    // Without events the whole group is left out, the closing command included.
    if (events.Empty())
        return true;
    // The count has to come first on replay, because SetEvent asserts that its index lies within
    // the list BeginEvents made.
    cmd = ps->GetCmd(this, MAKE_FOURCC('B', 'E', 'V', 'N'));
    cmd->In()->SetI(events.Size());
    ps->PutCmd(cmd);
    for (int i = 0; i < events.Size(); i++) {
        cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'E', 'V', 'N'));
        // Same argument order as n_setevent reads. Whether the event has fired is not saved, as
        // that belongs to the run in progress.
        cmd->In()->SetI(i);
        cmd->In()->SetF(events[i].time);
        cmd->In()->SetI(events[i].kind);
        cmd->In()->SetS(events[i].name.Get());
        ps->PutCmd(cmd);
    }
    ps->PutCmd(ps->GetCmd(this, MAKE_FOURCC('E', 'E', 'V', 'N')));
    return true;
}
