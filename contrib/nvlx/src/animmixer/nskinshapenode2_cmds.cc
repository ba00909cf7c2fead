// Registration, script commands and save commands of nSkinShapeNode2.
#include "animmixer/nskinshapenode2.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"

namespace {

nSkinShapeNode2* node(void* slf) { return static_cast<nSkinShapeNode2*>(slf); }

void n_setanimmixervar(void* slf, nCmd* cmd) { node(slf)->SetAnimMixerVar(cmd->In()->GetS()); }
void n_getanimmixervar(void* slf, nCmd* cmd) { cmd->Out()->SetS(node(slf)->GetAnimMixerVar()); }
void n_beginfragments(void* slf, nCmd* cmd) { node(slf)->BeginFragments(cmd->In()->GetI()); }

void n_setfraggroupindex(void* slf, nCmd* cmd)
{
    // Each GetI takes the next argument of the command. The fragment is read in its own statement
    // because C++ leaves the evaluation order of call arguments open, and two reads inside one
    // call could swap the values.
    const int fragment = cmd->In()->GetI();
    node(slf)->SetFragGroupIndex(fragment, cmd->In()->GetI());
}

void n_getfraggroupindex(void* slf, nCmd* cmd) { cmd->Out()->SetI(node(slf)->GetFragGroupIndex(cmd->In()->GetI())); }

// Takes the fragment and then the palette's size, again read in separate steps to keep their
// order.
void n_beginjointpalette(void* slf, nCmd* cmd)
{
    const int fragment = cmd->In()->GetI();
    node(slf)->BeginJointPalette(fragment, cmd->In()->GetI());
}

// Takes ten integers: the fragment, the palette position of the first joint, and always eight
// joint indices. A shorter group has to be padded by whoever issues the command.
void n_setjointindices(void* slf, nCmd* cmd)
{
    const int fragment = cmd->In()->GetI();
    const int first = cmd->In()->GetI();
    int joints[8];
    for (int& joint : joints)
        joint = cmd->In()->GetI();
    node(slf)->SetJointIndices(fragment, first, joints);
}

void n_endjointpalette(void* slf, nCmd* cmd) { node(slf)->EndJointPalette(cmd->In()->GetI()); }
// Does nothing, but must stay registered because SaveCmds closes the fragment block with it.
void n_endfragments(void*, nCmd*) {}
void n_getnumfragments(void* slf, nCmd* cmd) { cmd->Out()->SetI(node(slf)->GetNumFragments()); }
void n_getjointpalettesize(void* slf, nCmd* cmd) { cmd->Out()->SetI(node(slf)->GetJointPaletteSize(cmd->In()->GetI())); }

void n_getjointindex(void* slf, nCmd* cmd)
{
    // The fragment comes before the position in the palette; reading it first keeps the two apart.
    const int fragment = cmd->In()->GetI();
    cmd->Out()->SetI(node(slf)->GetJointIndex(fragment, cmd->In()->GetI()));
}

}  // namespace

bool nskinshapenode2_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nSkinShapeNode2");
    cl->SetInstanceSize(sizeof(nSkinShapeNode2));
    ks->AddClass("nshapenode", cl);
    cl->BeginCmds();
    cl->AddCmd("v_setanimmixervar_s", MAKE_FOURCC('S', 'M', 'X', 'V'), n_setanimmixervar);
    cl->AddCmd("s_getanimmixervar_v", MAKE_FOURCC('G', 'M', 'X', 'V'), n_getanimmixervar);
    cl->AddCmd("v_beginfragments_i", MAKE_FOURCC('B', 'G', 'F', 'R'), n_beginfragments);
    cl->AddCmd("v_setfraggroupindex_ii", MAKE_FOURCC('S', 'F', 'G', 'I'), n_setfraggroupindex);
    cl->AddCmd("i_getfraggroupindex_i", MAKE_FOURCC('G', 'F', 'G', 'I'), n_getfraggroupindex);
    cl->AddCmd("v_beginjointpalette_ii", MAKE_FOURCC('B', 'G', 'J', 'P'), n_beginjointpalette);
    // The ten letters i match the ten reads in n_setjointindices. Changing the group size means
    // changing this name, the array there and the step of 8 in SaveCmds.
    cl->AddCmd("v_setjointindices_iiiiiiiiii", MAKE_FOURCC('S', 'J', 'I', 'D'), n_setjointindices);
    cl->AddCmd("v_endjointpalette_i", MAKE_FOURCC('E', 'D', 'J', 'P'), n_endjointpalette);
    cl->AddCmd("v_endfragments_v", MAKE_FOURCC('E', 'D', 'F', 'R'), n_endfragments);
    cl->AddCmd("i_getnumfragments_v", MAKE_FOURCC('G', 'N', 'F', 'R'), n_getnumfragments);
    cl->AddCmd("i_getjointpalettesize_i", MAKE_FOURCC('G', 'J', 'P', 'S'), n_getjointpalettesize);
    cl->AddCmd("i_getjointindex_ii", MAKE_FOURCC('G', 'J', 'I', 'X'), n_getjointindex);
    cl->EndCmds();
    return true;
}

// Writes the node as a command sequence: parent data, mixer variable, fragment count, then for
// each fragment its group index and joint palette, and a closing command. The counts precede the
// entries they cover.
bool nSkinShapeNode2::SaveCmds(nPersistServer* ps)
{
    if (!nShapeNode::SaveCmds(ps))
        return false;
    nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'M', 'X', 'V'));
    cmd->In()->SetS(GetAnimMixerVar());
    ps->PutCmd(cmd);
    // A node without fragments ends here, so neither the opening nor the closing fragment command
    // is written.
    if (fragments.Empty())
        return true;
    cmd = ps->GetCmd(this, MAKE_FOURCC('B', 'G', 'F', 'R'));
    cmd->In()->SetI(GetNumFragments());
    ps->PutCmd(cmd);
    for (int f = 0; f < GetNumFragments(); f++) {
        cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'F', 'G', 'I'));
        cmd->In()->SetI(f);
        cmd->In()->SetI(GetFragGroupIndex(f));
        ps->PutCmd(cmd);
        const int n = GetJointPaletteSize(f);
        // A fragment with an empty palette keeps its group index but gets no palette commands.
        if (n == 0)
            continue;
        cmd = ps->GetCmd(this, MAKE_FOURCC('B', 'G', 'J', 'P'));
        cmd->In()->SetI(f);
        // This is the true number of joints, without the padding added below.
        cmd->In()->SetI(n);
        ps->PutCmd(cmd);
        // Splits the palette into groups of eight. With 10 joints, first takes 0 and 8: the second
        // command carries joints 8 and 9 followed by six zeros.
        for (int first = 0; first < n; first += 8) {
            cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'J', 'I', 'D'));
            cmd->In()->SetI(f);
            cmd->In()->SetI(first);
            // All eight slots are filled since the command reads eight whatever the palette's
            // size. The test also keeps GetJointIndex from being asked for a position past the
            // end.
            for (int k = 0; k < 8; k++)
                cmd->In()->SetI(first + k < n ? GetJointIndex(f, first + k) : 0);
            ps->PutCmd(cmd);
        }
        cmd = ps->GetCmd(this, MAKE_FOURCC('E', 'D', 'J', 'P'));
        cmd->In()->SetI(f);
        ps->PutCmd(cmd);
    }
    // Closes the block opened by BGFR, after the last fragment has been written.
    ps->PutCmd(ps->GetCmd(this, MAKE_FOURCC('E', 'D', 'F', 'R')));
    return true;
}
