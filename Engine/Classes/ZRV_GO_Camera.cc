#include "ZRV_GO_Camera.h"
#include "ZRV_AI_Cameraman.h"
#include "ZRV_Level.h"
#include "ZRV_SND_Space.h"
#include "ZRV_PRM_Camera.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

ZRV_GO_Camera::ZRV_GO_Camera()
{
    m_camera.SetPerspective(60.0f, 4.0f / 3.0f, 0.1f, 5000.0f);
}

ZRV_GO_Camera::~ZRV_GO_Camera() = default;

ZRV_AI_Cameraman* ZRV_GO_Camera::getCameraman() const
{
    return m_ref_cameraman.get_unsafe();
}

void ZRV_GO_Camera::init(ZRV_PRM_Creator* creator)
{
    ZRV_GO_GameObject::init(creator);
    ZRV_PRM_Camera* params = static_cast<ZRV_PRM_Camera*>(getPrototype()->getCameraParams());
    n_assert(params);
    nCwdGuard guard(this);
    nRoot* obj = nKernelServer::Instance()->New(params->getCameramanClass().Get(), "cameraman");
    if (!obj || !obj->IsA("zrvaicameraman")) {
        n_printf("ZRV_GO_Camera: can't create cameraman '%s' for camera '%s'\n",
                 params->getCameramanClass().Get(), GetName());
        if (obj)
            obj->Release();
        return;
    }
    m_ref_cameraman = static_cast<ZRV_AI_Cameraman*>(obj);
    m_ref_cameraman->setGameObject(this);
    m_ref_cameraman->setParams(params);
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
    float step = float(frame_time * getTimeScale());
    m_ref_cameraman->update(step);
    if (m_f_speed > 0.0f)
        setTranslation(getPosition() + m_v_direction * (m_f_speed * step));
    pushTransformToAgents();
    if (ZRV_Level* level = dynamic_cast<ZRV_Level*>(getLevel()))
        level->getSoundSpace()->setListener(m_listener);
}

void ZRV_GO_Camera::pushTransformToAgents()
{
    ZRV_GO_GameObject::pushTransformToAgents();
    m_listener.SetTransform(getTransformation());
}

void ZRV_GO_Camera::takeTransformFromAgent(int kind)
{
    ZRV_GO_GameObject::takeTransformFromAgent(kind);
    m_listener.SetTransform(getTransformation());
}

static void n_getcameraman(void* slf, nCmd* cmd)
{
    cmd->Out()->SetO(static_cast<ZRV_GO_Camera*>(slf)->getCameraman());
}

bool zrvgocamera_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GO_Camera");
    cl->SetInstanceSize(sizeof(ZRV_GO_Camera));
    ks->AddClass("zrvgogameobject", cl);
    cl->BeginCmds();
    cl->AddCmd("o_getcameraman_v", MAKE_FOURCC('G', 'C', 'A', 'M'), n_getcameraman);
    cl->EndCmds();
    return true;
}
