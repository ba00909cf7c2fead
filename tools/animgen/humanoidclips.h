#ifndef HUMANOIDCLIPS_H
#define HUMANOIDCLIPS_H
// The humanoid's clips, made from a few sine curves over one cycle:
// idle (breathing, looking about), walk, run, turning steps, attack, hit
// and talk, all on the spot, and a fall that ends lying on the ground.
#include "anim/nanimgroup.h"
#include "humanoidrig.h"
#include <functional>
#include <string>
#include <utility>
#include <vector>

class HumanoidClips
{
public:
    explicit HumanoidClips(const HumanoidRig& rig) : rig(rig) {}
    // idle, walk, run, turn_l, turn_r, attack, hit, death, death2, talk:
    // animation states 0 to 9; then the hero's walk_back, walk_left,
    // walk_right, walk_fl, walk_fr, walk_bl, walk_br and the same for run.
    nArray<nAnimGroup> Build() const;
    // Further timelines of the hero's tracks that play one of the clips
    // above: {timeline name, clip name}.
    typedef std::vector<std::pair<std::string, std::string>> Aliases;
    static Aliases HeroAliases();

    // The four-armed hero's clips: the clips above, the IK pose (arms
    // forward), the two reloads and per hand pick, punch, strike and drop;
    // with the aliases of its other tracks whose hand actions end by themselves.
    nArray<nAnimGroup> BuildZorvan() const;
    static Aliases ZorvanAliases();
    static const char* const Hands[4];

private:
    // Euler angles (radians, x then y then z) per joint and the hips' lift.
    class Pose
    {
    public:
        Pose(const HumanoidRig& rig) : rig(rig), euler(size_t(rig.GetNumJoints())) {}
        void Turn(const char* joint, const vector3& angles) { euler[size_t(rig.Index(joint))] = angles; }
        // Left and right mirrored: x swings alike, y and z turn the other way.
        void TurnSides(const char* joint, float xLeft, float xRight, float y = 0.0f, float z = 0.0f);
        vector3 Translation(int joint) const;
        quaternion Rotation(int joint) const;

        float hipsLift = 0.0f;

    private:
        const HumanoidRig& rig;
        std::vector<vector3> euler;
    };
    typedef std::function<void(float phase, Pose& pose)> PoseFunc;

    nAnimGroup Clip(const char* name, int numKeys, float keyTime, const PoseFunc& poseAt,
                    nAnimGroup::LoopType loop = nAnimGroup::Repeat) const;
    void AppendMoves(nArray<nAnimGroup>& groups, const char* base, float stride, int numKeys) const;
    static void Idle(float phase, Pose& pose);
    // stride scales the swing of legs and arms; 1 walks, 2 runs.
    static void Stride(float phase, float stride, Pose& pose);
    static void TurnStep(float phase, float side, Pose& pose);
    static void Attack(float phase, Pose& pose);
    static void Hit(float phase, Pose& pose);
    static void Fall(float phase, Pose& pose);
    static void Talk(float phase, Pose& pose);
    static void AimForward(Pose& pose);
    // The joint name of a hand's arm: "upperarm" and "lb" give "upperarm_lb".
    static std::string ArmJoint(const char* joint, const char* hand);

    const HumanoidRig& rig;
};

#endif
