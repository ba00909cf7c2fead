#include "ZRV_RPG_Space.h"
#include "ZRV_Agent.h"
#include "ZRV_GO_GameObject.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

ZRV_RPG_Space::~ZRV_RPG_Space()
{
    close();
}

bool ZRV_RPG_Space::open()
{
    n_printf("ZRV_RPG_Space: Opening RPG space!\n");
    createAgentsNode("rpg");
    return setOpened();
}

void ZRV_RPG_Space::close()
{
    if (!isOpened())
        return;
    n_printf("ZRV_RPG_Space: Closing RPG space!\n");
    if (nRoot* agents = getAgentsNode())
        agents->Release();
    clearOpened();
}

// Role blocks and their agents come with the role-playing rules.
void ZRV_RPG_Space::addGameObject(ZRV_GO_GameObject*, ZRV_PRM_Creator*)
{
}

void ZRV_RPG_Space::removeGameObject(ZRV_GO_GameObject* obj)
{
    ZRV_Agent* agent = obj->getRoleAgent();
    if (!agent)
        return;
    obj->setAgent(ZRV_GO_GameObject::ROLE, nullptr);
    agent->Release();
    decAgentsNumber();
}

void ZRV_RPG_Space::trigger(double)
{
}

void ZRV_RPG_Space::setParam(const ZRV_DT_String& name, const ZRV_DT_Parameter& value)
{
    if (const int* index = m_map_param_names.Find(name.Get())) {
        m_arr_param_values[*index] = value;
        return;
    }
    m_map_param_names.Add(name.Get(), m_arr_param_values.Size());
    m_arr_param_values.Append(value);
}

const ZRV_DT_Parameter& ZRV_RPG_Space::getParam(const ZRV_DT_String& name) const
{
    n_assert(isParam(name));
    return m_arr_param_values[*m_map_param_names.Find(name.Get())];
}

bool zrvrpgspace_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_RPG_Space");
    cl->SetInstanceSize(sizeof(ZRV_RPG_Space));
    ks->AddClass("nroot", cl);
    initEmptyCommands(cl);
    return true;
}
