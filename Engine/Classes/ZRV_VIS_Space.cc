/*
 * Pairs each added game object with one visual agent and one spatial element that point at each
 * other, and puts the element into the root sector, where the visibility passes find it. open must
 * come first, because it creates the agents node and the sector that addGameObject relies on.
 */
#include "ZRV_VIS_Space.h"
#include "ZRV_VIS_Agent.h"
#include "ZRV_PRM_Visual.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_GO_GameObject.h"
#include "kernel/nkernelserver.h"
#include "spatial/nspatialsector.h"

ZRV_VIS_Space::~ZRV_VIS_Space()
{
    close();
}

bool ZRV_VIS_Space::open()
{
    n_printf("ZRV_VIS_Space: Opening VIS space!\n");
    nRoot* node = createAgentsNode("visual");
    nCwdGuard guard(node);
    m_ref_root_sector = static_cast<nSpatialSector*>(nKernelServer::Instance()->NewNoFail("nspatialsector", "root"));
    return setOpened();
}

void ZRV_VIS_Space::close()
{
    if (!isOpened())
        return;
    // each agent takes its element out of the sector as it dies
    if (nRoot* agents = getAgentsNode())
        agents->Release();
    resetAgentsNumber();
    clearOpened();
}

nSpatialSector* ZRV_VIS_Space::getRootSector() const
{
    return m_ref_root_sector.get();
}

void ZRV_VIS_Space::addGameObject(ZRV_GO_GameObject* obj, ZRV_PRM_Creator*)
{
    nCwdGuard guard(getAgentsNode());
    ZRV_PRM_Visual* ptr_visual_params = static_cast<ZRV_PRM_Visual*>(obj->getPrototype()->getVisualParams());
    n_assert(ptr_visual_params);
    auto* agent = static_cast<ZRV_VIS_Agent*>(nKernelServer::Instance()->NewNoFail("zrvvisagent", obj->GetName()));
    agent->setSpace(this);
    agent->setGameObject(obj);
    obj->setVisualAgent(agent);

    nSpatialElement* element = new nSpatialElement;
    const bool occluder = ptr_visual_params->getType() == ZRV_PRM_Visual::OCCLUDER;
    // An occluder carries the visible flag too, so it can hide others and still be found for
    // drawing.
    element->SetFlags(occluder ? nSpatialElement::Occluder | nSpatialElement::Visible : nSpatialElement::Visible);
    element->SetBox(agent->updateBoundingBox());
    agent->setSpatialElement(element);
    element->SetPtr(agent);
    getRootSector()->AddElement(element);
    // Runs last, when the agent already has its space, object and element.
    agent->init();
    incAgentsNumber();
}

void ZRV_VIS_Space::removeGameObject(ZRV_GO_GameObject* obj)
{
    ZRV_Agent* agent = obj->getVisualAgent();
    if (!agent)
        return;
    decAgentsNumber();
    agent->Release();
    // Leaves the object no pointer to the released agent, so a second removal returns early and
    // does not lower the count again.
    obj->setVisualAgent(nullptr);
}
