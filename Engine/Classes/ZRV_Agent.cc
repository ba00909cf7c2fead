/*
 * Keeps an agent's reference to its game object and answers the base pose queries by forwarding
 * them to that object.
 */
#include "ZRV_Agent.h"
#include "ZRV_GO_GameObject.h"

void ZRV_Agent::setGameObject(ZRV_GO_GameObject* game_object)
{
    m_ref_game_object = game_object;
}

ZRV_GO_GameObject* ZRV_Agent::getGameObject() const
{
    return m_ref_game_object.get_unsafe();
}

ZRV_GO_GameObject* ZRV_Agent::gameObject() const
{
    return m_ref_game_object.get();
}

vector3 ZRV_Agent::getTranslation() const
{
    // Like the other pose queries, uses the checked getter, so an unbound agent stops here.
    return gameObject()->getPosition();
}

vector3 ZRV_Agent::getRotation() const
{
    return gameObject()->getRotation();
}

quaternion ZRV_Agent::getQuaternionRotation() const
{
    return gameObject()->getQuaternionRotation();
}

bool ZRV_Agent::isQuaternionRotation() const
{
    return gameObject()->isQuaternionRotation();
}
