#ifndef N_IKSKELETON_H
#define N_IKSKELETON_H
// An IK skeleton (module "nikskeleton"): bones laid over a tree of
// character joints, one bone per joint that has a parent, so that the IK
// server can turn chains of enabled bones towards targets. The joints are
// the skeleton's own (beginJoints with own joints, setJoint, endJoints) or
// an animation mixer's (beginJoints without, addJointExt, endJoints); a
// mixer's joints must outlive the skeleton.
//
// Bone configurations (enabled, limited, fixed axes, angle limits) are
// queued by setBoneConfiguration and applied by the next endJoints. The
// object file of a skeleton holds only configurations: the queued ones and
// those of the bones already set up.
#include "ik/nikbone.h"
#include "ik/nikjointext.h"
#include "anim/ncharjoint.h"
#include "kernel/narray.h"
#include "kernel/nroot.h"
#include <memory>
#include <vector>

class nIKSkeleton : public nRoot
{
public:
    struct BoneConfiguration
    {
        int joint;  // the bone's child joint
        bool enabled;
        bool limited;
        bool fixedX;
        bool fixedY;
        bool fixedZ;
        vector3 minimum;
        vector3 maximum;
    };

    nIKSkeleton();

    void beginJoints(int count, bool ownJoints);
    // Own joints only, parents before their children.
    void setJoint(int index, int parentIndex, const vector3& translation, const quaternion& rotation,
                  const vector3& scale);
    void addJointExt(int index, nCharJoint* joint);
    // Applies the queued configurations and empties the queue.
    void endJoints();

    void updateBones();
    void updateJoints();
    void updateBonesAndFixAxes();
    // Copies the flags and limits of every bone of this skeleton into other's.
    void copyConfiguration(nIKSkeleton* other) const;

    // Act at once on the bone that ends at the joint.
    void setBoneEnabled(int childJointIndex, bool enabled);
    void setBoneDOF(int childJointIndex, bool limited, const vector3& minimum, const vector3& maximum);
    // Queues a configuration. Mode 0: not limited; 1: limited; 2 to 8:
    // limited with fixed axes x, y, z, xy, xz, yz, xyz.
    void setBoneConfiguration(int childJointIndex, bool enabled, int mode, const vector3& minimum,
                              const vector3& maximum);
    // The mode of a mode word; another word is fatal ("Invalid DOF parameter.").
    static int modeOfWord(const char* word);
    static const char* wordOfConfiguration(const BoneConfiguration& config);

    void setIterationsNumber(int iterations) { m_i_iterations = iterations; }
    int getIterationsNumber() const { return m_i_iterations; }
    void setUpdateFromJoints(bool update) { m_b_update_from_joints = update; }
    bool isUpdateFromJoints() const { return m_b_update_from_joints; }

    int getJointsNumber() const { return int(m_arr_joint_exts.size()); }
    int getBonesNumber() const { return int(m_arr_bones.size()); }
    // Record i of the table (null until its joint was added); an index
    // outside the table is fatal.
    nIKJointExt* getJointExt(int i) const;
    nCharJoint* getJoint(int i) const;
    // The bone ending at joint i; null for a root joint.
    nIKBone* getBone(int i) const;
    // Bone i in creation order.
    nIKBone* getBoneAt(int i) const { return m_arr_bones[size_t(i)].get(); }
    int getQueuedConfigurationsNumber() const { return m_arr_bone_configs.Size(); }

    bool SaveCmds(nPersistServer* ps) override;

protected:
    ~nIKSkeleton() override;

private:
    // The bone ending at the joint; a root joint is refused with a log line.
    nIKBone* findBone(int childJointIndex, const char* what) const;
    void applyConfiguration(const BoneConfiguration& config);
    // The configuration a set-up bone would be saved with.
    BoneConfiguration configurationOf(int jointIndex, const nIKBone* bone) const;
    static bool isDefault(const BoneConfiguration& config);
    void saveConfiguration(nPersistServer* ps, const BoneConfiguration& config);

    nArray<nCharJoint> m_arr_joints;
    std::vector<std::unique_ptr<nIKJointExt>> m_arr_joint_exts;
    std::vector<std::unique_ptr<nIKBone>> m_arr_bones;
    int m_i_iterations = 50;
    bool m_b_update_from_joints = true;
    nArray<BoneConfiguration> m_arr_bone_configs;
};

bool nikskeleton_init(nClass* cl, nKernelServer* ks);

#endif
