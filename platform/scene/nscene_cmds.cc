// Script commands of the scene server and the scene nodes: the vocabulary
// of model files (docs/formats.md).
#include "scene/nsceneserver.h"
#include "scene/nlightnode.h"
#include "scene/nparticleshapenode.h"
#include "mesh/nmesh2.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"
#include "kernel/nlog.h"
#include "script/npersistserver.h"

namespace {

vector3 In3(nCmd* cmd)
{
    // Each GetF takes the next argument, so the reads are separate statements: C++ doesn't fix the
    // order in which the arguments of one call are evaluated.
    float x = cmd->In()->GetF();
    float y = cmd->In()->GetF();
    float z = cmd->In()->GetF();
    return vector3(x, y, z);
}

vector4 In4(nCmd* cmd)
{
    // The first three must be read before w, hence the local variable rather than one nested call.
    vector3 v = In3(cmd);
    return vector4(v, cmd->In()->GetF());
}

void Out3(nCmd* cmd, const vector3& v)
{
    cmd->Out()->SetF(v.x);
    cmd->Out()->SetF(v.y);
    cmd->Out()->SetF(v.z);
}

void Out4(nCmd* cmd, const vector4& v)
{
    // Results go out as x, y, z, w, the order in which In4 reads them.
    Out3(cmd, v.xyz());
    cmd->Out()->SetF(v.w);
}

nFourCC PassCode(const char* s)
{
    // Shorter names are padded with spaces and longer ones cut: "ab" becomes 'a', 'b', ' ', ' ',
    // and "colour" becomes "colo", which is not the colour pass "colr". The text must not be null.
    char c[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && s[i]; i++)
        c[i] = s[i];
    return MAKE_FOURCC(c[0], c[1], c[2], c[3]);
}

// The parameter of that name, or InvalidParameter after the warning line.
nShaderState::Param ParamOf(void* slf, const char* name)
{
    // Used by the set commands. The get commands call StringToParam themselves and answer an
    // unknown name with an empty or zero value, without the warning.
    nShaderState::Param p = nShaderState::StringToParam(name);
    if (p == nShaderState::InvalidParameter)
        n_printf("WARNING: invalid shader parameter in object '%s'\n", static_cast<nRoot*>(slf)->GetName());
    return p;
}

// These casts from void* check nothing, so a command may be registered only for the class its
// helper names or for one derived from it.
nSceneServer* scene(void* slf) { return static_cast<nSceneServer*>(slf); }
nSceneNode* node(void* slf) { return static_cast<nSceneNode*>(slf); }
nTransformNode* tnode(void* slf) { return static_cast<nTransformNode*>(slf); }
nAbstractShaderNode* snode(void* slf) { return static_cast<nAbstractShaderNode*>(slf); }
nShapeNode* shape(void* slf) { return static_cast<nShapeNode*>(slf); }
nParticleShapeNode* particle(void* slf) { return static_cast<nParticleShapeNode*>(slf); }

void n_open(void* slf, nCmd* cmd) { cmd->Out()->SetB(scene(slf)->Open()); }
void n_close(void* slf, nCmd*) { scene(slf)->Close(); }
void n_setbgcolor(void* slf, nCmd* cmd) { scene(slf)->SetBgColor(In4(cmd)); }
void n_getbgcolor(void* slf, nCmd* cmd) { Out4(cmd, scene(slf)->GetBgColor()); }

void n_setlocalbox(void* slf, nCmd* cmd)
{
    // Six floats, the lower corner first; n_getlocalbox and the saved NSLB command keep the same
    // order.
    vector3 lo = In3(cmd);
    vector3 hi = In3(cmd);
    node(slf)->SetLocalBox(bbox3(lo, hi));
}

void n_getlocalbox(void* slf, nCmd* cmd)
{
    Out3(cmd, node(slf)->GetLocalBox().vmin);
    Out3(cmd, node(slf)->GetLocalBox().vmax);
}

// For a shader node the result is false if one resource fails, though the others are still loaded.
void n_loadresources(void* slf, nCmd* cmd) { cmd->Out()->SetB(node(slf)->LoadResources()); }
void n_unloadresources(void* slf, nCmd*) { node(slf)->UnloadResources(); }

void n_setposition(void* slf, nCmd* cmd) { tnode(slf)->SetPosition(In3(cmd)); }
void n_getposition(void* slf, nCmd* cmd) { Out3(cmd, tnode(slf)->GetPosition()); }
void n_seteuler(void* slf, nCmd* cmd) { tnode(slf)->SetEuler(In3(cmd)); }
void n_geteuler(void* slf, nCmd* cmd) { Out3(cmd, tnode(slf)->GetEuler()); }
void n_setquat(void* slf, nCmd* cmd)
{
    // The order is x, y, z, w, with the real part last, the same as in n_getquat and in the saved
    // NSQT command.
    vector4 q = In4(cmd);
    tnode(slf)->SetQuat(quaternion(q.x, q.y, q.z, q.w));
}
void n_getquat(void* slf, nCmd* cmd)
{
    quaternion q = tnode(slf)->GetQuat();
    Out4(cmd, vector4(q.x, q.y, q.z, q.w));
}
void n_setscale(void* slf, nCmd* cmd) { tnode(slf)->SetScale(In3(cmd)); }
void n_getscale(void* slf, nCmd* cmd) { Out3(cmd, tnode(slf)->GetScale()); }
void n_setactive(void* slf, nCmd* cmd) { tnode(slf)->SetActive(cmd->In()->GetB()); }
void n_getactive(void* slf, nCmd* cmd) { cmd->Out()->SetB(tnode(slf)->GetActive()); }
void n_setlockviewer(void* slf, nCmd* cmd) { tnode(slf)->SetLockViewer(cmd->In()->GetB()); }
void n_getlockviewer(void* slf, nCmd* cmd) { cmd->Out()->SetB(tnode(slf)->GetLockViewer()); }

void n_setshader(void* slf, nCmd* cmd)
{
    // The pass is read in a statement of its own, since two GetS calls within one SetShader call
    // could run in either order and swap pass and file name.
    nFourCC pass = PassCode(cmd->In()->GetS());
    snode(slf)->SetShader(pass, cmd->In()->GetS());
}
void n_getshader(void* slf, nCmd* cmd) { cmd->Out()->SetS(snode(slf)->GetShader(PassCode(cmd->In()->GetS()))); }
void n_settexture(void* slf, nCmd* cmd)
{
    nShaderState::Param p = ParamOf(slf, cmd->In()->GetS());
    // Both arguments are taken before the check, so an unknown parameter uses up the same input as
    // a known one and just the setting is skipped.
    const char* file = cmd->In()->GetS();
    if (p != nShaderState::InvalidParameter)
        snode(slf)->SetTexture(p, file);
}
void n_gettexture(void* slf, nCmd* cmd)
{
    // An unknown parameter gives the same empty string as one without a texture.
    nShaderState::Param p = nShaderState::StringToParam(cmd->In()->GetS());
    cmd->Out()->SetS(p == nShaderState::InvalidParameter ? "" : snode(slf)->GetTexture(p));
}
void n_setvector(void* slf, nCmd* cmd)
{
    nShaderState::Param p = ParamOf(slf, cmd->In()->GetS());
    // All four floats are read even if the name was unknown; the value is then dropped.
    vector4 v = In4(cmd);
    if (p != nShaderState::InvalidParameter)
        snode(slf)->SetVector(p, v);
}
void n_getvector(void* slf, nCmd* cmd)
{
    nShaderState::Param p = nShaderState::StringToParam(cmd->In()->GetS());
    Out4(cmd, p == nShaderState::InvalidParameter ? vector4() : snode(slf)->GetVector(p));
}
void n_setfloat(void* slf, nCmd* cmd)
{
    nShaderState::Param p = ParamOf(slf, cmd->In()->GetS());
    float f = cmd->In()->GetF();
    if (p != nShaderState::InvalidParameter)
        snode(slf)->SetFloat(p, f);
}
void n_getfloat(void* slf, nCmd* cmd)
{
    nShaderState::Param p = nShaderState::StringToParam(cmd->In()->GetS());
    // A script can't tell an unknown name from a parameter that is unset or holds another type:
    // all of them give 0.
    cmd->Out()->SetF(p == nShaderState::InvalidParameter ? 0.0f : snode(slf)->GetFloat(p));
}
void n_setint(void* slf, nCmd* cmd)
{
    nShaderState::Param p = ParamOf(slf, cmd->In()->GetS());
    int i = cmd->In()->GetI();
    if (p != nShaderState::InvalidParameter)
        snode(slf)->SetInt(p, i);
}
void n_getint(void* slf, nCmd* cmd)
{
    nShaderState::Param p = nShaderState::StringToParam(cmd->In()->GetS());
    // GetInt accepts the Int type alone, so a parameter held as Bool gives 0 here, although saving
    // writes it as a number.
    cmd->Out()->SetI(p == nShaderState::InvalidParameter ? 0 : snode(slf)->GetInt(p));
}

void n_setmesh(void* slf, nCmd* cmd) { shape(slf)->SetMesh(cmd->In()->GetS()); }
void n_getmesh(void* slf, nCmd* cmd) { cmd->Out()->SetS(shape(slf)->GetMesh()); }
void n_setgroupindex(void* slf, nCmd* cmd) { shape(slf)->SetGroupIndex(cmd->In()->GetI()); }
void n_getgroupindex(void* slf, nCmd* cmd) { cmd->Out()->SetI(shape(slf)->GetGroupIndex()); }
void n_setmeshresourceloader(void* slf, nCmd* cmd) { shape(slf)->SetMeshResourceLoader(cmd->In()->GetS()); }
void n_getmeshresourceloader(void* slf, nCmd* cmd) { cmd->Out()->SetS(shape(slf)->GetMeshResourceLoader()); }
// The number is passed on as it stands, so scripts have to use the values of nMesh2's usage
// constants. There is no command to read it back.
void n_setmeshusage(void* slf, nCmd* cmd) { shape(slf)->SetMeshUsage(cmd->In()->GetI()); }

// Most particle settings go straight to the emitter. Rate, speed and spread are also kept in the
// node, while size and colour stay in the node alone, because they matter just when the quads are
// built.
void n_setemissionduration(void* slf, nCmd* cmd) { particle(slf)->SetEmissionDuration(cmd->In()->GetF()); }
void n_getemissionduration(void* slf, nCmd* cmd) { cmd->Out()->SetF(particle(slf)->GetEmissionDuration()); }
void n_setlooping(void* slf, nCmd* cmd) { particle(slf)->SetLooping(cmd->In()->GetB()); }
void n_islooping(void* slf, nCmd* cmd) { cmd->Out()->SetB(particle(slf)->IsLooping()); }
void n_setfollownode(void* slf, nCmd* cmd) { particle(slf)->SetFollowNode(cmd->In()->GetB()); }
void n_isfollowingnode(void* slf, nCmd* cmd) { cmd->Out()->SetB(particle(slf)->IsFollowingNode()); }
void n_setparticlelifetime(void* slf, nCmd* cmd) { particle(slf)->SetParticleLifetime(cmd->In()->GetF()); }
void n_setemissionrate(void* slf, nCmd* cmd) { particle(slf)->SetEmissionRate(cmd->In()->GetF()); }
void n_setstartspeed(void* slf, nCmd* cmd) { particle(slf)->SetStartSpeed(cmd->In()->GetF()); }
void n_setspread(void* slf, nCmd* cmd) { particle(slf)->SetSpread(cmd->In()->GetF()); }
void n_setparticlesize(void* slf, nCmd* cmd) { particle(slf)->SetParticleSize(cmd->In()->GetF()); }
void n_setparticlecolor(void* slf, nCmd* cmd) { particle(slf)->SetParticleColor(In4(cmd)); }
void n_seteffectactive(void* slf, nCmd* cmd) { particle(slf)->SetEffectActive(cmd->In()->GetB()); }
// Acts on the node's one emitter, so all instances that draw this node see the reset.
void n_reset(void* slf, nCmd*) { particle(slf)->Reset(); }
void n_haslivingparticles(void* slf, nCmd* cmd) { cmd->Out()->SetB(particle(slf)->HasLivingParticles()); }

// Unlike PassCode this doesn't pad: the text needs at least four characters, and those after the
// fourth are ignored.
constexpr nFourCC C(const char* s) { return MAKE_FOURCC(s[0], s[1], s[2], s[3]); }

}

// Save commands: each node writes what differs from a new node, so that the
// object file reads back to the same tree.
namespace {

nCmd* Begin(nPersistServer* ps, nRoot* obj, const char* code)
{
    // The code names the set command that the init functions below register, so a saved command
    // must put in its arguments in the order in which that command's handler reads them.
    return ps->GetCmd(obj, C(code));
}

void Put3(nPersistServer* ps, nRoot* obj, const char* code, const vector3& v)
{
    // The pattern of all the save code: get the command, fill its inputs, then hand it to PutCmd,
    // which has to come last because it takes the finished command.
    nCmd* cmd = Begin(ps, obj, code);
    cmd->In()->SetF(v.x);
    cmd->In()->SetF(v.y);
    cmd->In()->SetF(v.z);
    ps->PutCmd(cmd);
}

void PutF(nPersistServer* ps, nRoot* obj, const char* code, float f)
{
    nCmd* cmd = Begin(ps, obj, code);
    cmd->In()->SetF(f);
    ps->PutCmd(cmd);
}

void PutB(nPersistServer* ps, nRoot* obj, const char* code, bool b)
{
    nCmd* cmd = Begin(ps, obj, code);
    cmd->In()->SetB(b);
    ps->PutCmd(cmd);
}

void PutS(nPersistServer* ps, nRoot* obj, const char* code, const char* s)
{
    nCmd* cmd = Begin(ps, obj, code);
    cmd->In()->SetS(s);
    ps->PutCmd(cmd);
}

}

bool nSceneNode::SaveCmds(nPersistServer* ps)
{
    // Each SaveCmds calls its base class first and stops if that fails, so a node's commands are
    // written from the most general class down to its own.
    if (!nRoot::SaveCmds(ps))
        return false;
    if (localBoxSet) {
        nCmd* cmd = Begin(ps, this, "NSLB");
        // The order is vmin then vmax, matching n_setlocalbox.
        for (const vector3* v : {&localBox.vmin, &localBox.vmax}) {
            cmd->In()->SetF(v->x);
            cmd->In()->SetF(v->y);
            cmd->In()->SetF(v->z);
        }
        ps->PutCmd(cmd);
    }
    return true;
}

bool nTransformNode::SaveCmds(nPersistServer* ps)
{
    if (!nSceneNode::SaveCmds(ps))
        return false;
    // Position, rotation and scale are written whatever their values; the two flags further down
    // are written just when they differ from the usual state.
    Put3(ps, this, "NSPS", GetPosition());
    // One form of the rotation is saved, the one the node is using, so the file never holds both
    // angles and a quaternion for it.
    if (IsEulerMode()) {
        Put3(ps, this, "NSEU", GetEuler());
    } else {
        const quaternion q = GetQuat();
        nCmd* cmd = Begin(ps, this, "NSQT");
        cmd->In()->SetF(q.x);
        cmd->In()->SetF(q.y);
        cmd->In()->SetF(q.z);
        cmd->In()->SetF(q.w);
        ps->PutCmd(cmd);
    }
    Put3(ps, this, "NSSC", GetScale());
    // An active node writes nothing, so a file without NSAC leaves the flag as a new node has it.
    if (!GetActive())
        PutB(ps, this, "NSAC", false);
    if (GetLockViewer())
        PutB(ps, this, "NSLV", true);
    return true;
}

bool nAbstractShaderNode::SaveCmds(nPersistServer* ps)
{
    if (!nTransformNode::SaveCmds(ps))
        return false;
    for (const auto& entry : shaderNames) {
        // Room for the four characters and the closing zero. On reading, PassCode turns the text
        // back into the code.
        char pass[5];
        n_fourcc2str(entry.first, pass);
        nCmd* cmd = Begin(ps, this, "NSSH");
        cmd->In()->SetS(pass);
        cmd->In()->SetS(entry.second.c_str());
        ps->PutCmd(cmd);
    }
    // The names are saved, not the loaded textures, so a node can be saved whether or not its
    // resources are loaded.
    for (const auto& entry : textureNames) {
        nCmd* cmd = Begin(ps, this, "NSTX");
        // The map's key is a plain int and is cast back to get the name, which n_settexture looks
        // up again through ParamOf.
        cmd->In()->SetS(nShaderState::ParamToString(nShaderState::Param(entry.first)));
        cmd->In()->SetS(entry.second.c_str());
        ps->PutCmd(cmd);
    }
    for (int i = 0; i < nShaderState::NumParameters; i++) {
        const nShaderArg& arg = params.GetArg(nShaderState::Param(i));
        const char* name = nShaderState::ParamToString(nShaderState::Param(i));
        // The argument's type picks the command. It stays null for an unset parameter or a type
        // not handled below, and nothing is written for that one.
        nCmd* cmd = nullptr;
        if (arg.GetType() == nShaderArg::Float4) {
            cmd = Begin(ps, this, "NSVC");
            cmd->In()->SetS(name);
            const vector4& v = arg.GetFloat4();
            // The four floats follow the name, as n_setvector expects.
            for (float f : {v.x, v.y, v.z, v.w})
                cmd->In()->SetF(f);
        } else if (arg.GetType() == nShaderArg::Float) {
            cmd = Begin(ps, this, "NSFL");
            cmd->In()->SetS(name);
            cmd->In()->SetF(arg.GetFloat());
        } else if (arg.GetType() == nShaderArg::Int || arg.GetType() == nShaderArg::Bool) {
            cmd = Begin(ps, this, "NSIN");
            cmd->In()->SetS(name);
            // There is no set command for Bool, so true is written as 1 and false as 0, and the
            // parameter comes back as an Int.
            cmd->In()->SetI(arg.GetType() == nShaderArg::Int ? arg.GetInt() : int(arg.GetBool()));
        }
        if (cmd)
            ps->PutCmd(cmd);
    }
    return true;
}

bool nShapeNode::SaveCmds(nPersistServer* ps)
{
    if (!nAbstractShaderNode::SaveCmds(ps))
        return false;
    // Comes before the mesh name, so that the loader is already set when the file is read and
    // setmesh runs.
    if (!meshLoader.IsEmpty())
        PutS(ps, this, "NSML", meshLoader.Get());
    if (!meshName.IsEmpty())
        PutS(ps, this, "NSMS", meshName.Get());
    // Group 0 is taken as the default and left out; group 2 would be written as NSGI with 2.
    if (groupIndex != 0) {
        nCmd* cmd = Begin(ps, this, "NSGI");
        cmd->In()->SetI(groupIndex);
        ps->PutCmd(cmd);
    }
    // Compared with WriteOnce, which is treated as the usage of a new node; other values are
    // written as their number.
    if (meshUsage != nMesh2::WriteOnce) {
        nCmd* cmd = Begin(ps, this, "NSMU");
        cmd->In()->SetI(meshUsage);
        ps->PutCmd(cmd);
    }
    return true;
}

bool nParticleShapeNode::SaveCmds(nPersistServer* ps)
{
    // The constructor sets a colour shader, so the base class writes at least that one NSSH
    // command for a particle node.
    if (!nShapeNode::SaveCmds(ps))
        return false;
    // These settings are written even at their default values. Whether the effect is active and
    // which particles are alive is not saved.
    PutF(ps, this, "NPED", GetEmissionDuration());
    PutB(ps, this, "NPLP", IsLooping());
    PutB(ps, this, "NPFN", IsFollowingNode());
    PutF(ps, this, "NPLT", GetParticleLifetime());
    PutF(ps, this, "NPER", GetEmissionRate());
    PutF(ps, this, "NPSS", GetStartSpeed());
    PutF(ps, this, "NPSP", GetSpread());
    PutF(ps, this, "NPSZ", GetParticleSize());
    nCmd* cmd = Begin(ps, this, "NPCL");
    const vector4& c = GetParticleColor();
    // Red, green, blue, alpha, as In4 reads them in n_setparticlecolor.
    for (float f : {c.x, c.y, c.z, c.w})
        cmd->In()->SetF(f);
    ps->PutCmd(cmd);
    return true;
}

bool nsceneserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nSceneServer");
    cl->SetInstanceSize(sizeof(nSceneServer));
    // The first argument names the base class. Here and below it follows the C++ base, in step
    // with the chain of SaveCmds calls.
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // In the prototype the letters before the name are the results and those after it the
    // arguments: b_open_v gives a bool and takes nothing. They must match what the handler reads
    // and writes.
    cl->AddCmd("b_open_v", C("NSOP"), n_open);
    cl->AddCmd("v_close_v", C("NSCL"), n_close);
    cl->AddCmd("v_setbgcolor_ffff", C("NSBG"), n_setbgcolor);
    cl->AddCmd("ffff_getbgcolor_v", C("NGBG"), n_getbgcolor);
    cl->EndCmds();
    return true;
}

bool nscenenode_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nSceneNode");
    cl->SetInstanceSize(sizeof(nSceneNode));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The same code appears in nSceneNode::SaveCmds. The two must be changed together, or saving
    // would ask for a command that isn't registered.
    cl->AddCmd("v_setlocalbox_ffffff", C("NSLB"), n_setlocalbox);
    cl->AddCmd("ffffff_getlocalbox_v", C("NGLB"), n_getlocalbox);
    cl->AddCmd("b_loadresources_v", C("NLRS"), n_loadresources);
    cl->AddCmd("v_unloadresources_v", C("NURS"), n_unloadresources);
    cl->EndCmds();
    return true;
}

bool ntransformnode_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nTransformNode");
    cl->SetInstanceSize(sizeof(nTransformNode));
    ks->AddClass("nscenenode", cl);
    cl->BeginCmds();
    cl->AddCmd("v_setposition_fff", C("NSPS"), n_setposition);
    cl->AddCmd("fff_getposition_v", C("NGPS"), n_getposition);
    // Registered beside NSQT because a node is saved with one or the other, depending on its mode.
    cl->AddCmd("v_seteuler_fff", C("NSEU"), n_seteuler);
    cl->AddCmd("fff_geteuler_v", C("NGEU"), n_geteuler);
    cl->AddCmd("v_setquat_ffff", C("NSQT"), n_setquat);
    cl->AddCmd("ffff_getquat_v", C("NGQT"), n_getquat);
    cl->AddCmd("v_setscale_fff", C("NSSC"), n_setscale);
    cl->AddCmd("fff_getscale_v", C("NGSC"), n_getscale);
    cl->AddCmd("v_setactive_b", C("NSAC"), n_setactive);
    cl->AddCmd("b_getactive_v", C("NGAC"), n_getactive);
    cl->AddCmd("v_setlockviewer_b", C("NSLV"), n_setlockviewer);
    cl->AddCmd("b_getlockviewer_v", C("NGLV"), n_getlockviewer);
    cl->EndCmds();
    return true;
}

bool nabstractshadernode_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nAbstractShaderNode");
    cl->SetInstanceSize(sizeof(nAbstractShaderNode));
    ks->AddClass("ntransformnode", cl);
    cl->BeginCmds();
    // The two strings are the pass and then the shader name, the order in which both n_setshader
    // and the save code use them.
    cl->AddCmd("v_setshader_ss", C("NSSH"), n_setshader);
    cl->AddCmd("s_getshader_s", C("NGSH"), n_getshader);
    cl->AddCmd("v_settexture_ss", C("NSTX"), n_settexture);
    cl->AddCmd("s_gettexture_s", C("NGTX"), n_gettexture);
    // s stands for the parameter's name, followed by its four components. The float and int
    // commands below have the same form with a single value.
    cl->AddCmd("v_setvector_sffff", C("NSVC"), n_setvector);
    cl->AddCmd("ffff_getvector_s", C("NGVC"), n_getvector);
    cl->AddCmd("v_setfloat_sf", C("NSFL"), n_setfloat);
    cl->AddCmd("f_getfloat_s", C("NGFL"), n_getfloat);
    cl->AddCmd("v_setint_si", C("NSIN"), n_setint);
    cl->AddCmd("i_getint_s", C("NGIN"), n_getint);
    cl->EndCmds();
    return true;
}

bool nshapenode_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nShapeNode");
    cl->SetInstanceSize(sizeof(nShapeNode));
    ks->AddClass("nabstractshadernode", cl);
    cl->BeginCmds();
    cl->AddCmd("v_setmesh_s", C("NSMS"), n_setmesh);
    cl->AddCmd("s_getmesh_v", C("NGMS"), n_getmesh);
    cl->AddCmd("v_setgroupindex_i", C("NSGI"), n_setgroupindex);
    cl->AddCmd("i_getgroupindex_v", C("NGGI"), n_getgroupindex);
    // Has to stay a command of its own next to setmesh, since the save code writes the two
    // separately and leaves out the one that is empty.
    cl->AddCmd("v_setmeshresourceloader_s", C("NSML"), n_setmeshresourceloader);
    cl->AddCmd("s_getmeshresourceloader_v", C("NGML"), n_getmeshresourceloader);
    cl->AddCmd("v_setmeshusage_i", C("NSMU"), n_setmeshusage);
    cl->EndCmds();
    return true;
}

bool nlightnode_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nLightNode");
    cl->SetInstanceSize(sizeof(nLightNode));
    ks->AddClass("nabstractshadernode", cl);
    // No commands of its own: colours and range are shader parameters, set with the setvector and
    // setfloat commands of nabstractshadernode.
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

bool nparticleshapenode_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nParticleShapeNode");
    cl->SetInstanceSize(sizeof(nParticleShapeNode));
    ks->AddClass("nshapenode", cl);
    cl->BeginCmds();
    cl->AddCmd("v_setemissionduration_f", C("NPED"), n_setemissionduration);
    // The code is NPGD, so it doesn't follow the NS and NG pairs of the classes above; the other
    // getters here, NPIL and NPIF, have codes of their own too.
    cl->AddCmd("f_getemissionduration_v", C("NPGD"), n_getemissionduration);
    cl->AddCmd("v_setlooping_b", C("NPLP"), n_setlooping);
    cl->AddCmd("b_islooping_v", C("NPIL"), n_islooping);
    cl->AddCmd("v_setfollownode_b", C("NPFN"), n_setfollownode);
    cl->AddCmd("b_isfollowingnode_v", C("NPIF"), n_isfollowingnode);
    cl->AddCmd("v_setparticlelifetime_f", C("NPLT"), n_setparticlelifetime);
    cl->AddCmd("v_setemissionrate_f", C("NPER"), n_setemissionrate);
    cl->AddCmd("v_setstartspeed_f", C("NPSS"), n_setstartspeed);
    cl->AddCmd("v_setspread_f", C("NPSP"), n_setspread);
    cl->AddCmd("v_setparticlesize_f", C("NPSZ"), n_setparticlesize);
    cl->AddCmd("v_setparticlecolor_ffff", C("NPCL"), n_setparticlecolor);
    // This command and the two after it control or query the running effect, and SaveCmds doesn't
    // write them.
    cl->AddCmd("v_seteffectactive_b", C("NPEA"), n_seteffectactive);
    cl->AddCmd("v_reset_v", C("NPRS"), n_reset);
    cl->AddCmd("b_haslivingparticles_v", C("NPHL"), n_haslivingparticles);
    cl->EndCmds();
    return true;
}
