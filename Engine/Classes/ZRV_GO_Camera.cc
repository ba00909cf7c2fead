/*
 * Runs a game object that carries a camera. init builds a cameraman inside the object from the
 * camera block; from then on each update lets the cameraman act, moves the object by the stored
 * speed and direction, and passes the new pose to the agents and the listener. update does nothing
 * while the cameraman is missing or inactive. When the object is turned back into a creator, a
 * changed height blend goes along.
 */
#include "ZRV_GO_Camera.h"
#include "ZRV_AI_CameramanThirdPerson.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_SND_Space.h"
#include "ZRV_PRM_Camera.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "kernel/nkernelserver.h"

ZRV_GO_Camera::ZRV_GO_Camera()
{
    m_camera.SetPerspective(60.0f, 4.0f / 3.0f, 0.1f, 5000.0f);
}

ZRV_GO_Camera::~ZRV_GO_Camera() = default;

ZRV_AI_Cameraman* ZRV_GO_Camera::getCameraman() const
{
    return m_ref_cameraman.get_unsafe();
}

// A creator's own camera block answers first, key by key over the prototype's.
void ZRV_GO_Camera::init(ZRV_PRM_Creator* creator)
{
    ZRV_GO_GameObject::init(creator);
    ZRV_PRM_Camera* ptr_camera_params = static_cast<ZRV_PRM_Camera*>(creator->getCameraParams());
    n_assert(ptr_camera_params);
    // Without a cameraman the reference stays empty, and update, activateCameraman and
    // createCreator each test for that.
    if (!createCameraman(ptr_camera_params))
        return;
    if (m_ref_cameraman->IsA("zrvaicameramanthirdperson"))
        static_cast<ZRV_AI_CameramanThirdPerson*>(m_ref_cameraman.get())->setHeightBlend(ptr_camera_params->getState());
}

bool ZRV_GO_Camera::createCameraman(const ZRV_PRM_Camera* params)
{
    // The guard makes this camera the current object, so the relative name "cameraman" is created
    // beneath it.
    nCwdGuard guard(this);
    nRoot* obj = nKernelServer::Instance()->New(params->getCameramanClass().Get(), "cameraman");
    if (!obj || !obj->IsA("zrvaicameraman")) {
        n_printf("ZRV_GO_Camera: can't create cameraman '%s' for camera '%s'\n",
                 params->getCameramanClass().Get(), GetName());
        // An object of the wrong class already exists under the camera here and has to be
        // released.
        if (obj)
            obj->Release();
        return false;
    }
    m_ref_cameraman = static_cast<ZRV_AI_Cameraman*>(obj);
    m_ref_cameraman->setGameObject(this);
    m_ref_cameraman->setParams(params);
    return true;
}

void ZRV_GO_Camera::activateCameraman()
{
    if (m_ref_cameraman.isvalid())
        m_ref_cameraman->activate();
}

void ZRV_GO_Camera::deactivateCameraman()
{
    if (m_ref_cameraman.isvalid())
        m_ref_cameraman->deactivate();
}

void ZRV_GO_Camera::update(double time, double frame_time, int frame_number)
{
    if (!m_ref_cameraman.isvalid() || !m_ref_cameraman->isActive())
        return;
    ZRV_GO_GameObject::update(time, frame_time, frame_number);
    // A frame of 0.02 at time scale 0.5 gives a step of 0.01.
    const float step = float(frame_time * getTimeScale());
    m_ref_cameraman->update(step);
    move(step);
    // This follows the move so that the agents and the listener get this frame's position, not the
    // last one.
    pushTransformToAgents();
    if (ZRV_Level* level = dynamic_cast<ZRV_Level*>(getLevel()))
        level->getSoundSpace()->setListener(m_listener);
}

// A body carries a physical camera; its physics step moves it.
void ZRV_GO_Camera::move(float step)
{
    if (ZRV_PHY_Agent* agent = static_cast<ZRV_PHY_Agent*>(getPhysicalAgent())) {
        // The velocity is not multiplied by the step, because the physics applies its own; a speed
        // of zero or less disables the body.
        agent->setLinearVelocity(m_v_direction * m_f_speed);
        if (m_f_speed > 0.0f)
            agent->enableBody();
        else
            agent->disableBody();
    } else if (m_f_speed > 0.0f) {
        // With a unit direction, speed 4 and step 0.5 move the camera 2 units; a longer direction
        // moves it further.
        setTranslation(getPosition() + m_v_direction * (m_f_speed * step));
    }
}

void ZRV_GO_Camera::pushTransformToAgents()
{
    ZRV_GO_GameObject::pushTransformToAgents();
    m_listener.SetTransform(getTransformation());
}

void ZRV_GO_Camera::takeTransformFromAgent(int kind)
{
    if (kind == PHYSICAL) {
        ZRV_Agent* ptr_agent = getPhysicalAgent();
        n_assert(ptr_agent);
        setTranslation(ptr_agent->getTranslation());
    }
    ZRV_GO_GameObject::takeTransformFromAgent(kind);
    // Set after the base call, which may still replace the rotation.
    m_listener.SetTransform(getTransformation());
}

// A height blend that left the prototype's value is kept in a camera block.
ZRV_PRM_Creator* ZRV_GO_Camera::createCreator()
{
    ZRV_PRM_Creator* creator = ZRV_GO_GameObject::createCreator();
    if (!creator)
        return nullptr;
    ZRV_PRM_Camera* params = static_cast<ZRV_PRM_Camera*>(getPrototype()->getCameraParams());
    if (!params || !m_ref_cameraman.isvalid() || !m_ref_cameraman->IsA("zrvaicameramanthirdperson"))
        return creator;
    const float blend = static_cast<ZRV_AI_CameramanThirdPerson*>(m_ref_cameraman.get())->getHeightBlend();
    // The comparison is exact, so even a tiny change of the blend is written.
    if (blend == params->getState())
        return creator;
    // The block has to lie inside the creator, under the name of the prototype's block.
    nCwdGuard guard(creator);
    nRoot* obj = nKernelServer::Instance()->NewNoFail("zrvprmcamera", params->GetName());
    static_cast<ZRV_PRM_Parameters*>(obj)->setParam(ZRV_PRM_Parameters::P_STATE, ZRV_DT_Parameter(blend));
    return creator;
}
