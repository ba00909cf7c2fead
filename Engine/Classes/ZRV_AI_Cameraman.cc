/*
 * Steers the camera by keys and sliders in fly mode and sets its speed to zero in the other modes.
 * update never sets a position, only direction, speed and rotation. The speed is the block's
 * linear velocity times a factor from 1 to 30, which the speed keys change in every mode.
 */
#include "ZRV_AI_Cameraman.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_PRM_Camera.h"
#include "ZRV_Game.h"
#include "input/ninputserver.h"

void ZRV_AI_Cameraman::setGameObject(ZRV_GO_Camera* camera)
{
    m_ref_camera = camera;
}

ZRV_GO_Camera* ZRV_AI_Cameraman::getGameObject() const
{
    return m_ref_camera.get_unsafe();
}

void ZRV_AI_Cameraman::setParams(const ZRV_PRM_Camera* params)
{
    m_f_linear_velocity = params->getLinearVelocity();
    m_f_linear_acceleration = params->getLinearAcceleration();
}

void ZRV_AI_Cameraman::speedUp()
{
    // Five calls from 1 give 2, 4, 8, 16 and 30, as 32 is cut.
    m_f_speed_factor = m_f_speed_factor * 2.0f > 30.0f ? 30.0f : m_f_speed_factor * 2.0f;
}

void ZRV_AI_Cameraman::speedDown()
{
    m_f_speed_factor = m_f_speed_factor * 0.5f < 1.0f ? 1.0f : m_f_speed_factor * 0.5f;
}

void ZRV_AI_Cameraman::update(float)
{
    ZRV_GO_Camera* cam = getGameObject();
    nInputServer* input = nInputServer::Instance();
    if (!cam || !input)
        return;
    ZRV_Game* game = ZRV_Game::getInstance();
    if (game && game->isMode(ZRV_Game::FLY)) {
        // Back is +z because the camera looks along its negative z axis; with both keys held, back
        // wins.
        float d = input->GetButton("fback") ? 1.0f : (input->GetButton("ffwd") ? -1.0f : 0.0f);
        if (d != 0.0f) {
            cam->setDirection(cam->getTransformation().z_component() * d);
            cam->setSpeed(m_f_linear_velocity * m_f_speed_factor);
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
