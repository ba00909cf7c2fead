#ifndef HUMANOIDRIG_H
#define HUMANOIDRIG_H
// The joint table of the generated humanoid: y up, facing +z, so its left
// is +x. Bind pose: standing, arms hanging, every joint rotation identity.
// The hero's rig has a second, lower pair of arms ("_lb", "_rb"; the upper
// ones are its hands "lu" and "ru") and lives in its object's own space:
// the root stands 0.9 m below the object's centre and turns the body to
// face +x, so joint space and object space are one.
#include "anim/ncharskeleton.h"
#include <string>
#include <vector>

class HumanoidRig
{
public:
    struct Joint
    {
        std::string name;
        int parent;
        vector3 offset;  // from the parent, in the bind pose
        quaternion rotation;  // the bind rotation: identity but for the hero's root
    };
    enum Kind { HUMANOID, HERO };

    explicit HumanoidRig(Kind kind = HUMANOID);
    bool Has(const std::string& name) const;
    int GetNumJoints() const { return int(joints.size()); }
    const Joint& GetJoint(int index) const { return joints[size_t(index)]; }
    // Fatal for a name the rig does not have.
    int Index(const std::string& name) const;
    // The bind pose as a skeleton, for model-space joint positions.
    nCharSkeleton BuildSkeleton() const;

private:
    void Add(const std::string& name, const std::string& parent, const vector3& offset);
    // Adds the arm or leg of one side; sign is +1 for the left (+x), -1 for the right.
    void AddArm(const char* side, float sign);
    // The hero's lower arm of one side, hanging from the spine.
    void AddLowerArm(const char* side, float sign);
    void AddLeg(const char* side, float sign);

    std::vector<Joint> joints;
};

#endif
