// The level frame, the update and zombie lists, freezing and picking.
#include "ZRV_Level.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_AI_CameramanZorvan.h"
#include "ZRV_VIS_Server.h"
#include "ZRV_VIS_Space.h"
#include "ZRV_AI_Server.h"
#include "ZRV_AI_Space.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_SCR_Server.h"
#include "ZRV_SCR_Space.h"
#include "ZRV_SND_Space.h"
#include "ZRV_PCK_Server.h"
#include "ZRV_PCK_Space.h"
#include "kernel/nkernelserver.h"
#include "scene/nsceneserver.h"
#include "gui/nguiserver.h"
#include "misc/nconserver.h"

// Gives null when no node is at the path, which callers have to test. The cast does not check the
// class.
template <class T> static T* server(const char* path)
{
    return static_cast<T*>(nKernelServer::Instance()->Lookup(path));
}

// Runs one frame: pending releases, simulation, camera, drawing, sound. The level must be open and
// have an active camera, because the camera and the sound space are used without a test. Freezing
// does not stop this call; the RPG space and updateGameObjects look at the active state instead.
void ZRV_Level::trigger(double time, double frameTime, int frameNumber)
{
    // a dying object may queue others (a gate its state objects): they wait for the next frame
    nArray<nRef<ZRV_GO_GameObject>> zombies = m_arr_zombies;
    m_arr_zombies.Reset();
    // An object queued twice is released once, as its destruction makes the second reference
    // invalid.
    for (nRef<ZRV_GO_GameObject>& zombie : zombies)
        if (zombie.isvalid())
            releaseGameObject(zombie.get());

    if (ZRV_SCR_Server* script = ZRV_SCR_Server::getInstance())
        script->trigger(m_ref_script_space.get());
    if (m_ref_rpg_space.isvalid() && m_ref_rpg_space->isActive())
        m_ref_rpg_space->trigger(frameTime);
    ZRV_AI_Server* ai = ZRV_AI_Server::getInstance();
    if (ai && m_ref_ai_space.isvalid())
        ai->trigger(m_ref_ai_space.get(), frameTime);
    ZRV_PHY_Server* phy = ZRV_PHY_Server::getInstance();
    if (phy && m_ref_phy_space.isvalid())
        phy->trigger(m_ref_phy_space.get(), frameTime);

    // Updated after AI and physics, so the view follows what this frame's step has moved.
    ZRV_GO_Camera* camera = m_ref_active_camera.get();
    camera->update(time, frameTime, frameNumber);

    nSceneServer* scene = server<nSceneServer>("/sys/servers/scene");
    // If BeginScene refuses, the object updates inside this block are skipped along with the
    // drawing.
    if (scene && scene->BeginScene(camera->getTransformation())) {
        if (ZRV_VIS_Server* vis = ZRV_VIS_Server::getInstance())
            vis->render(m_ref_visual_space.get(), camera, time, frameTime, frameNumber);
        if (ai && m_ref_ai_space.isvalid())
            ai->updateGameObjects(m_ref_ai_space.get(), time, frameTime, frameNumber);
        updateGameObjects(time, frameTime, frameNumber);
        ZRV_PCK_Server* pick = ZRV_PCK_Server::getInstance();
        if (pick && m_ref_pick_space.isvalid()) {
            pick->trigger();
            m_ref_pick_space->render();
        }
        scene->EndScene();
        scene->RenderScene();
        // The GUI and then the console are drawn after the scene and before it is presented, so
        // they lie on top of it.
        if (nGuiServer* gui = server<nGuiServer>("/sys/servers/gui"))
            gui->Render();
        if (nConServer* console = server<nConServer>("/sys/servers/console"))
            console->Render();
        scene->PresentScene();
    }
    // Outside the scene block, so sound goes on in a frame that was not drawn.
    m_ref_sound_space->trigger(frameTime);
}

void ZRV_Level::addZombie(ZRV_GO_GameObject* obj)
{
    n_assert(obj);
    m_arr_zombies.Append(nRef<ZRV_GO_GameObject>(obj));
}

void ZRV_Level::addUpdatedObject(ZRV_GO_GameObject* ptr_go)
{
    n_assert(ptr_go);
    m_arr_updated.Append(nRef<ZRV_GO_GameObject>(ptr_go));
}

void ZRV_Level::updateGameObjects(double time, double frameTime, int frameNumber)
{
    // objects may join the list while it is walked
    for (int i = 0; i < m_arr_updated.Size(); i++) {
        // A copy and not a reference into the array, because an Append during the update may move
        // its storage.
        nRef<ZRV_GO_GameObject> entry = m_arr_updated[i];
        // eraseFirst takes out a single entry, so an object that was listed twice leaves an
        // invalid one behind.
        if (!entry.isvalid())
            continue;
        // In a frozen level only the lights are still updated.
        if (isActive() || entry->getType() == ZRV_GO_GameObject::LIGHT)
            entry->update(time, frameTime, frameNumber);
    }
}

// Switches the cameraman and the spaces together and passes over those that are missing. Sound is
// paused and resumed where the others are deactivated and activated.
void ZRV_Level::setSpacesActive(bool active)
{
    if (m_ref_active_camera.isvalid()) {
        if (active)
            m_ref_active_camera->activateCameraman();
        else
            m_ref_active_camera->deactivateCameraman();
    }
    if (m_ref_ai_space.isvalid())
        active ? m_ref_ai_space->activate() : m_ref_ai_space->deactivate();
    if (m_ref_phy_space.isvalid())
        active ? m_ref_phy_space->activate() : m_ref_phy_space->deactivate();
    if (m_ref_visual_space.isvalid())
        active ? m_ref_visual_space->activate() : m_ref_visual_space->deactivate();
    if (m_ref_sound_space.isvalid())
        active ? m_ref_sound_space->resume() : m_ref_sound_space->pause();
    if (m_ref_rpg_space.isvalid())
        active ? m_ref_rpg_space->activate() : m_ref_rpg_space->deactivate();
    if (m_ref_script_space.isvalid())
        active ? m_ref_script_space->activate() : m_ref_script_space->deactivate();
    if (m_ref_pick_space.isvalid())
        active ? m_ref_pick_space->activate() : m_ref_pick_space->deactivate();
    // updateGameObjects and activateCamera go by this flag, so it has to change along with the
    // spaces.
    setFlag(ACTIVE, active);
}

// Without effect on a level that is not open, and unfreeze keeps the same rule, so neither changes
// ACTIVE there.
void ZRV_Level::freeze()
{
    if (isOpen())
        setSpacesActive(false);
}

void ZRV_Level::unfreeze()
{
    if (isOpen())
        setSpacesActive(true);
}

// Behind the hero the mouse turns the camera and its pointer is hidden.
vector2 ZRV_Level::getPickPoint(const vector2& mouse) const
{
    ZRV_GO_Camera* camera = m_ref_active_camera.get_unsafe();
    ZRV_AI_Cameraman* cameraman = camera ? camera->getCameraman() : nullptr;
    // getAimPoint belongs to this class of cameraman, so the test must come before the cast. With
    // no camera or no cameraman the mouse position is handed back unchanged.
    if (cameraman && cameraman->IsA("zrvaicameramanzorvan"))
        return static_cast<ZRV_AI_CameramanZorvan*>(cameraman)->getAimPoint();
    return mouse;
}

// Uses the position as given and does not ask getPickPoint. Null can mean no pick server, no pick
// space or nothing hit.
ZRV_GO_GameObject* ZRV_Level::pickAtMouse(const vector2& position)
{
    ZRV_PCK_Server* pick = ZRV_PCK_Server::getInstance();
    if (!pick || !m_ref_pick_space.isvalid())
        return nullptr;
    ZRV_GO_GameObject* picked = pick->getMouseRayCollision(m_ref_pick_space.get(), position);
    if (picked)
        n_printf("ZRV_Level: Picked game object: %s.\n", picked->GetName());
    return picked;
}
