/*
 * Builds the joint table that the clips and the mixer file index into. The constructor adds joints
 * from the root outwards, because Add looks up the parent by name and that lookup is fatal if the
 * parent isn't there yet. The order of the calls fixes the joint indices. Lookups scan the table
 * from the front.
 */
#include "humanoidrig.h"
#include "kernel/nlog.h"

HumanoidRig::HumanoidRig(Kind kind)
{
    quaternion facing;
    if (kind == HERO)
        facing.set_rotate_y(N_HALF_PI);
    // Added directly, as Add would ask for a parent; -1 marks that there is none.
    joints.push_back({"root", -1, kind == HERO ? vector3(0, -0.9f, 0) : vector3(0, 0, 0), facing});
    Add("hips", "root", {0, 0.95f, 0});
    Add("spine", "hips", {0, 0.1f, 0});
    Add("chest", "spine", {0, 0.2f, 0});
    Add("neck", "chest", {0, 0.22f, 0});
    Add("head", "neck", {0, 0.08f, 0});
    AddArm("l", 1.0f);
    AddArm("r", -1.0f);
    AddLeg("l", 1.0f);
    AddLeg("r", -1.0f);
    // The lower arms come last, so the first 22 joints have the same indices in both rigs; the
    // hero's has 30.
    if (kind == HERO) {
        AddLowerArm("lb", 1.0f);
        AddLowerArm("rb", -1.0f);
    }
}

void HumanoidRig::AddLowerArm(const char* side, float sign)
{
    const std::string s = std::string("_") + side;
    Add("shoulder" + s, "spine", {sign * 0.06f, 0.12f, 0.02f});
    Add("upperarm" + s, "shoulder" + s, {sign * 0.11f, 0, 0});
    Add("forearm" + s, "upperarm" + s, {0, -0.25f, 0});
    Add("hand" + s, "forearm" + s, {0, -0.22f, 0});
}

bool HumanoidRig::Has(const std::string& name) const
{
    for (const Joint& joint : joints)
        if (joint.name == name)
            return true;
    return false;
}

void HumanoidRig::AddArm(const char* side, float sign)
{
    const std::string s = std::string("_") + side;
    Add("shoulder" + s, "chest", {sign * 0.06f, 0.17f, 0});
    Add("upperarm" + s, "shoulder" + s, {sign * 0.12f, 0, 0});
    Add("forearm" + s, "upperarm" + s, {0, -0.28f, 0});
    Add("hand" + s, "forearm" + s, {0, -0.25f, 0});
}

void HumanoidRig::AddLeg(const char* side, float sign)
{
    const std::string s = std::string("_") + side;
    // The leg's offsets sum to the hips' height: 0.95 - 0.05 - 0.42 - 0.42 - 0.06 = 0, which puts
    // the toes level with the root. Change one length and the hips' offset must change with it.
    Add("thigh" + s, "hips", {sign * 0.09f, -0.05f, 0});
    Add("shin" + s, "thigh" + s, {0, -0.42f, 0});
    Add("foot" + s, "shin" + s, {0, -0.42f, 0});
    Add("toe" + s, "foot" + s, {0, -0.06f, 0.12f});
}

void HumanoidRig::Add(const std::string& name, const std::string& parent, const vector3& offset)
{
    joints.push_back({name, Index(parent), offset, quaternion()});
}

int HumanoidRig::Index(const std::string& name) const
{
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name)
            return int(i);
    n_error("HumanoidRig: no joint '%s'\n", name.c_str());
}

nCharSkeleton HumanoidRig::BuildSkeleton() const
{
    nCharSkeleton skeleton;
    skeleton.BeginJoints(GetNumJoints());
    for (int i = 0; i < GetNumJoints(); ++i)
        skeleton.SetJoint(i, joints[size_t(i)].parent, joints[size_t(i)].offset, joints[size_t(i)].rotation,
                          vector3(1, 1, 1));
    return skeleton;
}
