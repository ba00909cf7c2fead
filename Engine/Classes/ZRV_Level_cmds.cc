// Registration, script commands, level file and safe names of ZRV_Level.
#include "ZRV_Level.h"
#include "ZRV_Game.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_PRM_Creator.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "script/npersistserver.h"

// The handlers below are registered for the level class alone, so slf is the level the command was
// called on.
static ZRV_Level* level(void* slf) { return static_cast<ZRV_Level*>(slf); }
static ZRV_DT_String str(nCmd* cmd) { return ZRV_DT_String(cmd->In()->GetS()); }
// Gives null for a missing argument and for an object of another class, so the caller has to test
// it.
static ZRV_GO_GameObject* gameObject(nCmd* cmd)
{
    nRoot* obj = static_cast<nRoot*>(cmd->In()->GetO());
    return (obj && obj->IsA("zrvgogameobject")) ? static_cast<ZRV_GO_GameObject*>(obj) : nullptr;
}

static void n_setlevelname(void* slf, nCmd* cmd) { level(slf)->setLevelName(str(cmd)); }
static void n_getlevelname(void* slf, nCmd* cmd) { cmd->Out()->SetS(level(slf)->getLevelName().Get()); }
static void n_setoriginal(void* slf, nCmd* cmd) { level(slf)->setOriginal(str(cmd)); }
static void n_getoriginal(void* slf, nCmd* cmd) { cmd->Out()->SetS(level(slf)->getOriginal().Get()); }
// Switches at once and needs at least one camera in the level, whereas v_setactivecamera_s merely
// stores a name.
static void n_activatecamera(void* slf, nCmd* cmd) { cmd->Out()->SetB(level(slf)->activateCamera(str(cmd))); }
static void n_findgameobject(void* slf, nCmd* cmd) { cmd->Out()->SetO(level(slf)->findGameObject(str(cmd))); }
static void n_getactivecamera(void* slf, nCmd* cmd) { cmd->Out()->SetO(level(slf)->getActiveCamera()); }
static void n_getcamerascount(void* slf, nCmd* cmd) { cmd->Out()->SetI(level(slf)->getCamerasCount()); }
static void n_getscenenode(void* slf, nCmd* cmd) { cmd->Out()->SetO(level(slf)->getSceneNode()); }
// Answers false for a level that is already open, which is then left as it is.
static void n_open(void* slf, nCmd* cmd) { cmd->Out()->SetB(level(slf)->open()); }
static void n_close(void* slf, nCmd*) { level(slf)->close(); }
// Releases the object at once, while v_addzombie_o waits for the next trigger. An unknown name
// does nothing.
static void n_removegameobject(void* slf, nCmd* cmd) { level(slf)->removeGameObject(str(cmd)); }
static void n_saveasknownobject(void* slf, nCmd*) { level(slf)->saveAsKnownObject(); }
static void n_setactivecamera(void* slf, nCmd* cmd) { level(slf)->setActiveCamera(str(cmd)); }
static void n_setsafenameindex(void* slf, nCmd* cmd) { level(slf)->setSafeNameIndex(cmd->In()->GetI()); }
static void n_freeze(void* slf, nCmd*) { level(slf)->freeze(); }
static void n_unfreeze(void* slf, nCmd*) { level(slf)->unfreeze(); }
static void n_setsaved(void* slf, nCmd* cmd) { level(slf)->setSaved(cmd->In()->GetB()); }
static void n_issaved(void* slf, nCmd* cmd) { cmd->Out()->SetB(level(slf)->isSaved()); }
static void n_setpermanent(void* slf, nCmd* cmd) { level(slf)->setPermanent(cmd->In()->GetB()); }
static void n_ispermanent(void* slf, nCmd* cmd) { cmd->Out()->SetB(level(slf)->isPermanent()); }
static void n_gethero(void* slf, nCmd* cmd) { cmd->Out()->SetO(level(slf)->getHero()); }
// Each call uses up at least one number, even if the script never uses the name.
static void n_getsafename(void* slf, nCmd* cmd) { cmd->Out()->SetS(level(slf)->getSafeName(str(cmd)).Get()); }
static void n_setguiconfig(void* slf, nCmd* cmd) { level(slf)->setGUIConfig(str(cmd)); }

// The spaces are the level's children named by family.
static void outChild(void* slf, nCmd* cmd, const char* family) { cmd->Out()->SetO(level(slf)->Find(family)); }
// Looking up the child by name needs no reference from openSpaces, so a space already under the
// level is found before open too. A missing one gives nil.
static void n_getvisualspace(void* slf, nCmd* cmd) { outChild(slf, cmd, "visual"); }
static void n_getphysicalspace(void* slf, nCmd* cmd) { outChild(slf, cmd, "physics"); }
static void n_getaispace(void* slf, nCmd* cmd) { outChild(slf, cmd, "ai"); }
static void n_getrpgspace(void* slf, nCmd* cmd) { outChild(slf, cmd, "rpg"); }
static void n_getsoundspace(void* slf, nCmd* cmd) { outChild(slf, cmd, "sound"); }
static void n_getpickspace(void* slf, nCmd* cmd) { outChild(slf, cmd, "pick"); }
static void n_getscriptspace(void* slf, nCmd* cmd) { outChild(slf, cmd, "script"); }

// Answers the first object the creator made, or nil when it made none.
static void n_addgameobjects(void* slf, nCmd* cmd)
{
    nRoot* obj = static_cast<nRoot*>(cmd->In()->GetO());
    // Gathers every object, though the script gets just the first: a creator of three objects
    // answers with the first of them. An argument of the wrong class or a failed creator leaves
    // the list empty.
    nArray<nRef<ZRV_GO_GameObject>> made;
    if (obj && obj->IsA("zrvprmcreator"))
        level(slf)->addGameObjects(static_cast<ZRV_PRM_Creator*>(obj), &made);
    cmd->Out()->SetO(made.Empty() || !made[0].isvalid() ? nullptr : made[0].get());
}

static void n_addzombie(void* slf, nCmd* cmd)
{
    // Anything but a game object is ignored, so the assertion in addZombie does not see a null
    // from here.
    if (ZRV_GO_GameObject* obj = gameObject(cmd))
        level(slf)->addZombie(obj);
}

// Scripts give time and frame time; the frame number is the game's counter.
static void n_trigger(void* slf, nCmd* cmd)
{
    // The two reads take the arguments in order, so time has to come before frame time. Both
    // arrive as floats and are widened to double for trigger.
    float time = cmd->In()->GetF();
    float frameTime = cmd->In()->GetF();
    ZRV_Game* game = ZRV_Game::getInstance();
    // Without a game the frame number is 0 on every call.
    level(slf)->trigger(time, frameTime, game ? game->getFrameId() : 0);
}

// Registers the class with nroot as its parent, so a level also has the commands of nroot. The
// commands must be added between BeginCmds and EndCmds.
bool zrvlevel_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_Level");
    cl->SetInstanceSize(sizeof(ZRV_Level));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The name spells out the signature as result letter, command and argument letters:
    // b_activatecamera_s takes a string and answers a bool. It must agree with what the handler
    // reads and sets. The four-character code has to be unique within the class.
    cl->AddCmd("v_setlevelname_s", MAKE_FOURCC('S', 'T', 'L', 'N'), n_setlevelname);
    cl->AddCmd("s_getlevelname_v", MAKE_FOURCC('G', 'T', 'L', 'N'), n_getlevelname);
    cl->AddCmd("v_setoriginal_s", MAKE_FOURCC('S', 'O', 'R', 'I'), n_setoriginal);
    cl->AddCmd("s_getoriginal_v", MAKE_FOURCC('G', 'O', 'R', 'I'), n_getoriginal);
    cl->AddCmd("b_activatecamera_s", MAKE_FOURCC('A', 'C', 'A', 'M'), n_activatecamera);
    cl->AddCmd("o_addgameobjects_o", MAKE_FOURCC('A', 'D', 'G', 'O'), n_addgameobjects);
    cl->AddCmd("o_findgameobject_s", MAKE_FOURCC('F', 'N', 'G', 'O'), n_findgameobject);
    cl->AddCmd("o_getactivecamera_v", MAKE_FOURCC('G', 'A', 'C', 'A'), n_getactivecamera);
    cl->AddCmd("i_getcamerascount_v", MAKE_FOURCC('G', 'C', 'A', 'C'), n_getcamerascount);
    cl->AddCmd("o_getscenenode_v", MAKE_FOURCC('G', 'S', 'N', 'O'), n_getscenenode);
    cl->AddCmd("b_open_v", MAKE_FOURCC('O', 'P', 'E', 'N'), n_open);
    cl->AddCmd("v_close_v", MAKE_FOURCC('C', 'L', 'O', 'S'), n_close);
    cl->AddCmd("v_removegameobject_s", MAKE_FOURCC('R', 'E', 'G', 'O'), n_removegameobject);
    cl->AddCmd("v_addzombie_o", MAKE_FOURCC('A', 'D', 'Z', 'O'), n_addzombie);
    cl->AddCmd("v_trigger_ff", MAKE_FOURCC('T', 'R', 'I', 'G'), n_trigger);
    cl->AddCmd("v_saveasknownobject_v", MAKE_FOURCC('S', 'A', 'K', 'O'), n_saveasknownobject);
    // SaveCmds asks for this command by its code, as it does for STLN, SORI, SSNI and SGUI, so a
    // code changed here must be changed there too.
    cl->AddCmd("v_setactivecamera_s", MAKE_FOURCC('S', 'A', 'C', 'A'), n_setactivecamera);
    cl->AddCmd("v_setsafenameindex_i", MAKE_FOURCC('S', 'S', 'N', 'I'), n_setsafenameindex);
    cl->AddCmd("o_getvisualspace_v", MAKE_FOURCC('G', 'V', 'S', 'P'), n_getvisualspace);
    cl->AddCmd("o_getphysicalspace_v", MAKE_FOURCC('G', 'P', 'S', 'P'), n_getphysicalspace);
    cl->AddCmd("o_getaispace_v", MAKE_FOURCC('G', 'A', 'S', 'P'), n_getaispace);
    cl->AddCmd("o_getrpgspace_v", MAKE_FOURCC('G', 'R', 'S', 'P'), n_getrpgspace);
    cl->AddCmd("o_getsoundspace_v", MAKE_FOURCC('G', 'S', 'S', 'P'), n_getsoundspace);
    // GPSP and GSSP already stand for the physical and the sound space, so the pick and script
    // spaces need codes of another pattern.
    cl->AddCmd("o_getpickspace_v", MAKE_FOURCC('G', 'P', 'C', 'S'), n_getpickspace);
    cl->AddCmd("o_getscriptspace_v", MAKE_FOURCC('G', 'S', 'C', 'S'), n_getscriptspace);
    cl->AddCmd("v_freeze_v", MAKE_FOURCC('F', 'R', 'E', 'E'), n_freeze);
    cl->AddCmd("v_unfreeze_v", MAKE_FOURCC('U', 'N', 'F', 'R'), n_unfreeze);
    cl->AddCmd("v_setsaved_b", MAKE_FOURCC('S', 'S', 'V', 'D'), n_setsaved);
    cl->AddCmd("b_issaved_v", MAKE_FOURCC('I', 'S', 'V', 'D'), n_issaved);
    cl->AddCmd("v_setpermanent_b", MAKE_FOURCC('S', 'P', 'E', 'R'), n_setpermanent);
    cl->AddCmd("b_ispermanent_v", MAKE_FOURCC('I', 'P', 'E', 'R'), n_ispermanent);
    cl->AddCmd("o_gethero_v", MAKE_FOURCC('G', 'H', 'R', 'O'), n_gethero);
    cl->AddCmd("s_getsafename_s", MAKE_FOURCC('G', 'S', 'N', '_'), n_getsafename);
    cl->AddCmd("v_setguiconfig_s", MAKE_FOURCC('S', 'G', 'U', 'I'), n_setguiconfig);
    cl->EndCmds();
    return true;
}

// Writes one string as the command that sets it. An empty value is left out, and a loaded level
// then keeps the value it was constructed with.
static void putString(nPersistServer* ps, nRoot* obj, nFourCC code, const ZRV_DT_String& value)
{
    if (value.IsEmpty())
        return;
    nCmd* cmd = ps->GetCmd(obj, code);
    cmd->In()->SetS(value.Get());
    ps->PutCmd(cmd);
}

// Writes the level's own values as commands that set them again on loading. The base class goes
// first, and its failure ends the work here. The flag word is not written.
bool ZRV_Level::SaveCmds(nPersistServer* ps)
{
    if (!nRoot::SaveCmds(ps))
        return false;
    putString(ps, this, MAKE_FOURCC('S', 'T', 'L', 'N'), m_str_level_name);
    putString(ps, this, MAKE_FOURCC('S', 'O', 'R', 'I'), m_str_original);
    // Stored as SACA and not as ACAM: while the file loads the camera list is still empty, so
    // activateCamera would end in n_error, whereas setActiveCamera keeps the name for open.
    putString(ps, this, MAKE_FOURCC('S', 'A', 'C', 'A'), m_str_active_camera);
    // The counter starts at 0, so that value needs no command. A stored 12 makes the next name
    // tried end in (auto12).
    if (m_i_safe_name != 0) {
        nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'S', 'N', 'I'));
        cmd->In()->SetI(m_i_safe_name);
        ps->PutCmd(cmd);
    }
    putString(ps, this, MAKE_FOURCC('S', 'G', 'U', 'I'), m_str_gui_config);
    return true;
}

// Turns the live objects back into creators under a temporary "creators";
// false when an object could not store its state.
bool ZRV_Level::createCreators()
{
    // The order matters: the first guard puts the new node under the level, and the second makes
    // that node the working one, where the search below looks for creators already made.
    nCwdGuard levelGuard(this);
    nCwdGuard creatorsGuard(nKernelServer::Instance()->New("nroot", "creators"));
    for (nRoot* child = m_ref_scene_node->GetHead(); child; child = child->GetSucc()) {
        if (!child->IsA("zrvgogameobject"))
            continue;
        ZRV_GO_GameObject* obj = static_cast<ZRV_GO_GameObject*>(child);
        if (obj->isAuxiliary())
            continue;
        // Names that differ only from the bracket on count as one: rock[0] and rock[1] both become
        // rock. The first makes the creator, and the second finds it and is skipped. This relies
        // on createCreator naming the creator without the bracket.
        nString name(obj->GetName());
        int bracket = name.FindChar('[');
        if (bracket >= 0)
            name = name.SubString(0, bracket);
        if (nKernelServer::Instance()->GetCwd()->Find(name.Get()))
            continue;
        // a blast that has gone off is over: it is left out, not a reason to fail the save
        if (!obj->createCreator() && obj->getType() != ZRV_GO_GameObject::EXPLOSION) {
            n_printf("ZRV_Level: Can't store game object '%s'!\n", obj->GetName());
            // The first failure ends the walk; SaveAs then writes no file and clears away the
            // creators made so far.
            return false;
        }
    }
    return true;
}

bool ZRV_Level::SaveAs(const char* path)
{
    bool ok;
    // A level that has been opened gave up its creators and has to rebuild them from the scene for
    // the time of the save.
    if (m_ref_scene_node.isvalid()) {
        // The file is written only when every object could be stored, so a failure in
        // createCreators leaves whatever is at the path alone.
        ok = createCreators() && nRoot::SaveAs(path);
        // Released after a failure too, or the temporary creators would stay under the level
        // beside the live objects.
        if (nRoot* creators = Find("creators"))
            creators->Release();
    } else {
        // A level never opened still has the creators it was loaded with and is written as it
        // stands.
        ok = nRoot::SaveAs(path);
    }
    setSaved(true);
    if (!ok)
        n_printf("ZRV_Level: Can't save level to '%s'!\n", path);
    return ok;
}

// The path is built from the node name, not from the level name. The result of SaveAs is dropped,
// as it prints its own failure.
void ZRV_Level::saveAsKnownObject()
{
    ZRV_DT_String path;
    ZRV_Game::makeFPathFromName("levels:", ZRV_DT_String(GetName()), path);
    SaveAs(path.Get());
}

// Skips names taken by the level's objects, which carried objects can bring along.
ZRV_DT_String ZRV_Level::getSafeName(const ZRV_DT_String& base)
{
    // With the base box and a counter of 3 the first try is box(auto3). If an object has that
    // name, box(auto4) follows and the counter ends at 5. Before the first open no name counts as
    // taken, so the first try is used.
    ZRV_DT_String name;
    do {
        name.Format("%s(auto%i)", base.Get(), m_i_safe_name++);
    } while (findGameObject(name));
    return name;
}
