#pragma once
#include "math/matrix44.h"

// Position, rotation and scale with a lazily rebuilt matrix = S * R * T (row vectors).
// Rotation is held either as Euler angles or as a quaternion, whichever was set last.
class transform44 {
public:
    void setposition(const vector3& p) { position = p; dirty = true; }
    const vector3& getposition() const { return position; }

    void seteuler(const vector3& e) { euler = e; eulermode = true; dirty = true; }
    vector3 geteuler() const { return eulermode ? euler : matrix33(quat).get_euler(); }

    void setquaternion(const quaternion& q) { quat = q; eulermode = false; dirty = true; }
    quaternion getquaternion() const {
        if (!eulermode) return quat;
        quaternion q;
        q.set_euler(euler);
        return q;
    }

    bool iseulermode() const { return eulermode; }

    void setscale(const vector3& s) { scale = s; dirty = true; }
    const vector3& getscale() const { return scale; }

    // Splits m into scale, quaternion and position; shear and projection are dropped.
    void setmatrix(const matrix44& m) {
        scale = m.get_scale();
        setquaternion(m.get_quaternion());
        position = m.get_translation();
    }

    const matrix44& getmatrix() const {
        if (dirty) {
            matrix33 r;
            if (eulermode) r.set_euler(euler);
            else r.set(quat);
            matrix.ident();
            matrix.scale(scale);
            matrix = matrix * matrix44(r);
            matrix.translate(position);
            dirty = false;
        }
        return matrix;
    }

private:
    vector3 position;
    vector3 euler;
    quaternion quat;
    vector3 scale{1.0f, 1.0f, 1.0f};
    bool eulermode = true;
    mutable bool dirty = false;
    mutable matrix44 matrix;
};
