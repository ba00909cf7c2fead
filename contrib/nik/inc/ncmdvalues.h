#ifndef N_CMDVALUES_H
#define N_CMDVALUES_H
// Vectors and quaternions as runs of float arguments of a script command,
// shared by the command handlers and save commands of the nik and nvlx
// packages.
#include "kernel/ncmd.h"
#include "math/quaternion.h"
#include "math/vector3.h"

class nCmdValues
{
public:
    static vector3 inVector3(nCmd* cmd)
    {
        const float x = cmd->In()->GetF();
        const float y = cmd->In()->GetF();
        const float z = cmd->In()->GetF();
        return vector3(x, y, z);
    }
    static quaternion inQuaternion(nCmd* cmd)
    {
        const vector3 v = inVector3(cmd);
        return quaternion(v.x, v.y, v.z, cmd->In()->GetF());
    }
    static void outVector3(nCmd* cmd, const vector3& v)
    {
        cmd->Out()->SetF(v.x);
        cmd->Out()->SetF(v.y);
        cmd->Out()->SetF(v.z);
    }
    static void outQuaternion(nCmd* cmd, const quaternion& q)
    {
        outVector3(cmd, vector3(q.x, q.y, q.z));
        cmd->Out()->SetF(q.w);
    }
    // The same runs as inputs of a command being written.
    static void putVector3(nCmd* cmd, const vector3& v)
    {
        cmd->In()->SetF(v.x);
        cmd->In()->SetF(v.y);
        cmd->In()->SetF(v.z);
    }
    static void putQuaternion(nCmd* cmd, const quaternion& q)
    {
        putVector3(cmd, vector3(q.x, q.y, q.z));
        cmd->In()->SetF(q.w);
    }
};

#endif
