/*
 * Turns a mouse position into the game object under it. getMouseRayCollision builds a ray from the
 * camera that currentCamera supplies and lets the ODE pick server run it against the pick space;
 * collideCallback keeps the nearest contact in m_best_hit, and the hit geom's user data leads to
 * the agent and its object. Opening the server also installs the camera source and, when there is
 * none yet, the reader that fills ODE tri-meshes from mesh files or loaders. Picks need an open
 * server, and they share the one m_best_hit, so they can't be nested.
 */
#include "ZRV_PCK_Server.h"
#include "ZRV_PCK_Agent.h"
#include "ZRV_PCK_Space.h"
#include "memorymeshloader/nmemorymeshloader.h"
#include "gfx/ngfxserver2.h"
#include "ode/nopendepickserver.h"
#include "ode/nopendeserver.h"
#include "ode/nopendespace.h"
#include "kernel/nkernelserver.h"
#include <vector>

namespace {

// Closest hit and back-face culling, no first contact.
const int PICK_FLAGS = 22;

// The mouse ray's camera: the graphics server's current one.
bool currentCamera(nOpendePickServer::Camera& out)
{
    // Without a graphics server there is no camera, and false tells the caller so.
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (!gfx)
        return false;
    const nCamera2& camera = gfx->GetCamera();
    out.perspective = camera.GetType() == nCamera2::Perspective;
    out.angleOfView = camera.GetAngleOfView();
    out.aspectRatio = camera.GetAspectRatio();
    out.nearPlane = camera.GetNearPlane();
    out.farPlane = camera.GetFarPlane();
    out.invView = gfx->GetTransform(nGfxServer2::InvView);
    return true;
}

// One group's coordinates and 32-bit indices into the tri-mesh.
bool readGroup(nMeshLoader* loader, const char* file, int group, nOpendeTriMesh* trimesh)
{
    loader->SetFilename(file);
    loader->SetIndexType(nMeshLoader::Index32);
    // Only coordinates are asked for, which is why a vertex must be exactly 3 floats wide below.
    loader->SetValidVertexComponents(nMesh2::Coord);
    if (!loader->Open())
        return false;
    bool ok = false;
    // The range test stands before GetGroup, so a bad index never reaches it. A group without
    // indices is turned down as well.
    if ((loader->GetVertexComponents() & nMesh2::Coord) && loader->GetVertexWidth() == 3 && group >= 0
        && group < loader->GetNumGroups() && loader->GetGroup(group).GetNumIndices() > 0) {
        const nMeshGroup& g = loader->GetGroup(group);
        // Three floats per vertex: 4 vertices need 12 floats, and ReadVertices is told 48 bytes.
        std::vector<float> coords(size_t(g.GetNumVertices()) * 3);
        std::vector<uint32_t> indices(size_t(g.GetNumIndices()));
        ok = loader->ReadVertices(coords.data(), int(coords.size() * sizeof(float)), group)
             && loader->ReadIndices(indices.data(), int(indices.size() * sizeof(uint32_t)), group)
             && trimesh->SetData(coords.data(), g.GetNumVertices(), indices.data(), g.GetNumIndices());
    } else {
        n_printf("ZRV_PCK_Server: mesh '%s' has no triangles with coordinates in group %d\n", file, group);
    }
    // Reached on success and failure alike once Open has worked, so the loader is left closed.
    loader->Close();
    return ok;
}

// The ODE server's tri-mesh reader: through the given loader, or a mesh
// file loaded as the shared mesh resource and read from memory.
bool readTriMesh(const char* file, int group, nMeshLoader* loader, nOpendeTriMesh* trimesh)
{
    if (loader)
        return readGroup(loader, file, group, trimesh);
    nResource* resource = nResourceServer::Instance()->NewResource("nd3d9mesh", file, nResource::Mesh);
    // The resource is shared by name; one that is already loaded is used as it stands.
    if (!resource->IsLoaded()) {
        resource->SetFilename(file);
        resource->Load();
    }
    nMemoryMeshLoader memory;
    // The memory loader reads from the loaded mesh, so the resource is released only after the
    // group has been read.
    const bool ok = resource->IsLoaded() && readGroup(&memory, file, group, trimesh);
    resource->Release();
    return ok;
}

}  // namespace

ZRV_PCK_Server* ZRV_PCK_Server::m_ptr_singleton = nullptr;

ZRV_PCK_Server::ZRV_PCK_Server()
{
    // One server at a time; the destructor clears the pointer, after which another may be made.
    n_assert(!m_ptr_singleton);
    m_ptr_singleton = this;
}

ZRV_PCK_Server::~ZRV_PCK_Server()
{
    close();
    m_ptr_singleton = nullptr;
}

bool ZRV_PCK_Server::open()
{
    n_printf("ZRV_PCK_Server: Opening PCK server!\n");
    m_best_hit = dContactGeom{};
    nOpendePickServer::SetCameraSource(currentCamera);
    // A reader that is already installed stays.
    if (!nOpendeServer::GetMeshReader())
        nOpendeServer::SetMeshReader(readTriMesh);
    // The guard makes "pick_server" a child of this server.
    nCwdGuard guard(this);
    m_ref_pick_server = static_cast<nOpendePickServer*>(nKernelServer::Instance()->NewNoFail("nopendepickserver", "pick_server"));
    m_b_open = true;
    return true;
}

void ZRV_PCK_Server::close()
{
    // The destructor also calls close, so a second call has to do nothing.
    if (!m_b_open)
        return;
    n_printf("ZRV_PCK_Server: Closing PCK server!\n");
    m_b_open = false;
}

void ZRV_PCK_Server::trigger()
{
    n_assert(m_b_open);
}

void ZRV_PCK_Server::collideCallback(void* data, dGeomID o1, dGeomID o2)
{
    ZRV_PCK_Server* self = static_cast<ZRV_PCK_Server*>(data);
    // ODE gives the pair in either order, so the ray is found by its class.
    const dGeomID ray = dGeomGetClass(o1) == dRayClass ? o1 : o2;
    const dGeomID target = ray == o1 ? o2 : o1;
    dContactGeom contact;
    if (dCollide(ray, target, 1, &contact, sizeof(contact)) < 1)
        return;
    // For a ray, depth is the distance from its start to the hit. Contacts at 8, 5 and 6 leave 5;
    // on a tie the earlier one stays.
    if (!self->m_best_hit.g2 || contact.depth < self->m_best_hit.depth) {
        self->m_best_hit = contact;
        // the geom of the pick space, whichever geom of the pair ODE reports
        self->m_best_hit.g2 = target;
    }
}

ZRV_GO_GameObject* ZRV_PCK_Server::getMouseRayCollision(ZRV_PCK_Space* space, const vector2& mouse)
{
    n_assert(m_b_open);
    line3 line;
    if (!space->isOpened() || !nOpendePickServer::GetMouseRay(mouse.x, mouse.y, line))
        return nullptr;
    // Clearing the geom is enough to forget the last pick: the callback takes the first contact
    // whatever old depth is left.
    m_best_hit.g2 = nullptr;
    m_ref_pick_server->Pick(space->getODESpace(), this, collideCallback, line, PICK_FLAGS);
    if (!m_best_hit.g2)
        return nullptr;
    // addGeom stored the agent as user data on the transform and on the inner geom, so each geom
    // of the pick space gives an agent here.
    ZRV_PCK_Agent* ptr_object = static_cast<ZRV_PCK_Agent*>(dGeomGetData(m_best_hit.g2));
    n_assert(ptr_object);
    return ptr_object->getPickedObject();
}
