#ifndef ZRV_VIS_SPACE_H
#define ZRV_VIS_SPACE_H
// The level's visual space: the spatial sector in which every visual object
// stands as one element, and the node of the level's visual agents.
#include "ZRV_Space.h"

class nSpatialSector;
class ZRV_GO_GameObject;
class ZRV_PRM_Creator;

class ZRV_VIS_Space : public ZRV_Space
{
public:
    // Makes /run/<level>/visual with the agents node and the sector "root".
    bool open();
    // Destroys every visual agent; the sector stays.
    void close();
    // Creates the object's visual agent and element; the creator is not used.
    void addGameObject(ZRV_GO_GameObject* obj, ZRV_PRM_Creator* source);
    void removeGameObject(ZRV_GO_GameObject* obj);
    nSpatialSector* getRootSector() const;
    void toggleDebug() { m_b_debug = !m_b_debug; }
    bool isDebug() const { return m_b_debug; }

protected:
    ~ZRV_VIS_Space() override;

private:
    nRef<nSpatialSector> m_ref_root_sector;
    bool m_b_debug = false;
};

bool zrvvisspace_init(nClass* cl, nKernelServer* ks);

#endif
