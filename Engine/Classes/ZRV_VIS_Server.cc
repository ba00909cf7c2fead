/*
 * Renders a space in two walks over its sector: the first gathers the occluders around the camera
 * position, the second collects the elements in view that those do not hide. The element pointers
 * become agent references before an agent runs, because its render may release others; afterwards
 * the element list is rebuilt if one of them has died. open must have succeeded before render is
 * called.
 */
#include "ZRV_VIS_Server.h"
#include "ZRV_VIS_Agent.h"
#include "ZRV_VIS_Space.h"
#include "ZRV_VIS_Visitor.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "kernel/nkernelserver.h"
#include "scene/nsceneserver.h"
#include "spatial/nspatialsector.h"

ZRV_VIS_Server* ZRV_VIS_Server::m_ptr_singleton = nullptr;
bool ZRV_VIS_Server::m_b_debug = false;

// Depth and flags of both passes: cull against every plane of the camera.
static const int SECTOR_DEPTH = 3;
static const nVisitorFlags PASS_FLAGS(true, false, 0xFFFF);

ZRV_VIS_Server::ZRV_VIS_Server() : m_arr_visible(16, 16)
{
    m_ptr_singleton = this;
}

ZRV_VIS_Server::~ZRV_VIS_Server()
{
    close();
    // a dead server must not stay reachable
    if (m_ptr_singleton == this)
        m_ptr_singleton = nullptr;
}

bool ZRV_VIS_Server::open()
{
    n_printf("ZRV_VIS_Server: Opening VIS server!\n");
    m_ptr_scene_server = static_cast<nSceneServer*>(nKernelServer::Instance()->Lookup("/sys/servers/scene"));
    if (!m_ptr_scene_server)
        return false;
    m_b_open = true;
    return true;
}

void ZRV_VIS_Server::close()
{
    if (!m_b_open)
        return;
    n_printf("ZRV_VIS_Server: Closing VIS server!\n");
    m_b_open = false;
}

void ZRV_VIS_Server::render(ZRV_VIS_Space* space, ZRV_GO_Camera* camera, double time, double frame_time, int frame_id)
{
    n_assert(m_b_open);
    m_arr_visible.Reset();
    const matrix44& world = camera->getTransformation();
    nSpatialSector* sector = space->getRootSector();

    nOcclusionVisitor occlusion(world.pos_component());
    sector->Accept(occlusion, SECTOR_DEPTH, PASS_FLAGS);
    ZRV_VIS_Visitor visitor(camera->getCamera().GetProjection(), world, occlusion, &m_arr_visible);
    sector->Accept(visitor, SECTOR_DEPTH, PASS_FLAGS);

    // Read once, so an update that freezes or wakes the space does not mix both ways of drawing in
    // one frame.
    const bool active = space->isActive();
    m_arr_visible_agents.Reset();
    // The cast relies on ZRV_VIS_Space::addGameObject, which stores the agent itself as the
    // element's pointer.
    for (nSpatialElement* element : m_arr_visible)
        m_arr_visible_agents.Append(nRef<ZRV_VIS_Agent>(static_cast<ZRV_VIS_Agent*>(element->GetPtr())));
    for (const nRef<ZRV_VIS_Agent>& agent : m_arr_visible_agents) {
        // Skips an agent that died through the update of one before it.
        if (!agent.isvalid())
            continue;
        if (active)
            agent->render(time, frame_time, frame_id);
        else
            agent->renderInactive();
    }
    dropDeadElements();
}

void ZRV_VIS_Server::dropDeadElements()
{
    bool died = false;
    for (const nRef<ZRV_VIS_Agent>& agent : m_arr_visible_agents)
        died = died || !agent.isvalid();
    if (!died)
        return;
    m_arr_visible.Reset();
    for (const nRef<ZRV_VIS_Agent>& agent : m_arr_visible_agents)
        if (agent.isvalid())
            m_arr_visible.Append(agent->getSpatialElement());
}

matrix44& ZRV_VIS_Server::getBillboardMatrix(matrix44& out, const matrix44& in) const
{
    // Needs an active level with an active camera. The in matrix is fully read before out is
    // written, so both may be the same matrix.
    const vector3 axis = in.x_component();
    const vector3 position = in.pos_component();
    const vector3 eye = ZRV_Game::getInstance()->getActiveLevel()->getActiveCamera()->getTransformation().pos_component();
    vector3 z = cross(position - eye, axis);
    // With the eye on the line of the x axis the product is almost zero, and normalising would
    // divide by that.
    if (z.len() > 1e-7f)
        z.norm();
    // With axis (1,0,0), position at the origin and eye (0,0,5), z is (0,-1,0) and y is (0,0,1),
    // so the y row points at the eye.
    const vector3 y = cross(z, axis);
    out.ident();
    out.set_row(0, vector4(axis.x, axis.y, axis.z, 0.0f));
    out.set_row(1, vector4(y.x, y.y, y.z, 0.0f));
    out.set_row(2, vector4(z.x, z.y, z.z, 0.0f));
    out.set_row(3, vector4(position.x, position.y, position.z, 1.0f));
    return out;
}
