/*
 * Builds a level out of creators and takes it down again. The open call finds or makes the spaces,
 * then runs each creator through addGameObjects, which creates its objects, enters them in the
 * spaces their prototype asks for and fills the camera, hero and update entries. The creators are
 * released once that is done, so from then on the scene node holds the level's content. Releasing
 * an object takes it out of the spaces and lists and may hand the view to another camera; close
 * does this for the whole scene before the spaces go.
 */
#include "ZRV_Level.h"
#include "ZRV_Game.h"
#include "ZRV_GUI_Interface.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_VIS_Space.h"
#include "ZRV_AI_Space.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_SCR_Space.h"
#include "ZRV_SND_Space.h"
#include "ZRV_PCK_Space.h"
#include "ZRV_Resources.h"
#include "kernel/nkernelserver.h"
#include <cmath>
#include "gfx/ngfxserver2.h"

ZRV_Level::ZRV_Level() = default;

ZRV_Level::~ZRV_Level()
{
    // Returns at once for a level that is already closed, so an earlier explicit close does no
    // harm.
    close();
}

ZRV_GO_Camera* ZRV_Level::getActiveCamera() const
{
    return m_ref_active_camera.get_unsafe();
}

ZRV_GO_GameObject* ZRV_Level::getHero() const
{
    return m_ref_hero.get_unsafe();
}

ZRV_PHY_Space* ZRV_Level::getPhysicalSpace() const
{
    return m_ref_phy_space.get();
}

ZRV_VIS_Space* ZRV_Level::getVisualSpace() const
{
    return m_ref_visual_space.get();
}

ZRV_AI_Space* ZRV_Level::getAISpace() const
{
    return m_ref_ai_space.get();
}

ZRV_RPG_Space* ZRV_Level::getRPGSpace() const
{
    return m_ref_rpg_space.get();
}

ZRV_SCR_Space* ZRV_Level::getScriptSpace() const
{
    return m_ref_script_space.get();
}

ZRV_SND_Space* ZRV_Level::getSoundSpace() const
{
    return m_ref_sound_space.get();
}

ZRV_PCK_Space* ZRV_Level::getPickSpace() const
{
    // get_unsafe lets a missing pick space come back as null; it is the one space openSpaces does
    // not create.
    return m_ref_pick_space.get_unsafe();
}

// Finds or creates one space of a family under the level.
template <class T> static T* findOrCreateSpace(ZRV_Level* level, const char* family, const char* className)
{
    // A child that is already there is used again. It must be of class T, as the cast checks
    // nothing.
    if (nRoot* found = level->Find(family))
        return static_cast<T*>(found);
    // For a level named cave and the family ai this gives /levels/cave/ai, which is a child of the
    // level only while the level itself sits under /levels.
    nString path = nString::Printf("/levels/%s/%s", level->GetName(), family);
    return static_cast<T*>(nKernelServer::Instance()->NewNoFail(className, path.Get()));
}

bool ZRV_Level::openSpaces()
{
    ZRV_SCR_Space* script = findOrCreateSpace<ZRV_SCR_Space>(this, "script", "zrvscrspace");
    // The script space outlives close, so a second open finds it here and calls its open once
    // more.
    m_ref_script_space = script;
    if (!script->open())
        return false;
    ZRV_VIS_Space* visual = findOrCreateSpace<ZRV_VIS_Space>(this, "visual", "zrvvisspace");
    m_ref_visual_space = visual;
    if (!visual->open())
        return false;
    ZRV_PHY_Space* phy = findOrCreateSpace<ZRV_PHY_Space>(this, "physics", "zrvphyspace");
    m_ref_phy_space = phy;
    if (!phy->open())
        return false;
    ZRV_AI_Space* ai = findOrCreateSpace<ZRV_AI_Space>(this, "ai", "zrvaispace");
    m_ref_ai_space = ai;
    if (!ai->open())
        return false;
    ZRV_RPG_Space* rpg = findOrCreateSpace<ZRV_RPG_Space>(this, "rpg", "zrvrpgspace");
    m_ref_rpg_space = rpg;
    if (!rpg->open())
        return false;
    ZRV_SND_Space* sound = findOrCreateSpace<ZRV_SND_Space>(this, "sound", "zrvsndspace");
    m_ref_sound_space = sound;
    if (!sound->open())
        return false;
    // a pick space only when the level file holds one
    nRoot* pick = Find("pick");
    if (!pick)
        return true;
    // This node is found by name alone, so its class is tested before the cast.
    if (!pick->IsA("zrvpckspace")) {
        n_printf("ZRV_Level: '%s' is not a pick space\n", pick->GetFullName().Get());
        return false;
    }
    m_ref_pick_space = static_cast<ZRV_PCK_Space*>(pick);
    return m_ref_pick_space->open();
}

bool ZRV_Level::open()
{
    // opening again would build its spaces and objects a second time over the live ones
    if (isOpen()) {
        n_printf("ZRV_Level: Level %s is already open!\n", GetName());
        return false;
    }
    n_printf("ZRV_Level: Opening level: %s!\n", GetName());
    nKernelServer* ks = nKernelServer::Instance();
    // With the level as the working node, the relative name "creators" below lands under it.
    nCwdGuard guard(this);
    if (!openSpaces())
        return false;
    nRoot* creators = Find("creators");
    if (!creators)
        creators = ks->New("nroot", "creators");
    // the scene node stays, empty, after a close
    const nString scenePath = nString::Printf("/run/%s/scene", GetName());
    nRoot* scene = ks->Lookup(scenePath.Get());
    m_ref_scene_node = scene ? scene : ks->NewNoFail("nroot", scenePath.Get());

    ZRV_GUI_Interface* gui = ZRV_Game::getInstance() ? ZRV_Game::getInstance()->getGUI() : nullptr;
    // The step count comes from a first pass that initialises the creators. Each is initialised
    // again in addGameObjects, so init must bear being repeated.
    if (gui)
        gui->beginProgress(initCreators());
    for (nRoot* child = creators->GetHead(); child; child = child->GetSucc()) {
        if (!child->IsA("zrvprmcreator"))
            continue;
        n_printf("ZRV_Level: Adding game objects of creator: %s.\n", child->GetName());
        // The result is not looked at: a creator that fails has been reported by then, and the
        // remaining ones are still built.
        addGameObjects(static_cast<ZRV_PRM_Creator*>(child), nullptr);
    }
    if (gui)
        gui->endProgress();
    // Their content is in the scene now. Saving makes a fresh node of this name in createCreators.
    creators->Release();
    // This has to follow the loop, which fills the camera list. With no camera in the list the
    // call ends in n_error.
    activateCamera(m_str_active_camera);
    // Set last, so freeze, unfreeze and close do nothing to a level that is still being built.
    m_i_flags |= OPEN;
    return true;
}

// Adds up the load steps for the progress display: creators of 3 and 5 steps give 8. One that
// fails to initialise makes the whole count 0, while open goes on and lets addGameObjects report
// it.
int ZRV_Level::initCreators()
{
    nCwdGuard guard(this);
    nRoot* creators = Find("creators");
    if (!creators)
        creators = nKernelServer::Instance()->New("nroot", "creators");
    int steps = 0;
    for (nRoot* child = creators->GetHead(); child; child = child->GetSucc()) {
        if (!child->IsA("zrvprmcreator"))
            continue;
        ZRV_PRM_Creator* creator = static_cast<ZRV_PRM_Creator*>(child);
        if (!creator->init())
            return 0;
        steps += creator->getLoadStepsNumber();
    }
    return steps;
}

// Enters the object in one space for each component its prototype has, so one with only C_VISUAL
// and C_SOUND goes into two spaces. The references are used without a test, so openSpaces must
// have run first. The source is null for objects of a multi-object prototype.
void ZRV_Level::addToSpaces(ZRV_GO_GameObject* obj, ZRV_PRM_Creator* source)
{
    ZRV_PRM_Prototype* proto = obj->getPrototype();
    if (proto->getComponent(ZRV_PRM_Composite::C_VISUAL))
        m_ref_visual_space->addGameObject(obj, source);
    if (proto->getComponent(ZRV_PRM_Composite::C_COLLISION))
        m_ref_phy_space->addGameObject(obj, source);
    if (proto->getComponent(ZRV_PRM_Composite::C_INTELLIGENCE))
        m_ref_ai_space->addGameObject(obj, source);
    if (proto->getComponent(ZRV_PRM_Composite::C_ROLE))
        m_ref_rpg_space->addGameObject(obj, source);
    if (proto->getComponent(ZRV_PRM_Composite::C_SOUND))
        m_ref_sound_space->addGameObject(obj, source);
    if (proto->getComponent(ZRV_PRM_Composite::C_SCRIPT))
        m_ref_script_space->addGameObject(obj, source);
}

// Only floats and vectors are examined; any other type passes. A vector fails on a single bad
// component, so (1, NaN, 3) is refused for its y.
static bool isFinite(const ZRV_DT_Parameter& value)
{
    switch (value.getType()) {
    case ZRV_DT_Parameter::T_FLOAT: return std::isfinite(value.getFloat());
    case ZRV_DT_Parameter::T_VECTOR3: {
        const vector3& v = value.getVector3();
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    case ZRV_DT_Parameter::T_VECTOR4: {
        const vector4& v = value.getVector4();
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
    }
    default: return true;
    }
}

// An undefined (NaN or infinite) place would stop the physics far from the
// file that holds it: such an object is left out, and the level and the
// object are named.
bool ZRV_Level::hasDefinedTransform(const ZRV_PRM_Creator* creator) const
{
    static const int keys[] = {ZRV_PRM_Parameters::P_POSITION, ZRV_PRM_Parameters::P_ROTATION,
                               ZRV_PRM_Parameters::P_ROTATIONQUATERNION, ZRV_PRM_Parameters::P_SCALE};
    for (int key : keys) {
        // A parameter the creator does not set passes, and the first bad one ends the search.
        if (creator->isParam(key) && !isFinite(creator->getParam(key))) {
            n_message("Level '%s': object '%s' has an undefined %s and is left out.\n", GetName(),
                      creator->GetName(), ZRV_PRM_Parameters::getParamName(key));
            return false;
        }
    }
    return true;
}

// Runs one creator through init, load and creation, then registers each object it made. Every
// false return comes before the first registration, so a failure leaves the caller's list as it
// was.
bool ZRV_Level::addGameObjects(ZRV_PRM_Creator* creator, nArray<nRef<ZRV_GO_GameObject>>* list)
{
    creator->setLevel(this);
    if (!creator->init()) {
        n_message("Couldn't init creator or prototype \"%s\".\n", creator->GetName());
        return false;
    }
    // Checked before load, so no loading is spent on an object that will be left out.
    if (!hasDefinedTransform(creator))
        return false;
    if (!creator->load()) {
        n_message("Couldn't load creator or prototype \"%s\".\n", creator->GetName());
        return false;
    }
    if (!creator->createGameObjects()) {
        n_message("Couldn't create game object(s) of creator \"%s\".\n", creator->GetName());
        return false;
    }
    // The objects of a multi-object prototype share one creator, so the spaces get none as their
    // source.
    ZRV_PRM_Creator* source = creator->getPrototype()->isMultiObject() ? nullptr : creator;
    // createGameObjects must leave a first object current, as the body runs before nextGameObject
    // is asked. Three objects mean three passes.
    do {
        ZRV_GO_GameObject* obj = creator->getGameObject();
        obj->init(creator);
        addToSpaces(obj, source);
        // releaseGameObject asks isLevelUpdated and getType again to know which lists to clear, so
        // the answers must not change while the object lives.
        if (obj->isLevelUpdated())
            m_arr_updated.Append(nRef<ZRV_GO_GameObject>(obj));
        // Cameras add up in creation order, and the first is the fallback in activateCamera. A
        // later hero replaces an earlier one.
        if (obj->getType() == ZRV_GO_GameObject::CAMERA)
            m_arr_cameras.Append(nRef<ZRV_GO_GameObject>(obj));
        else if (obj->getType() == ZRV_GO_GameObject::HERO)
            m_ref_hero = obj;
        if (list)
            list->Append(nRef<ZRV_GO_GameObject>(obj));
    } while (creator->nextGameObject());
    return true;
}

// Takes out one entry at most; an object that is not listed changes nothing.
void ZRV_Level::eraseFirst(nArray<nRef<ZRV_GO_GameObject>>& list, ZRV_GO_GameObject* obj)
{
    for (int i = 0; i < list.Size(); i++) {
        if (list[i] == obj) {
            list.Erase(i);
            return;
        }
    }
}

// Every valid space is asked, whatever components the prototype has, so removeGameObject must cope
// with an object the space never got.
void ZRV_Level::removeFromSpaces(ZRV_GO_GameObject* obj)
{
    if (m_ref_visual_space.isvalid())
        m_ref_visual_space->removeGameObject(obj);
    if (m_ref_phy_space.isvalid())
        m_ref_phy_space->removeGameObject(obj);
    if (m_ref_ai_space.isvalid())
        m_ref_ai_space->removeGameObject(obj);
    if (m_ref_rpg_space.isvalid())
        m_ref_rpg_space->removeGameObject(obj);
    if (m_ref_sound_space.isvalid())
        m_ref_sound_space->removeGameObject(obj);
    if (m_ref_script_space.isvalid())
        m_ref_script_space->removeGameObject(obj);
    if (m_ref_pick_space.isvalid())
        m_ref_pick_space->removeGameObject(obj);
}

// Must not be given the last camera while it is the active one, for activateCamera would then end
// in n_error. close avoids this by dropping the active camera first.
void ZRV_Level::releaseGameObject(ZRV_GO_GameObject* ptr_game_object)
{
    n_assert(ptr_game_object);
    removeFromSpaces(ptr_game_object);
    // Worked out before Release, after which the reference can no longer answer.
    bool wasActiveCamera = m_ref_active_camera.isvalid() &&
                           static_cast<ZRV_GO_GameObject*>(m_ref_active_camera.get()) == ptr_game_object;
    if (ptr_game_object->getType() == ZRV_GO_GameObject::CAMERA)
        eraseFirst(m_arr_cameras, ptr_game_object);
    if (ptr_game_object->isLevelUpdated())
        eraseFirst(m_arr_updated, ptr_game_object);
    ptr_game_object->Release();
    // another camera takes over, so the next frame still has one
    if (wasActiveCamera)
        activateCamera(m_str_active_camera);
}

void ZRV_Level::removeGameObject(const ZRV_DT_String& name)
{
    if (ZRV_GO_GameObject* obj = findGameObject(name))
        releaseGameObject(obj);
}

// Gives null before the first open, for an unknown name and for a child that is not a game object.
ZRV_GO_GameObject* ZRV_Level::findGameObject(const ZRV_DT_String& name) const
{
    if (!m_ref_scene_node.isvalid())
        return nullptr;
    nRoot* child = m_ref_scene_node->Find(name.Get());
    return (child && child->IsA("zrvgogameobject")) ? static_cast<ZRV_GO_GameObject*>(child) : nullptr;
}

// Makes the named camera active, or the first in the list when the name fits none, and stores the
// name actually used. It never returns false: a level without cameras stops in n_error.
bool ZRV_Level::activateCamera(const ZRV_DT_String& name)
{
    ZRV_GO_Camera* camera = nullptr;
    for (nRef<ZRV_GO_GameObject>& entry : m_arr_cameras) {
        if (entry.isvalid() && name == entry->GetName()) {
            camera = static_cast<ZRV_GO_Camera*>(entry.get());
            break;
        }
    }
    if (!camera) {
        if (m_arr_cameras.Empty())
            n_error("No camera for level found! At least one camera for each level must exists!");
        camera = static_cast<ZRV_GO_Camera*>(m_arr_cameras[0].get());
    }
    // in a running level the cameramen change over at once, not at the next unfreeze
    ZRV_GO_Camera* previous = m_ref_active_camera.get_unsafe();
    // In a frozen level the cameraman is left alone here, and setSpacesActive starts it on
    // unfreeze. Choosing the camera that is already active does not restart its cameraman.
    if (isActive() && previous != camera) {
        if (previous)
            previous->deactivateCameraman();
        camera->activateCameraman();
    }
    m_ref_active_camera = camera;
    m_str_active_camera = camera->GetName();
    if (nGfxServer2* gfx = static_cast<nGfxServer2*>(nKernelServer::Instance()->Lookup("/sys/servers/gfx")))
        gfx->SetCamera(camera->getCamera());
    return true;
}

// The script space stays: it belongs to the level, not to its open.
void ZRV_Level::releaseSpaces()
{
    if (m_ref_sound_space.isvalid())
        m_ref_sound_space->Release();
    if (m_ref_rpg_space.isvalid())
        m_ref_rpg_space->Release();
    if (m_ref_ai_space.isvalid())
        m_ref_ai_space->Release();
    if (m_ref_pick_space.isvalid())
        m_ref_pick_space->Release();
    if (m_ref_phy_space.isvalid())
        m_ref_phy_space->Release();
    if (m_ref_visual_space.isvalid())
        m_ref_visual_space->Release();
}

// Releases the scene's objects while the spaces they have to leave still exist, and only then the
// spaces.
void ZRV_Level::close()
{
    if (!isOpen())
        return;
    n_printf("ZRV_Level: Closing level: %s!\n", GetName());
    // Otherwise each release of the active camera would choose another one, and the last camera
    // would end in n_error.
    m_ref_active_camera.invalidate();
    while (m_ref_scene_node.isvalid() && m_ref_scene_node->GetHead()) {
        // The head is fetched anew each time, because a released child drops out of the node and
        // cannot lead to its successor.
        nRoot* child = m_ref_scene_node->GetHead();
        if (child->IsA("zrvgogameobject"))
            releaseGameObject(static_cast<ZRV_GO_GameObject*>(child));
        else
            child->Release();
    }
    releaseSpaces();
    m_arr_cameras.Reset();
    m_arr_updated.Reset();
    m_i_flags &= ~OPEN;
}

nRoot* ZRV_Level::loadTolerant(const char* file, const char* name)
{
    return ZRV_Resources::loadTolerant(file, name);
}
