#include "ZRV_AI_Cameraman.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_PRM_Camera.h"
#include "ZRV_Game.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

ZRV_GO_Camera* ZRV_AI_Cameraman::camera() const
{
    return static_cast<ZRV_GO_Camera*>(getGameObject());
}

void ZRV_AI_Cameraman::setParams(ZRV_PRM_Camera* params)
{
    m_ref_params = params;
}

void ZRV_AI_Cameraman::speedUp()
{
    m_f_speed_factor = m_f_speed_factor * 2.0f > 30.0f ? 30.0f : m_f_speed_factor * 2.0f;
}

void ZRV_AI_Cameraman::speedDown()
{
    m_f_speed_factor = m_f_speed_factor * 0.5f < 1.0f ? 1.0f : m_f_speed_factor * 0.5f;
}

void ZRV_AI_Cameraman::update(float)
{
    ZRV_GO_Camera* cam = camera();
    nInputServer* input = nInputServer::Instance();
    if (!cam || !input)
        return;
    ZRV_Game* game = ZRV_Game::getInstance();
    if (game && game->isMode(ZRV_Game::FLY)) {
        float d = input->GetButton("fback") ? 1.0f : (input->GetButton("ffwd") ? -1.0f : 0.0f);
        if (d != 0.0f) {
            cam->setDirection(cam->getTransformation().z_component() * d);
            float velocity = m_ref_params.isvalid() ? m_ref_params->getLinearVelocity() : 5.0f;
            cam->setSpeed(velocity * m_f_speed_factor);
        } else {
            cam->setSpeed(0.0f);
        }
        vector3 rotation = cam->getRotation();
        rotation.x -= (input->GetSlider("fdown") - input->GetSlider("fup")) * 0.25f;
        rotation.y += (input->GetSlider("fleft") - input->GetSlider("fright")) * 0.25f;
        cam->setRotation(rotation);
    } else {
        cam->setSpeed(0.0f);
    }
    if (input->GetButton("fspeedup"))
        speedUp();
    if (input->GetButton("fslowdown"))
        speedDown();
}

static void n_speedup(void* slf, nCmd*) { static_cast<ZRV_AI_Cameraman*>(slf)->speedUp(); }
static void n_speeddown(void* slf, nCmd*) { static_cast<ZRV_AI_Cameraman*>(slf)->speedDown(); }

bool zrvaicameraman_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_AI_Cameraman");
    cl->SetInstanceSize(sizeof(ZRV_AI_Cameraman));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_speedup_v", MAKE_FOURCC('S', 'P', 'U', 'P'), n_speedup);
    cl->AddCmd("v_speeddown_v", MAKE_FOURCC('S', 'P', 'D', 'N'), n_speeddown);
    cl->EndCmds();
    return true;
}
