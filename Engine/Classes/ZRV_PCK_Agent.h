#ifndef ZRV_PCK_AGENT_H
#define ZRV_PCK_AGENT_H
// The pick agent of a game object: the object's pick geoms in its level's
// pick space, each wrapped in a transform geom that follows the object,
// with optional debug shapes under the space's "visgeoms" node. Made only
// by the pick space's "addgameobject"; the game object's pick builders add
// the geoms.
#include "ZRV_Agent.h"
#include "ZRV_DT_String.h"
#include "ZRV_PCK_GeomRecord.h"
#include "math/vector4.h"
#include <memory>
#include <vector>

class nMeshLoader;
class nSceneNode;
class nTransformNode;
class ZRV_PCK_Space;

class ZRV_PCK_Agent : public ZRV_Agent
{
public:
    ZRV_PCK_Agent() = default;

    void setSpace(ZRV_PCK_Space* space) { m_ptr_space = space; }

    // Each add returns the new record, or null when no geom could be made.
    ZRV_PCK_GeomRecord* addBox(const vector3& v_lengths, bool debug);
    ZRV_PCK_GeomRecord* addSphere(float radius, bool debug);
    // Length without the caps.
    ZRV_PCK_GeomRecord* addCapsule(float radius, float length, bool debug);
    // A tri-mesh of the ODE server's registry, registered from the mesh
    // file (or through the loader) when the id is new.
    ZRV_PCK_GeomRecord* addTriMesh(const ZRV_DT_String& mesh_file, const ZRV_DT_String& trimesh_id, int group,
                                   nMeshLoader* loader, bool debug);
    // A tri-mesh for every shape node of the tree, children first; true
    // when any was made.
    bool addShapeNodes(nSceneNode* node, bool debug);
    // Sets "MatAmbient" of every debug shape.
    void setDebugColor(const vector4& color);
    // Sets "MatAmbient" of the record's debug shape, when it has one.
    static void setDebugColor(ZRV_PCK_GeomRecord* record, const vector4& color);

    void synchronize() override;
    // The game object; fatal when it is gone.
    ZRV_GO_GameObject* getPickedObject() const;

    int getGeomsNumber() const { return int(m_arr_geoms.size()); }
    ZRV_PCK_GeomRecord* getGeom(int index) const { return m_arr_geoms[size_t(index)].get(); }
    nTransformNode* getDebugNode() const { return m_ref_debug_node.get_unsafe(); }

    // The next name of the object's name and the process-wide counter that
    // is not yet a child of the parent.
    nString makeUniqueName(nRoot* parent) const;

protected:
    ~ZRV_PCK_Agent() override;

private:
    // Creates the geom of the class under "phygeoms" and its transform in
    // the pick space's ODE space; the record keeps both.
    nOpendeGeom* addGeom(const char* geom_class, ZRV_PCK_GeomRecord* record);
    // A debug shape of the mesh (a standard shape built by name, or a mesh
    // resource) under the agent's debug node.
    void addDebugShape(const ZRV_DT_String& mesh_name, ZRV_PCK_GeomRecord* record, bool standard, int group);
    ZRV_PCK_GeomRecord* append(std::unique_ptr<ZRV_PCK_GeomRecord> record);
    void releaseGeoms();

    static int s_i_name_counter;
    std::vector<std::unique_ptr<ZRV_PCK_GeomRecord>> m_arr_geoms;
    ZRV_PCK_Space* m_ptr_space = nullptr;
    nRef<nTransformNode> m_ref_debug_node;
};

bool zrvpckagent_init(nClass* cl, nKernelServer* ks);

#endif
