#include "ZRV_AI_Space.h"
#include "ZRV_Agent.h"
#include "ZRV_GO_GameObject.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

ZRV_AI_Space::~ZRV_AI_Space()
{
    close();
}

bool ZRV_AI_Space::open()
{
    n_printf("ZRV_AI_Space: Opening AI space!\n");
    createAgentsNode("ai");
    return setOpened();
}

void ZRV_AI_Space::close()
{
    if (!isOpened())
        return;
    n_printf("ZRV_AI_Space: Closing AI space!\n");
    if (nRoot* agents = getAgentsNode())
        agents->Release();
    clearOpened();
}

// Intelligence blocks and their agents come with the AI's own classes.
void ZRV_AI_Space::addGameObject(ZRV_GO_GameObject*, ZRV_PRM_Creator*)
{
}

void ZRV_AI_Space::removeGameObject(ZRV_GO_GameObject* obj)
{
    ZRV_Agent* agent = obj->getAIAgent();
    if (!agent)
        return;
    obj->setAgent(ZRV_GO_GameObject::AI, nullptr);
    agent->Release();
    decAgentsNumber();
}

void ZRV_AI_Space::trigger(double)
{
}

void ZRV_AI_Space::updateGameObjects(double time, double frameTime, int frameNumber)
{
    nRoot* agents = getAgentsNode();
    for (nRoot* child = agents ? agents->GetHead() : nullptr; child; child = child->GetSucc()) {
        ZRV_GO_GameObject* obj = static_cast<ZRV_Agent*>(child)->getGameObject();
        if (obj)
            obj->update(time, frameTime, frameNumber);
    }
}

bool zrvaispace_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_AI_Space");
    cl->SetInstanceSize(sizeof(ZRV_AI_Space));
    ks->AddClass("nroot", cl);
    initEmptyCommands(cl);
    return true;
}
