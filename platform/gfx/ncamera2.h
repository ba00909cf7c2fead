/*
 * Stores the parameters of both kinds of camera side by side and turns the active kind into a
 * matrix on request. SetPerspective and SetOrthogonal choose the kind and share the near and far
 * planes; the single setters change one value and leave the kind alone. The matrix is not cached,
 * so GetProjection reflects the latest values.
 */
#ifndef N_CAMERA2_H
#define N_CAMERA2_H
// A camera description: perspective (angle of view in degrees, aspect,
// near, far) or orthogonal (width, height, near, far), with its projection
// for right-handed view space looking along -z.
#include "math/matrix44.h"

class nCamera2
{
public:
    enum Type { Perspective, Orthogonal };

    void SetPerspective(float aovDegrees, float aspectRatio, float nearZ, float farZ)
    {
        type = Perspective;
        angleOfView = aovDegrees;
        aspect = aspectRatio;
        nearPlane = nearZ;
        farPlane = farZ;
    }
    void SetOrthogonal(float w, float h, float nearZ, float farZ)
    {
        type = Orthogonal;
        width = w;
        height = h;
        nearPlane = nearZ;
        farPlane = farZ;
    }
    Type GetType() const { return type; }
    // Has no effect on the projection while the type is Orthogonal; the same goes for the aspect
    // ratio.
    void SetAngleOfView(float degrees) { angleOfView = degrees; }
    float GetAngleOfView() const { return angleOfView; }
    void SetAspectRatio(float a) { aspect = a; }
    float GetAspectRatio() const { return aspect; }
    void SetNearPlane(float z) { nearPlane = z; }
    float GetNearPlane() const { return nearPlane; }
    void SetFarPlane(float z) { farPlane = z; }
    float GetFarPlane() const { return farPlane; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }

    matrix44 GetProjection() const
    {
        if (type == Orthogonal)
            return matrix44::orthoRh(width, height, nearPlane, farPlane);
        // The angle is passed in radians: the default 60 degrees becomes about 1.047.
        return matrix44::perspFovRh(n_deg2rad(angleOfView), aspect, nearPlane, farPlane);
    }

private:
    Type type = Perspective;
    float angleOfView = 60.0f;
    float aspect = 4.0f / 3.0f;
    float nearPlane = 0.1f;
    float farPlane = 5000.0f;
    float width = 1.0f;
    float height = 1.0f;
};

#endif
