#ifndef N_TRANSFORMNODE_H
#define N_TRANSFORMNODE_H
// A scene node with its own position, rotation (Euler angles in radians,
// or a quaternion) and scale. Inactive nodes attach nothing; a node locked
// to the viewer takes the viewer's position.
#include "scene/nscenenode.h"
#include "math/transform44.h"

class nTransformNode : public nSceneNode
{
public:
    void SetPosition(const vector3& p) { tform.setposition(p); }
    const vector3& GetPosition() const { return tform.getposition(); }
    void SetEuler(const vector3& e) { tform.seteuler(e); }
    vector3 GetEuler() const { return tform.geteuler(); }
    void SetQuat(const quaternion& q) { tform.setquaternion(q); }
    quaternion GetQuat() const { return tform.getquaternion(); }
    void SetScale(const vector3& s) { tform.setscale(s); }
    const vector3& GetScale() const { return tform.getscale(); }
    // The node's matrix relative to its parent.
    const matrix44& GetTransform() const { return tform.getmatrix(); }
    void SetActive(bool b) { active = b; }
    bool GetActive() const { return active; }
    void SetLockViewer(bool b) { lockViewer = b; }
    bool GetLockViewer() const { return lockViewer; }

    // Rotation set last as Euler angles (else as a quaternion).
    bool IsEulerMode() const { return tform.iseulermode(); }

    bool SaveCmds(nPersistServer* ps) override;
    bool HasTransform() const override { return true; }
    void Attach(nSceneServer* sceneServer, nRenderContext* rc) override;
    // Model transform = own matrix (at the viewer when locked) x parent matrix.
    bool RenderTransform(nSceneServer* sceneServer, nRenderContext* rc, const matrix44& parentMatrix) override;

protected:
    // The own matrix, moved to the viewer's position when locked to it.
    matrix44 ViewerLocked(const matrix44& m) const;

private:
    transform44 tform;
    bool active = true;
    bool lockViewer = false;
};

#endif
