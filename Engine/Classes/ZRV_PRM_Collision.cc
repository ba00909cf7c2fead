/*
 * Reads a collision envelope from its parameters, registers the mesh of a polygon soup with the
 * ODE server and builds the envelope's pick geom. init() settles type, offset, mesh id and sizes;
 * load() then takes one reference on the tri-mesh under that id, and clear() gives it back.
 * setReferenced() can hold a further reference of its own, which outlasts clear(). A block with
 * children reads no shape of its own in init().
 */
#include "ZRV_PRM_Collision.h"
#include "ZRV_Check.h"
#include "ZRV_Game.h"
#include "ZRV_PCK_Agent.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "ode/nopendeserver.h"
#include "gameClassPackage.h"
#include <cmath>
#include <string>

// Same order as the TYPE enum, which starts at 1: "plane" at index 5 gives SPHERE + 5 = 6, PLANE.
static const char* const s_type_names[] = {"sphere", "box", "capsule", "cylinder", "polygonsoup", "plane"};

ZRV_PRM_Collision::~ZRV_PRM_Collision()
{
    clear();
}

// Builds the id in steps that depend on each other: slashes are unified, the extension is cut at
// the last dot, the "meshes:" prefix goes, and slashes become underscores. So "meshes:a\b.v2.n3d2"
// turns into "meshes:a/b.v2.n3d2", "meshes:a/b.v2", "a/b.v2" and at last "a_b.v2".
ZRV_DT_String ZRV_PRM_Collision::makeMeshId(const ZRV_DT_String& mesh)
{
    std::string id = mesh.Get();
    for (char& c : id)
        if (c == '\\')
            c = '/';
    const size_t dot = id.rfind('.');
    // A dot that ends the name has no extension after it and stays.
    if (dot != std::string::npos && dot + 1 < id.size())
        id.erase(dot);
    for (size_t at = id.find("meshes:"); at != std::string::npos; at = id.find("meshes:"))
        id.erase(at, 7);
    for (char& c : id)
        if (c == '/')
            c = '_';
    return ZRV_DT_String(id.c_str());
}

bool ZRV_PRM_Collision::parseType()
{
    if (!isParam(P_TYPE))
        return true;
    const ZRV_DT_String& word = getParam(P_TYPE).getString();
    const int index = findWord(word, s_type_names);
    if (index < 0) {
        n_printf("Unknown collision envelope type \"%s\".\n", word.Get());
        return false;
    }
    m_i_type = SPHERE + index;
    return true;
}

// The flag is raised by the mere presence of a parameter, even one of zeros; updateOffsetFlag()
// judges by the values instead.
void ZRV_PRM_Collision::readOffset()
{
    if (isParam(P_POSITION)) {
        m_v_position = getParam(P_POSITION).getVector3();
        m_b_has_offset = true;
    }
    if (isParam(P_ROTATION)) {
        m_v_angles = getParam(P_ROTATION).getVector3();
        m_q_rotation.set_euler(m_v_angles);
        m_b_has_offset = true;
    }
}

bool ZRV_PRM_Collision::init()
{
    if (!ZRV_PRM_Parameters::init())
        return false;
    // a container's envelope is its children
    if (GetHead())
        return true;
    if (!parseType())
        return false;
    readOffset();
    if (m_i_type == POLYGONSOUP) {
        if (!isParam(P_MESH)) {
            n_printf("Mesh file for polygon soup was not defined!");
            return false;
        }
        // The id is fixed here because load(), clear() and setReferenced() all reach the tri-mesh
        // through it.
        m_str_mesh = makeMeshId(getParam(P_MESH).getString());
    }
    if (isParam(P_RADIUS))
        m_f_radius = getParam(P_RADIUS).getFloat();
    if (isParam(P_LENGHT))
        m_v_lengths.x = getParam(P_LENGHT).getFloat();
    // Comes after the single length and so overrides the x it set when both are given.
    if (isParam(P_LENGHTS))
        m_v_lengths = getParam(P_LENGHTS).getVector3();
    if (isParam(P_TRANSPARENCY))
        m_b_transparent = getParam(P_TRANSPARENCY).getBool();
    if (m_i_type == PLANE) {
        if (isParam(P_LOOKAT1)) {
            const vector3& normal = getParam(P_LOOKAT1).getVector3();
            m_v_plane.set(normal.x, normal.y, normal.z, m_v_plane.w);
        }
        // The plane distance is the normal times the offset position, so readOffset() must have
        // run: normal (0, 1, 0) and position (3, 2, 0) give w = 2. Without a normal parameter the
        // stored one is used.
        m_v_plane.w = vector3(m_v_plane.x, m_v_plane.y, m_v_plane.z).dot(m_v_position);
    }
    m_b_inited = true;
    return true;
}

// Only a polygon soup has a tri-mesh id to register the mesh under.
bool ZRV_PRM_Collision::holdsMesh() const
{
    return m_i_type == POLYGONSOUP && isParam(P_MESH);
}

bool ZRV_PRM_Collision::load()
{
    if (m_b_loaded)
        return true;
    if (!ZRV_PRM_Parameters::load())
        return false;
    if (holdsMesh()) {
        const ZRV_DT_String& file = getParam(P_MESH).getString();
        if (!nFileServer2::Instance()->FileExists(file.Get())) {
            n_printf("Mesh file for collision polygon soup \"%s\" does not exists!\n", file.Get());
            return false;
        }
        // the registry logs why a file gives no tri-mesh
        nOpendeTriMesh* tri_mesh = nOpendeServer::Instance()->NewTriMesh(m_str_mesh.Get(), file.Get(), 0, nullptr);
        if (!tri_mesh)
            return false;
        // One reference for each loaded block, so blocks that share a mesh file share its
        // tri-mesh. The failure returns above come before this, so they leave no reference to give
        // back.
        tri_mesh->AddRef();
        if (m_b_steps_counted && ZRV_Game::getInstance())
            ZRV_Game::getInstance()->renderLoadingStep(1);
    }
    m_b_loaded = true;
    return true;
}

int ZRV_PRM_Collision::getLoadStepsNumber()
{
    // Taken before the base call, so the result depends on the state at entry: the mesh adds its
    // step only if the block was not counted yet.
    const bool counted = m_b_steps_counted;
    const int steps = ZRV_PRM_Parameters::getLoadStepsNumber();
    return counted || !holdsMesh() ? steps : steps + 1;
}

void ZRV_PRM_Collision::releaseTriMesh(const ZRV_DT_String& id)
{
    nOpendeServer* server = nOpendeServer::Instance();
    nOpendeTriMesh* ptr_trimesh = server->FindTriMesh(id.Get());
    ZRV_CHECK(ptr_trimesh, "ptr_trimesh");
    // Other holders keep the tri-mesh alive; only the last one to let go removes it from the
    // registry.
    if (ptr_trimesh->RemRef() == 0)
        server->DeleteTriMesh(id.Get());
}

void ZRV_PRM_Collision::resetMembers()
{
    m_i_type = 0;
    m_v_position = vector3();
    m_v_angles = vector3();
    m_q_rotation.ident();
    m_str_mesh.Clear();
    m_f_radius = 1.0f;
    m_v_lengths = vector3(1.0f, 1.0f, 1.0f);
    m_b_has_offset = false;
}

void ZRV_PRM_Collision::clear()
{
    // Must precede resetMembers(), which wipes the type and the mesh id that the release needs.
    if (m_b_loaded) {
        if (m_i_type == POLYGONSOUP)
            releaseTriMesh(m_str_mesh);
        m_b_loaded = false;
    }
    if (m_b_inited) {
        resetMembers();
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}

void ZRV_PRM_Collision::setReferenced(bool referenced)
{
    // Takes a second reference and keeps its own copy of the id, since clear() empties m_str_mesh.
    // With no other holder, load() gives 1, this 2, clear() goes back to 1, and dropping the
    // referenced state reaches 0 and deletes the tri-mesh. The base call comes last because the
    // tests here need the old m_b_referenced.
    if (referenced && !m_b_referenced && m_b_loaded && m_i_type == POLYGONSOUP) {
        nOpendeTriMesh* ptr_trimesh = nOpendeServer::Instance()->FindTriMesh(m_str_mesh.Get());
        ZRV_CHECK(ptr_trimesh, "ptr_trimesh");
        ptr_trimesh->AddRef();
        m_str_referenced_mesh = m_str_mesh;
    } else if (!referenced && m_b_referenced && !m_str_referenced_mesh.IsEmpty()) {
        releaseTriMesh(m_str_referenced_mesh);
        m_str_referenced_mesh.Clear();
    }
    ZRV_PRM_Parameters::setReferenced(referenced);
}

bool ZRV_PRM_Collision::testFlag(bool recursive) const
{
    if (m_b_transparent || !recursive)
        return m_b_transparent;
    // Searches depth first and stops at the first transparent block; children of other classes are
    // skipped.
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (child->IsA("zrvprmcollision") && static_cast<ZRV_PRM_Collision*>(child)->testFlag(true))
            return true;
    return false;
}

void ZRV_PRM_Collision::updateOffsetFlag()
{
    const bool zero = std::fabs(m_v_position.x) <= 0.00001f && std::fabs(m_v_position.y) <= 0.00001f &&
                      std::fabs(m_v_position.z) <= 0.00001f;
    // A position within 0.00001 of zero on each axis counts as none, so (0, 0.000005, 0) with an
    // identity rotation has no offset, while a turned envelope at the origin has one.
    m_b_has_offset = !(zero && m_q_rotation.isidentity());
}

void ZRV_PRM_Collision::setOffsetPosition(const vector3& position)
{
    m_v_position = position;
    updateOffsetFlag();
}

void ZRV_PRM_Collision::setOffsetRotation(const quaternion& rotation)
{
    m_q_rotation = rotation;
    updateOffsetFlag();
}

bool ZRV_PRM_Collision::createPickGeoms(ZRV_Agent* pick_agent, bool place)
{
    if (ZRV_PRM_Parameters::createPickGeoms(pick_agent, place))
        return true;
    auto* agent = static_cast<ZRV_PCK_Agent*>(pick_agent);
    ZRV_PCK_GeomRecord* record = nullptr;
    switch (m_i_type) {
    case SPHERE: record = agent->addSphere(m_f_radius, false); break;
    case BOX: record = agent->addBox(m_v_lengths, false); break;
    case CAPSULE: record = agent->addCapsule(m_f_radius, m_v_lengths.x, false); break;
    case POLYGONSOUP:
        record = agent->addTriMesh(getParam(P_MESH).getString(), m_str_mesh, 0, nullptr, false);
        break;
    // Cylinders and planes get no pick geom and report false.
    default: return false;
    }
    if (!record)
        return false;
    ZRV_PCK_Agent::setDebugColor(record, vector4(0.0f, 0.0f, 1.0f, 0.2f));
    if (place) {
        record->m_ref_geom->SetPosition(m_v_position);
        record->m_ref_geom->SetQuaternion(m_q_rotation);
    }
    return true;
}

bool zrvprmcollision_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Collision");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Collision));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
