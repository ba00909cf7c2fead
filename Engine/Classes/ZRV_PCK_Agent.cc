/*
 * Gives a game object shapes that a pick ray can meet. Each add method makes a record, lets
 * addGeom create the shape and the transform geom that carries it, may add a debug shape, and
 * hands the record to append, which owns it from then on. Both geoms point back to the agent
 * through their ODE user data, and getPickedObject leads on to the game object. The space must be
 * set before the first add, and synchronize must follow the adds, since it is what gives new
 * transforms the object's pose. The destructor releases the geoms, debug shapes and tri-mesh
 * references through the records.
 */
#include "ZRV_PCK_Agent.h"
#include "ZRV_PCK_Space.h"
#include "ZRV_GO_GameObject.h"
#include "gameClassPackage.h"
#include "memorymeshloader/nmemorymeshloader.h"
#include "ode/nopendeboxgeom.h"
#include "ode/nopendecapsulegeom.h"
#include "ode/nopendeserver.h"
#include "ode/nopendespace.h"
#include "ode/nopendespheregeom.h"
#include "ode/nopendetrimeshgeom.h"
#include "scene/ntransformnode.h"
#include "kernel/nkernelserver.h"

// Shared by all agents and only counted up, so objects of the same name still get different node
// names.
int ZRV_PCK_Agent::s_i_name_counter = 0;

ZRV_PCK_Agent::~ZRV_PCK_Agent()
{
    releaseGeoms();
}

nString ZRV_PCK_Agent::makeUniqueName(nRoot* parent) const
{
    // "crate1" + 0 and "crate" + 10 would meet: skip names already taken
    nString name;
    // Each try uses up a number: with the counter at 7 and "crate7" taken, the result is "crate8"
    // and the counter stands at 9.
    do
        name = nString::Printf("%s%d", GetName(), s_i_name_counter++);
    while (parent->Find(name.Get()));
    return name;
}

nOpendeGeom* ZRV_PCK_Agent::addGeom(const char* geom_class, ZRV_PCK_GeomRecord* record)
{
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* phygeoms = m_ptr_space->getPhyGeoms();
    // New objects land in the current directory, so the guard decides the parent; makeUniqueName
    // has to search that same parent.
    nCwdGuard guard(phygeoms);
    nOpendeGeom* geom = static_cast<nOpendeGeom*>(ks->NewNoFail(geom_class, makeUniqueName(phygeoms).Get()));
    // ODE wants a geom carried by a transform to be in no space itself; only the transform joins
    // the pick space.
    geom->Create("none");
    dGeomSetData(geom->GetId(), this);
    // The transform becomes a child of its own geom, so the plain name "transform" can't clash and
    // releasing the geom is enough for both.
    nCwdGuard inner(geom);
    nOpendeTransformGeom* transform = static_cast<nOpendeTransformGeom*>(ks->NewNoFail("nopendetransformgeom", "transform"));
    transform->Create(m_ptr_space->getODESpace()->GetFullName().Get());
    // the ray meets the transform; either geom leads back to the agent
    dGeomSetData(transform->GetId(), this);
    transform->SetGeom(geom);
    record->m_ref_geom = geom;
    record->m_ref_transform = transform;
    return geom;
}

void ZRV_PCK_Agent::addDebugShape(const ZRV_DT_String& mesh_name, ZRV_PCK_GeomRecord* record, bool standard, int group)
{
    nKernelServer* ks = nKernelServer::Instance();
    // The first debug shape makes the node and later ones share it, so synchronize moves them all
    // with a single pose. An agent without debug shapes never has the node.
    if (!m_ref_debug_node.isvalid()) {
        nRoot* visgeoms = m_ptr_space->getVisGeoms();
        nCwdGuard guard(visgeoms);
        m_ref_debug_node = static_cast<nTransformNode*>(ks->NewNoFail("ntransformnode", makeUniqueName(visgeoms).Get()));
    }
    nCwdGuard guard(m_ref_debug_node.get());
    nShapeNode* shape = static_cast<nShapeNode*>(ks->NewNoFail("nshapenode", makeUniqueName(m_ref_debug_node.get()).Get()));
    // A standard shape has no mesh file: this loader builds it from the numbers in its name. The
    // loader is set before the mesh name and LoadResources.
    if (standard)
        shape->SetMeshResourceLoader("/sys/stdshapeloader");
    shape->SetMesh(mesh_name.Get());
    shape->SetGroupIndex(group);
    // Half-transparent white until setDebugColor replaces it.
    shape->SetVector(nShaderState::MatAmbient, vector4(1.0f, 1.0f, 1.0f, 0.5f));
    // it lies on the object's own faces
    shape->SetFloat(nShaderState::DepthBias, 1.0f);
    shape->SetShader(nAbstractShaderNode::ColorPass, "shaders:default_solid.fx");
    shape->LoadResources();
    record->m_ref_debug_shape = shape;
}

ZRV_PCK_GeomRecord* ZRV_PCK_Agent::append(std::unique_ptr<ZRV_PCK_GeomRecord> record)
{
    // The vector holds pointers, not records, so the returned address stays good when the vector
    // grows; it ends with releaseGeoms.
    m_arr_geoms.push_back(std::move(record));
    return m_arr_geoms.back().get();
}

ZRV_PCK_GeomRecord* ZRV_PCK_Agent::addBox(const vector3& v_lengths, bool debug)
{
    // Zero is allowed and raised to a tiny length below: (2, 0, 1) becomes (2, 0.000001, 1). The
    // debug box uses the raised lengths too. A negative length is fatal.
    n_assert(v_lengths.x >= 0 && v_lengths.y >= 0 && v_lengths.z >= 0);
    // ODE refuses boxes without volume
    const vector3 lengths(v_lengths.x > 0.0f ? v_lengths.x : 1e-6f, v_lengths.y > 0.0f ? v_lengths.y : 1e-6f,
                          v_lengths.z > 0.0f ? v_lengths.z : 1e-6f);
    auto record = std::make_unique<ZRV_PCK_GeomRecord>();
    static_cast<nOpendeBoxGeom*>(addGeom("nopendeboxgeom", record.get()))->SetLengths(lengths);
    if (debug)
        addDebugShape(nString::Printf("box_%f_%f_%f", lengths.x, lengths.y, lengths.z), record.get(), true, 0);
    return append(std::move(record));
}

ZRV_PCK_GeomRecord* ZRV_PCK_Agent::addSphere(float radius, bool debug)
{
    auto record = std::make_unique<ZRV_PCK_GeomRecord>();
    static_cast<nOpendeSphereGeom*>(addGeom("nopendespheregeom", record.get()))->SetRadius(radius);
    if (debug)
        addDebugShape(nString::Printf("sphere_%f_16_16", radius), record.get(), true, 0);
    return append(std::move(record));
}

ZRV_PCK_GeomRecord* ZRV_PCK_Agent::addCapsule(float radius, float length, bool debug)
{
    auto record = std::make_unique<ZRV_PCK_GeomRecord>();
    static_cast<nOpendeCapsuleGeom*>(addGeom("nopendecapsulegeom", record.get()))->SetParams(radius, length);
    // The capsule is drawn as a cylinder of its full height, caps included: radius 0.5 and length
    // 1 give 2 * 0.5 + 1 = 2.
    if (debug)
        addDebugShape(nString::Printf("cylinder_%f_%f_%f_16_16", radius, radius, 2.0f * radius + length), record.get(),
                      true, 0);
    return append(std::move(record));
}

ZRV_PCK_GeomRecord* ZRV_PCK_Agent::addTriMesh(const ZRV_DT_String& mesh_file, const ZRV_DT_String& trimesh_id, int group,
                                              nMeshLoader* loader, bool debug)
{
    // an id already registered is shared as it is
    nOpendeTriMesh* trimesh = nOpendeServer::Instance()->NewTriMesh(trimesh_id.Get(), mesh_file.Get(), group, loader);
    if (!trimesh) {
        n_printf("ZRV_PCK_Agent: '%s' gets no pick geom of mesh '%s'\n", GetName(), mesh_file.Get());
        return nullptr;
    }
    // One reference per record, given back in releaseGeoms by way of the id stored below.
    trimesh->AddRef();
    auto record = std::make_unique<ZRV_PCK_GeomRecord>();
    record->m_str_trimesh_id = trimesh_id;
    static_cast<nOpendeTriMeshGeom*>(addGeom("nopendetrimeshgeom", record.get()))->SetTriMesh(trimesh_id.Get());
    // With a loader the debug shape is left to the caller; addShapeNodes adds its own, and a
    // second one here would replace it in the record.
    if (debug && !loader)
        addDebugShape(mesh_file, record.get(), false, group);
    return append(std::move(record));
}

bool ZRV_PCK_Agent::addShapeNodes(nSceneNode* node, bool debug)
{
    bool created = false;
    // The recursive call stands left of the "or", so it runs for each scene node child even after
    // an earlier one has made a geom.
    for (nRoot* child = node->GetHead(); child; child = child->GetSucc())
        if (child->IsA("nscenenode"))
            created = addShapeNodes(static_cast<nSceneNode*>(child), debug) || created;
    if (!node->IsA("nshapenode"))
        return created;
    nShapeNode* shape = static_cast<nShapeNode*>(node);
    nMesh2* mesh = shape->GetMeshObject();
    const int group = shape->GetGroupIndex();
    // With 3 groups the valid indices are 0 to 2. A node that fails is only reported; geoms made
    // for its children still count in the result.
    if (!mesh || !mesh->IsLoaded() || group < 0 || group >= mesh->GetNumGroups()) {
        n_printf("ZRV_PCK_Agent: shape node '%s' has no loaded mesh group to pick\n", shape->GetFullName().Get());
        return created;
    }
    // the loader finds the loaded mesh by its resource name
    const ZRV_DT_String mesh_name(mesh->GetResourceName());
    // The id joins mesh and group, so nodes showing the same group of one mesh share a tri-mesh,
    // while group 0 and group 1 get their own.
    const ZRV_DT_String trimesh_id(nString::Printf("%s_%d", mesh_name.Get(), group));
    nMemoryMeshLoader loader;
    ZRV_PCK_GeomRecord* record = addTriMesh(mesh_name, trimesh_id, group, &loader, debug);
    if (!record)
        return created;
    if (debug)
        addDebugShape(mesh_name, record, false, group);
    return true;
}

void ZRV_PCK_Agent::setDebugColor(const vector4& color)
{
    for (auto& record : m_arr_geoms)
        setDebugColor(record.get(), color);
}

void ZRV_PCK_Agent::setDebugColor(ZRV_PCK_GeomRecord* record, const vector4& color)
{
    if (record->m_ref_debug_shape.isvalid())
        record->m_ref_debug_shape->SetVector(nShaderState::MatAmbient, color);
}

ZRV_GO_GameObject* ZRV_PCK_Agent::getPickedObject() const
{
    ZRV_GO_GameObject* obj = getGameObject();
    if (!obj)
        n_error("Invalid pick object!");
    return obj;
}

void ZRV_PCK_Agent::synchronize()
{
    const matrix44& matrix = getPickedObject()->getTransformation();
    const vector3 position = matrix.get_translation();
    quaternion rotation = matrix.get_quaternion();
    // Brought to unit length once, since both the debug node and the transforms take it as a pure
    // rotation.
    rotation.normalize();
    if (m_ref_debug_node.isvalid()) {
        m_ref_debug_node->SetPosition(position);
        m_ref_debug_node->SetQuat(rotation);
    }
    for (auto& record : m_arr_geoms) {
        // Only the transform moves; a geom shifted inside it keeps its local offset.
        record->m_ref_transform->SetPosition(position);
        record->m_ref_transform->SetQuaternion(rotation);
    }
}

void ZRV_PCK_Agent::releaseGeoms()
{
    // The object may be gone before its agent. Its link is cleared only while it still names this
    // agent, so the link to another agent survives.
    ZRV_GO_GameObject* obj = getGameObject();
    if (obj && obj->getPickAgent() == this)
        obj->setPickAgent(nullptr);
    for (auto& record : m_arr_geoms) {
        // the transform is the geom's child and goes with it
        if (record->m_ref_geom.isvalid())
            record->m_ref_geom->Release();
        if (record->m_ref_debug_shape.isvalid())
            record->m_ref_debug_shape->Release();
        // This comes after the geom's release, because the geom uses the tri-mesh. With two
        // records on one id the count goes from 2 to 1 and the data stays; the second release
        // brings it to 0 and deletes it.
        if (!record->m_str_trimesh_id.IsEmpty()) {
            nOpendeServer* ode = nOpendeServer::Instance();
            nOpendeTriMesh* ptr_trimesh = ode->FindTriMesh(record->m_str_trimesh_id.Get());
            n_assert(ptr_trimesh);
            if (ptr_trimesh->RemRef() == 0)
                ode->DeleteTriMesh(record->m_str_trimesh_id.Get());
        }
    }
    m_arr_geoms.clear();
}

bool zrvpckagent_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PCK_Agent");
    cl->SetInstanceSize(sizeof(ZRV_PCK_Agent));
    ks->AddClass("zrvagent", cl);
    initEmptyCommands(cl);
    return true;
}
