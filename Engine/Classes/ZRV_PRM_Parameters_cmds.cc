// Registration and script commands of ZRV_PRM_Parameters: every block class
// inherits them; files and Lua scripts fill and query blocks through them.
#include "ZRV_PRM_Parameters.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

// The cast from void* is unchecked and relies on the handlers being registered for this class.
// Virtual methods called through the result still reach the override of a derived block.
static ZRV_PRM_Parameters* self(void* slf) { return static_cast<ZRV_PRM_Parameters*>(slf); }
// Each In() call moves on to the next input argument, so this has to be the first read in a
// command that starts with a key name. An unknown name is fatal in getParamKey and never reaches
// the handler.
static int keyOf(nCmd* cmd) { return ZRV_PRM_Parameters::getParamKey(ZRV_DT_String(cmd->In()->GetS())); }

// The components are read in separate statements because each read moves the argument cursor. As
// arguments of one constructor call they could be evaluated in any order and get swapped.
static vector3 inVector3(nCmd* cmd)
{
    vector3 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    return v;
}

static vector4 inVector4(nCmd* cmd)
{
    vector4 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    v.w = cmd->In()->GetF();
    return v;
}

// Output arguments are filled by position too, so x, y and z must go out in this order to match
// the "fff" of the registered commands.
static void outVector3(nCmd* cmd, const vector3& v)
{
    cmd->Out()->SetF(v.x);
    cmd->Out()->SetF(v.y);
    cmd->Out()->SetF(v.z);
}

static void outVector4(nCmd* cmd, const vector4& v)
{
    cmd->Out()->SetF(v.x);
    cmd->Out()->SetF(v.y);
    cmd->Out()->SetF(v.z);
    cmd->Out()->SetF(v.w);
}

static void n_setremoved(void* slf, nCmd* cmd) { self(slf)->setRemoved(cmd->In()->GetB()); }

static void n_setparambool(void* slf, nCmd* cmd)
{
    // The key is read into a local first. C++ does not fix the order in which function arguments
    // are evaluated, so with both reads inside the setParam call the value could be taken from the
    // key's argument. The other setparam handlers do the same.
    const int key = keyOf(cmd);
    self(slf)->setParam(key, ZRV_DT_Parameter(cmd->In()->GetB()));
}
static void n_setparamfloat(void* slf, nCmd* cmd)
{
    const int key = keyOf(cmd);
    self(slf)->setParam(key, ZRV_DT_Parameter(cmd->In()->GetF()));
}
static void n_setparamint(void* slf, nCmd* cmd)
{
    const int key = keyOf(cmd);
    self(slf)->setParam(key, ZRV_DT_Parameter(cmd->In()->GetI()));
}
static void n_setparamstring(void* slf, nCmd* cmd)
{
    const int key = keyOf(cmd);
    self(slf)->setParam(key, ZRV_DT_Parameter(cmd->In()->GetS()));
}
static void n_setparamvector3(void* slf, nCmd* cmd)
{
    const int key = keyOf(cmd);
    self(slf)->setParam(key, ZRV_DT_Parameter(inVector3(cmd)));
}
static void n_setparamvector4(void* slf, nCmd* cmd)
{
    const int key = keyOf(cmd);
    self(slf)->setParam(key, ZRV_DT_Parameter(inVector4(cmd)));
}

// The add commands carry no key: the value goes to whatever set or list is open at that moment. As
// that is shared state, the block the command is sent to does not choose the target.
static void n_addparambool(void* slf, nCmd* cmd) { self(slf)->addParam(ZRV_DT_Parameter(cmd->In()->GetB())); }
static void n_addparamfloat(void* slf, nCmd* cmd) { self(slf)->addParam(ZRV_DT_Parameter(cmd->In()->GetF())); }
static void n_addparamint(void* slf, nCmd* cmd) { self(slf)->addParam(ZRV_DT_Parameter(cmd->In()->GetI())); }
static void n_addparamstring(void* slf, nCmd* cmd) { self(slf)->addParam(ZRV_DT_Parameter(cmd->In()->GetS())); }
static void n_addparamvector3(void* slf, nCmd* cmd) { self(slf)->addParam(ZRV_DT_Parameter(inVector3(cmd))); }
static void n_addparamvector4(void* slf, nCmd* cmd) { self(slf)->addParam(ZRV_DT_Parameter(inVector4(cmd))); }

// Looks the key up through the originals as well, so a script gets the effective value, not just
// the block's own. A script that is not sure of a key should ask isparam first, because a key that
// nobody holds is fatal.
static const ZRV_DT_Parameter& paramOf(void* slf, nCmd* cmd) { return self(slf)->getParam(keyOf(cmd)); }
static void n_getparambool(void* slf, nCmd* cmd) { cmd->Out()->SetB(paramOf(slf, cmd).getBool()); }
static void n_getparamfloat(void* slf, nCmd* cmd) { cmd->Out()->SetF(paramOf(slf, cmd).getFloat()); }
static void n_getparamint(void* slf, nCmd* cmd) { cmd->Out()->SetI(paramOf(slf, cmd).getInt()); }
static void n_getparamstring(void* slf, nCmd* cmd) { cmd->Out()->SetS(paramOf(slf, cmd).getString().Get()); }
static void n_getparamvector3(void* slf, nCmd* cmd) { outVector3(cmd, paramOf(slf, cmd).getVector3()); }
static void n_getparamvector4(void* slf, nCmd* cmd) { outVector4(cmd, paramOf(slf, cmd).getVector4()); }

// Each retrieve command moves the reading position by one, so a value can't be fetched twice
// without starting again. A script should call it no more often than the count returned by
// retrievelist or retrieveset, since reading past the end trips the check in retrieveParam.
static void n_retrieveparambool(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->retrieveParam().getBool()); }
static void n_retrieveparamfloat(void* slf, nCmd* cmd) { cmd->Out()->SetF(self(slf)->retrieveParam().getFloat()); }
static void n_retrieveparamint(void* slf, nCmd* cmd) { cmd->Out()->SetI(self(slf)->retrieveParam().getInt()); }
static void n_retrieveparamstring(void* slf, nCmd* cmd) { cmd->Out()->SetS(self(slf)->retrieveParam().getString().Get()); }
static void n_retrieveparamvector3(void* slf, nCmd* cmd) { outVector3(cmd, self(slf)->retrieveParam().getVector3()); }
static void n_retrieveparamvector4(void* slf, nCmd* cmd) { outVector4(cmd, self(slf)->retrieveParam().getVector4()); }

static void n_beginlist(void* slf, nCmd* cmd) { self(slf)->beginList(keyOf(cmd)); }
static void n_retrievelist(void* slf, nCmd* cmd)
{
    // The script gets the number of elements, where a set counts as one element whatever its size.
    const int key = keyOf(cmd);
    cmd->Out()->SetI(self(slf)->retrieveList(key));
}
// Ends writing and reading alike. A script that leaves a list open makes the next beginlist or
// retrievelist fail, even on another block.
static void n_endlist(void* slf, nCmd*) { self(slf)->endList(); }
static void n_beginset(void* slf, nCmd*) { self(slf)->beginSet(); }
// Returns the size of the set just opened, which tells the script how many values to retrieve
// before endset.
static void n_retrieveset(void* slf, nCmd* cmd) { cmd->Out()->SetI(self(slf)->retrieveSet()); }
static void n_endset(void* slf, nCmd*) { self(slf)->endSet(); }

static int descriptorMask(const ZRV_DT_String& word)
{
    if (word == "container")
        return ZRV_PRM_Parameters::D_CONTAINER;
    if (word == "requiresvisual")
        return ZRV_PRM_Parameters::D_REQUIRES_VISUAL;
    if (word == "requirescollision")
        return ZRV_PRM_Parameters::D_REQUIRES_COLLISION;
    if (word == "requiresbody")
        return ZRV_PRM_Parameters::D_REQUIRES_BODY;
    // An unknown word gives a mask that a descriptor passes only with all sixteen low bits set. A
    // descriptor of 3 gives 3 & 65535 = 3, which differs from the mask, so the test answers false
    // instead of stopping.
    return 65535;
}
static void n_testdescriptor(void* slf, nCmd* cmd)
{
    const int mask = descriptorMask(ZRV_DT_String(cmd->In()->GetS()));
    cmd->Out()->SetB(self(slf)->testDescriptor(mask));
}
static void n_iscontainer(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->isContainer()); }
static void n_isrequired(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->isRequired()); }
// Answers true for a key held only by an original, in line with what the getparam commands can
// return.
static void n_isparam(void* slf, nCmd* cmd)
{
    const int key = keyOf(cmd);
    cmd->Out()->SetB(self(slf)->isParam(key));
}
static void n_clear(void* slf, nCmd*) { self(slf)->clear(); }
// The command is declared without an output, so the script does not learn whether init succeeded.
// The same holds for load below.
static void n_init(void* slf, nCmd*) { self(slf)->init(); }
static void n_load(void* slf, nCmd*) { self(slf)->load(); }

// Ties each script name and four-character code to its handler. In a command string the letters
// before the name are the outputs and those after it the inputs: v for none, b bool, i int, f
// float, s string.
bool zrvprmparameters_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Parameters");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Parameters));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // SaveCmds writes this code for a removed block, so the two must stay equal.
    cl->AddCmd("v_setremoved_b", MAKE_FOURCC('S', 'R', 'E', 'M'), n_setremoved);
    cl->AddCmd("v_setparambool_sb", MAKE_FOURCC('S', 'P', 'B', '_'), n_setparambool);
    cl->AddCmd("v_setparamfloat_sf", MAKE_FOURCC('S', 'P', 'F', '_'), n_setparamfloat);
    cl->AddCmd("v_setparamint_si", MAKE_FOURCC('S', 'P', 'I', '_'), n_setparamint);
    cl->AddCmd("v_setparamstring_ss", MAKE_FOURCC('S', 'P', 'S', '_'), n_setparamstring);
    // The inputs "sfff" are the key name and then three floats, which is the order in which both
    // n_setparamvector3 reads them and saveValue writes them. Changing the string means changing
    // both.
    cl->AddCmd("v_setparamvector3_sfff", MAKE_FOURCC('S', 'P', 'V', '3'), n_setparamvector3);
    cl->AddCmd("v_setparamvector4_sffff", MAKE_FOURCC('S', 'P', 'V', '4'), n_setparamvector4);
    // Same value letters as the set commands but without the leading s, since the key was already
    // given to beginlist.
    cl->AddCmd("v_addparambool_b", MAKE_FOURCC('A', 'P', 'B', '_'), n_addparambool);
    cl->AddCmd("v_addparamfloat_f", MAKE_FOURCC('A', 'P', 'F', '_'), n_addparamfloat);
    cl->AddCmd("v_addparamint_i", MAKE_FOURCC('A', 'P', 'I', '_'), n_addparamint);
    cl->AddCmd("v_addparamstring_s", MAKE_FOURCC('A', 'P', 'S', '_'), n_addparamstring);
    cl->AddCmd("v_addparamvector3_fff", MAKE_FOURCC('A', 'P', 'V', '3'), n_addparamvector3);
    cl->AddCmd("v_addparamvector4_ffff", MAKE_FOURCC('A', 'P', 'V', '4'), n_addparamvector4);
    // The getters take a key and may be called in any order; they do not touch the open list or
    // its positions.
    cl->AddCmd("b_getparambool_s", MAKE_FOURCC('G', 'P', 'B', '_'), n_getparambool);
    cl->AddCmd("f_getparamfloat_s", MAKE_FOURCC('G', 'P', 'F', '_'), n_getparamfloat);
    cl->AddCmd("i_getparamint_s", MAKE_FOURCC('G', 'P', 'I', '_'), n_getparamint);
    cl->AddCmd("s_getparamstring_s", MAKE_FOURCC('G', 'P', 'S', '_'), n_getparamstring);
    cl->AddCmd("fff_getparamvector3_s", MAKE_FOURCC('G', 'P', 'V', '3'), n_getparamvector3);
    cl->AddCmd("ffff_getparamvector4_s", MAKE_FOURCC('G', 'P', 'V', '4'), n_getparamvector4);
    // These take no input, because the position kept in the block decides which value comes out.
    cl->AddCmd("b_retrieveparambool_v", MAKE_FOURCC('R', 'P', 'B', '_'), n_retrieveparambool);
    cl->AddCmd("f_retrieveparamfloat_v", MAKE_FOURCC('R', 'P', 'F', '_'), n_retrieveparamfloat);
    cl->AddCmd("i_retrieveparamint_v", MAKE_FOURCC('R', 'P', 'I', '_'), n_retrieveparamint);
    cl->AddCmd("s_retrieveparamstring_v", MAKE_FOURCC('R', 'P', 'S', '_'), n_retrieveparamstring);
    cl->AddCmd("fff_retrieveparamvector3_v", MAKE_FOURCC('R', 'P', 'V', '3'), n_retrieveparamvector3);
    cl->AddCmd("ffff_retrieveparamvector4_v", MAKE_FOURCC('R', 'P', 'V', '4'), n_retrieveparamvector4);
    // BLST, ELST, BSET and ESET are also what SaveCmds emits around list elements. The two
    // retrieve codes serve reading only and are not written by it.
    cl->AddCmd("v_beginlist_s", MAKE_FOURCC('B', 'L', 'S', 'T'), n_beginlist);
    cl->AddCmd("i_retrievelist_s", MAKE_FOURCC('R', 'L', 'S', 'T'), n_retrievelist);
    cl->AddCmd("v_endlist_v", MAKE_FOURCC('E', 'L', 'S', 'T'), n_endlist);
    cl->AddCmd("v_beginset_v", MAKE_FOURCC('B', 'S', 'E', 'T'), n_beginset);
    cl->AddCmd("i_retrieveset_v", MAKE_FOURCC('R', 'S', 'E', 'T'), n_retrieveset);
    cl->AddCmd("v_endset_v", MAKE_FOURCC('E', 'S', 'E', 'T'), n_endset);
    cl->AddCmd("b_testdescriptor_s", MAKE_FOURCC('T', 'D', 'E', 'S'), n_testdescriptor);
    cl->AddCmd("b_iscontainer_v", MAKE_FOURCC('I', 'C', 'O', 'N'), n_iscontainer);
    cl->AddCmd("b_isrequired_v", MAKE_FOURCC('I', 'R', 'E', 'Q'), n_isrequired);
    cl->AddCmd("b_isparam_s", MAKE_FOURCC('I', 'P', 'R', 'M'), n_isparam);
    cl->AddCmd("v_clear_v", MAKE_FOURCC('C', 'L', 'R', '_'), n_clear);
    cl->AddCmd("v_init_v", MAKE_FOURCC('I', 'N', 'I', 'T'), n_init);
    cl->AddCmd("v_load_v", MAKE_FOURCC('L', 'O', 'A', 'D'), n_load);
    cl->EndCmds();
    return true;
}
