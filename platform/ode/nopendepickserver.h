#ifndef N_OPENDEPICKSERVER_H
#define N_OPENDEPICKSERVER_H
// Mouse rays and ray casts into one space. The mouse ray comes from the
// current camera, which the graphics server describes through the camera
// source it installs.
#include "kernel/nroot.h"
#include "math/matrix44.h"
#include "math/line.h"
#include <ode/ode.h>

class nOpendeSpace;

class nOpendePickServer : public nRoot
{
public:
    // What a mouse ray needs of a camera.
    struct Camera
    {
        bool perspective = true;
        float angleOfView = 60.0f;  // vertical, degrees
        float aspectRatio = 4.0f / 3.0f;
        float nearPlane = 0.1f;
        float farPlane = 500.0f;
        matrix44 invView;  // camera to world (row vectors)
    };
    // Describes the current camera; false when there is none.
    typedef bool (*CameraSource)(Camera& out);

    // Flag word of Pick.
    enum
    {
        FirstContact = 1,
        ClosestHit = 2,
        BackfaceCull = 4,
    };

    nOpendePickServer();
    ~nOpendePickServer() override;

    static void SetCameraSource(CameraSource source);
    // The world-space line from the near to the far plane through the screen
    // point (x from the left, y from the top, both in [0, 1]). Without a
    // current perspective camera the line is left as it was and the answer
    // is false.
    static bool GetMouseRay(float x, float y, line3& line);
    static bool GetMouseRay(const Camera& camera, float x, float y, line3& line);

    // Places the server's ray on the line (its length is the line's) with
    // the flags, and runs dSpaceCollide2 of the ray against the space. A line
    // of no length touches nothing.
    void Pick(nOpendeSpace* space, void* data, dNearCallback* callback, const line3& line, int flags);
    dGeomID GetRay() const { return ray; }

private:
    static CameraSource cameraSource;
    dGeomID ray;
};

#endif
