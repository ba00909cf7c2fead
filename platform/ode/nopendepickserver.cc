/*
 * Turns a screen point into a world-space line and casts lines into a space with one reused ray.
 * The camera source is static, so mouse rays need no server object. Pick computes no contacts
 * itself: the callback receives candidate pairs and has to collide them.
 */
#include "ode/nopendepickserver.h"
#include "ode/nopendespace.h"

nOpendePickServer::CameraSource nOpendePickServer::cameraSource = nullptr;

nOpendePickServer::nOpendePickServer() :
    ray(dCreateRay(nullptr, 1))
{
}

nOpendePickServer::~nOpendePickServer()
{
    dGeomDestroy(ray);
}

void nOpendePickServer::SetCameraSource(CameraSource source)
{
    cameraSource = source;
}

bool nOpendePickServer::GetMouseRay(float x, float y, line3& line)
{
    Camera camera;
    return cameraSource && cameraSource(camera) && GetMouseRay(camera, x, y, line);
}

bool nOpendePickServer::GetMouseRay(const Camera& camera, float x, float y, line3& line)
{
    if (!camera.perspective)
        return false;
    const float n = camera.nearPlane;
    const float f = camera.farPlane;
    // With 90 degrees, aspect 4/3 and near plane 1, the half sizes are 1 and 1.333, so x = 1, y =
    // 0 gives (1.333, 1, -1).
    const float halfHeight = std::tan(n_deg2rad(camera.angleOfView) * 0.5f) * n;
    const float halfWidth = camera.aspectRatio * halfHeight;
    // view space looks along -z
    const vector3 nearPoint((x * 2.0f - 1.0f) * halfWidth, (1.0f - y * 2.0f) * halfHeight, -n);
    const vector3 farPoint(nearPoint.x * f / n, nearPoint.y * f / n, -f);
    line.set(camera.invView.transform_coord(nearPoint), camera.invView.transform_coord(farPoint));
    return true;
}

void nOpendePickServer::Pick(nOpendeSpace* space, void* data, dNearCallback* callback, const line3& line, int flags)
{
    const float length = line.len();
    // The negated test also stops a NaN length.
    if (!(length > 0.0f))
        return;
    dGeomRaySet(ray, line.b.x, line.b.y, line.b.z, line.m.x, line.m.y, line.m.z);
    dGeomRaySetLength(ray, length);
    // The ray is shared between picks, so each flag is written both ways, or the last pick's
    // setting would remain.
    dGeomRaySetFirstContact(ray, (flags & FirstContact) ? 1 : 0);
    dGeomRaySetBackfaceCull(ray, (flags & BackfaceCull) ? 1 : 0);
    dGeomRaySetClosestHit(ray, (flags & ClosestHit) ? 1 : 0);
    // An ODE space is itself a geom, which makes this cast valid.
    dSpaceCollide2(ray, reinterpret_cast<dGeomID>(space->GetId()), data, callback);
}
