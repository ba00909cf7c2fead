#ifndef N_IKSERVER_H
#define N_IKSERVER_H
// The IK solver (module "nikserver", made by the start-up script at
// "/sys/servers/ik"): cyclic coordinate descent over the chain of enabled
// bones of an IK skeleton that ends at a joint. It keeps no state; every
// input comes from the skeleton (its iteration limit and whether it reads
// and writes its joints).
#include "ik/nikskeleton.h"
#include "kernel/nroot.h"

class nIKServer : public nRoot
{
public:
    nIKServer();
    // The server constructed last, null once it is gone.
    static nIKServer* Instance() { return s_ptr_instance; }

    // Turns the chain that ends at joint jointIndex (the end of the bone
    // ending there) towards target, a point in the skeleton's model space,
    // until it is within 0.01, the iteration limit is spent or a sweep
    // turns nothing. With the skeleton's update flag set, the chain is read
    // from the joints first and written back and evaluated afterwards.
    void moveBone(nIKSkeleton* skeleton, int jointIndex, const vector3& target) const;

    // Bone visits of the last moveBone, for tests and benchmarks.
    int getLastSteps() const { return m_i_last_steps; }

protected:
    ~nIKServer() override;

private:
    // The topmost bone of the enabled chain that ends with the bone.
    static nIKBone* chainStart(nIKBone* end);
    // Turns the bone so that the effector points at the target; false
    // when the two directions already agree.
    static bool turnBone(nIKBone* bone, const vector3& target, const vector3& effector);
    static void writeBack(nIKSkeleton* skeleton, nIKBone* end, nIKBone* start);

    static nIKServer* s_ptr_instance;
    mutable int m_i_last_steps = 0;
};

bool nikserver_init(nClass* cl, nKernelServer* ks);

#endif
