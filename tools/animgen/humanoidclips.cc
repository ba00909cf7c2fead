/*
 * Turns short formulas over a cycle phase from 0 to 1 into keyed animation groups for a rig. A
 * pose function gets a fresh Pose and sets joint angles and the hips' height; Clip calls it once
 * per key, then reads the poses back joint by joint into curves. Build collects the common clips,
 * and BuildZorvan puts the hand clips of the four-armed rig behind them. Setting a joint's angles
 * replaces what was set before, so a pose function that builds on another must call it first and
 * override joints afterwards.
 */
#include "humanoidclips.h"
#include <cmath>

namespace {

float Wave(float phase, float offset = 0.0f) { return std::sin(N_TWO_PI * (phase + offset)); }
// The positive half of the wave: a hump during the first half cycle, then 0. Lift(0.25) is 1,
// Lift(0.75) is 0.
float Lift(float phase, float offset = 0.0f) { return n_max(0.0f, Wave(phase, offset)); }

}  // namespace

// Only a joint with a "_lb" twin takes the second branch, so legs turn as one pair on either rig
// while the hero's arms turn as two. A lower arm that should differ needs its own Turn after this
// call, as in AimForward.
void HumanoidClips::Pose::TurnSides(const char* joint, float xLeft, float xRight, float y, float z)
{
    const std::string name(joint);
    Turn((name + "_l").c_str(), {xLeft, y, z});
    Turn((name + "_r").c_str(), {xRight, -y, -z});
    // the hero's lower arms move with the upper ones of their side
    if (rig.Has(name + "_lb")) {
        Turn((name + "_lb").c_str(), {xLeft, y, z});
        Turn((name + "_rb").c_str(), {xRight, -y, -z});
    }
}

vector3 HumanoidClips::Pose::Translation(int joint) const
{
    vector3 t = rig.GetJoint(joint).offset;
    if (rig.GetJoint(joint).name == "hips")
        t.y += hipsLift;
    return t;
}

// The pose's turn is combined with the bind rotation, not put in its place, so the hero's root
// keeps facing +x although no pose function turns it.
quaternion HumanoidClips::Pose::Rotation(int joint) const
{
    quaternion q;
    q.set_euler(euler[size_t(joint)]);
    return rig.GetJoint(joint).rotation * q;
}

nArray<nAnimGroup> HumanoidClips::Build() const
{
    nArray<nAnimGroup> groups;
    // The position in this array is the index by which a timeline picks its clip, so the first ten
    // must keep their places.
    groups.Append(Clip("idle", 24, 0.1f, Idle));
    groups.Append(Clip("walk", 20, 0.05f, [](float p, Pose& pose) { Stride(p, 1.0f, pose); }));
    groups.Append(Clip("run", 12, 0.05f, [](float p, Pose& pose) { Stride(p, 2.0f, pose); }));
    groups.Append(Clip("turn_l", 16, 0.05f, [](float p, Pose& pose) { TurnStep(p, 1.0f, pose); }));
    groups.Append(Clip("turn_r", 16, 0.05f, [](float p, Pose& pose) { TurnStep(p, -1.0f, pose); }));
    groups.Append(Clip("attack", 12, 0.05f, Attack));
    groups.Append(Clip("hit", 10, 0.04f, Hit));
    groups.Append(Clip("death", 20, 0.06f, Fall, nAnimGroup::Clamp));
    // Holds the end of the fall: phase 1 is also the last key of death, 19/19, so the two join
    // without a jump. Both keys are equal, and Clip cuts the curves down to one.
    groups.Append(Clip("death2", 2, 0.5f, [](float, Pose& pose) { Fall(1.0f, pose); }));
    groups.Append(Clip("talk", 16, 0.06f, Talk));
    AppendMoves(groups, "walk", 1.0f, 20);
    AppendMoves(groups, "run", 2.0f, 12);
    return groups;
}

HumanoidClips::Aliases HumanoidClips::HeroAliases()
{
    return {{"shoot", "attack"},    {"reload", "attack"},  {"drop", "hit"},         {"throw", "attack"},
            {"pick_lu", "attack"},  {"pick_ru", "attack"}, {"pick_lb", "attack"},   {"pick_rb", "attack"},
            {"work", "attack"},     {"work2", "attack"},   {"use", "attack"},       {"workdown", "hit"},
            {"workdown2", "hit"},   {"jump", "idle"},      {"IK", "idle"}};
}

// The hero's steps in the other directions: backwards the cycle runs the
// other way round, to the sides the hips turn towards the step.
void HumanoidClips::AppendMoves(nArray<nAnimGroup>& groups, const char* base, float stride, int numKeys) const
{
    struct Move
    {
        const char* suffix;
        bool back;
        float side;
    };
    static const Move moves[] = {{"_back", true, 0.0f}, {"_left", false, 0.5f}, {"_right", false, -0.5f},
                                 {"_fl", false, 0.25f},  {"_fr", false, -0.25f}, {"_bl", true, -0.25f},
                                 {"_br", true, 0.25f}};
    for (const Move& move : moves) {
        const std::string name = std::string(base) + move.suffix;
        // The turn must follow Stride, as it replaces the sway Stride gave the hips. Even the
        // "_back" moves, with side 0, therefore keep their hips still.
        groups.Append(Clip(name.c_str(), numKeys, 0.05f, [stride, move](float p, Pose& pose) {
            Stride(move.back ? 1.0f - p : p, stride, pose);
            pose.Turn("hips", {0, move.side, 0});
        }));
    }
}

// Keys at phases 0, 1/n, ..: the repeating group closes the cycle itself; a
// clip that plays once ends on phase 1. Values that never change become
// one-key curves.
nAnimGroup HumanoidClips::Clip(const char* name, int numKeys, float keyTime, const PoseFunc& poseAt,
                               nAnimGroup::LoopType loop) const
{
    // Walk's 20 keys sample 0/20 to 19/20 and leave phase 1 to the return to key 0; death's 20
    // keys run from 0/19 to 19/19. A clip that plays once needs at least two keys, or the phase is
    // divided by zero.
    const int steps = loop == nAnimGroup::Repeat ? numKeys : numKeys - 1;
    std::vector<Pose> poses;
    for (int k = 0; k < numKeys; ++k) {
        poses.emplace_back(rig);
        poseAt(float(k) / float(steps), poses.back());
    }
    nAnimGroup group;
    group.SetName(name);
    group.Setup(numKeys, keyTime, loop);
    // Joint j owns curves 3j to 3j + 2, always translation, rotation, scale, so the joint order of
    // the rig is also the curve order.
    for (int j = 0; j < rig.GetNumJoints(); ++j) {
        nAnimCurve t(nAnimCurve::Translation), r(nAnimCurve::Rotation), s(nAnimCurve::Scale);
        for (const Pose& pose : poses) {
            t.AddKey(vector4(pose.Translation(j), 0.0f));
            const quaternion q = pose.Rotation(j);
            r.AddKey(vector4(q.x, q.y, q.z, q.w));
        }
        s.AddKey(vector4(1, 1, 1, 0));
        // Only keys equal to the first one are dropped, so a joint that moves slightly keeps them
        // all. Translation shrinks to one key for every joint but the hips, the only one
        // Pose::Translation shifts.
        for (nAnimCurve* curve : {&t, &r}) {
            bool constant = true;
            for (int k = 1; k < curve->GetNumKeys(); ++k)
                constant = constant && curve->GetKeyAt(k) == curve->GetKeyAt(0);
            if (constant) {
                nAnimCurve one(curve->GetKind());
                one.AddKey(curve->GetKeyAt(0));
                *curve = one;
            }
        }
        group.AddCurve(t);
        group.AddCurve(r);
        group.AddCurve(s);
    }
    return group;
}

void HumanoidClips::Idle(float p, Pose& pose)
{
    const float breath = Wave(p);
    pose.hipsLift = -0.005f * (1.0f + breath);
    pose.Turn("chest", {0.02f * breath, 0, 0});
    pose.Turn("neck", {-0.02f * breath, 0, 0});
    pose.Turn("head", {0.03f, 0.25f * Wave(p, 0.1f), 0});
    pose.TurnSides("upperarm", 0.03f * breath, 0.03f * breath, 0.0f, 0.1f + 0.02f * breath);
    pose.TurnSides("forearm", -0.15f, -0.15f);
    pose.TurnSides("shin", 0.05f, 0.05f);
    pose.TurnSides("foot", -0.05f, -0.05f);
}

// A positive x turn swings a hanging limb backwards, a negative one forwards.
// The left leg leads at phase 0; each arm swings against its leg.
void HumanoidClips::Stride(float p, float stride, Pose& pose)
{
    const float swing = Wave(p);
    // The hips bob twice per cycle, once per step, and a longer stride lowers their middle: a walk
    // moves them between -0.02 and 0.02, a run between -0.07 and 0.01.
    pose.hipsLift = 0.02f * stride * std::cos(2.0f * N_TWO_PI * p) - 0.03f * (stride - 1.0f);
    pose.Turn("hips", {0, 0.08f * swing, 0});
    pose.Turn("spine", {0.04f + 0.08f * (stride - 1.0f), -0.04f * swing, 0});
    pose.Turn("chest", {0, -0.06f * swing, 0});
    pose.Turn("head", {-0.04f * stride, 0.02f * swing, 0});

    const float thighL = -0.4f * stride * swing, thighR = 0.4f * stride * swing;
    // The left knee bends from phase 0.4 to 0.9, deepest at 0.65, just before its thigh is
    // farthest back at 0.75. The right knee does the same half a cycle apart.
    const float kneeL = 0.1f + 0.55f * stride * Lift(p, 0.6f);
    const float kneeR = 0.1f + 0.55f * stride * Lift(p, 0.1f);
    // At phase 0.25 of a walk swing is 1: the left thigh is forward at -0.4 and its knee at 0.1,
    // so the foot gets -0.7 * -0.3 = 0.21 and undoes seven tenths of the leg's tilt.
    pose.TurnSides("thigh", thighL, thighR);
    pose.TurnSides("shin", kneeL, kneeR);
    // Keeps the feet close to flat.
    pose.TurnSides("foot", -0.7f * (thighL + kneeL), -0.7f * (thighR + kneeR));

    pose.TurnSides("upperarm", 0.3f * stride * swing, -0.3f * stride * swing, 0.0f, 0.08f);
    // The elbow bend grows from -0.2 at a walk to -0.65 at a run, and each forearm adds up to 0.15
    // while its own upper arm is forward.
    const float elbow = -0.2f - 0.45f * (stride - 1.0f);
    pose.TurnSides("forearm", elbow - 0.15f * Lift(p, 0.5f), elbow - 0.15f * Lift(p));
}

// Short steps on the spot with the hips turned towards the side (+1 left).
void HumanoidClips::TurnStep(float p, float side, Pose& pose)
{
    Stride(p, 0.4f, pose);
    pose.Turn("hips", {0, 0.3f * side, 0});
}

// The right arm swings forward and back once per cycle.
void HumanoidClips::Attack(float p, Pose& pose)
{
    // The blow fills the first half of the cycle and the rest is a pause. With 12 keys 0.05 apart
    // the peak at phase 0.25 is key 3, at time 0.15, where NpcClips fires the gun; change one and
    // the other must follow.
    const float swing = Lift(p);
    pose.Turn("chest", {0, -0.25f * swing, 0});
    pose.TurnSides("upperarm", 0.0f, -1.4f * swing, 0.0f, 0.1f);
    pose.TurnSides("forearm", -0.15f, -0.15f - 0.5f * swing);
}

// A flinch: the upper body jerks back and recovers.
void HumanoidClips::Hit(float p, Pose& pose)
{
    const float jerk = Lift(p * 0.5f);
    pose.Turn("spine", {-0.3f * jerk, 0, 0});
    pose.Turn("head", {-0.4f * jerk, 0, 0});
    pose.TurnSides("upperarm", 0.3f * jerk, 0.3f * jerk, 0.0f, 0.3f * jerk);
    pose.TurnSides("forearm", -0.5f * jerk, -0.5f * jerk);
}

// Falls forwards onto the ground and lies there; phase 1 is the lying pose.
void HumanoidClips::Fall(float p, Pose& pose)
{
    // Squaring makes the body gather speed: at phase 0.5 the hips have sunk only a quarter of the
    // way, 0.205 of 0.82. At phase 1 they lie 0.95 - 0.82 = 0.13 above the root.
    const float down = p * p;
    pose.hipsLift = -0.82f * down;
    pose.Turn("hips", {1.5f * down, 0, 0});
    pose.Turn("head", {-0.3f * p, 0.4f * down, 0});
    pose.TurnSides("upperarm", -0.8f * p, -0.6f * p, 0.0f, 0.5f * p);
    pose.TurnSides("shin", 0.3f * p, 0.1f * p);
}

// Nods and gestures with the forearms.
void HumanoidClips::Talk(float p, Pose& pose)
{
    Idle(p, pose);
    pose.Turn("head", {0.12f * Wave(p * 2.0f), 0.1f * Wave(p), 0});
    pose.TurnSides("forearm", -0.6f - 0.3f * Lift(p), -0.6f - 0.3f * Lift(p, 0.5f));
}

// ---- the four-armed hero ----

const char* const HumanoidClips::Hands[4] = {"lu", "ru", "lb", "rb"};

std::string HumanoidClips::ArmJoint(const char* joint, const char* hand)
{
    const std::string h(hand);
    return std::string(joint) + (h == "lu" ? "_l" : h == "ru" ? "_r" : "_" + h);
}

// Both pairs of arms straight forward, the lower ones a little lower.
void HumanoidClips::AimForward(Pose& pose)
{
    pose.TurnSides("upperarm", -N_HALF_PI, -N_HALF_PI);
    pose.Turn("upperarm_lb", {-1.3f, 0, 0});
    pose.Turn("upperarm_rb", {-1.3f, 0, 0});
}

// Needs the HERO rig, since the lower arm names are fatal on the plain one. The 24 common clips
// keep their indices; IK becomes 24, the reloads 25 and 26, and each hand then adds four.
nArray<nAnimGroup> HumanoidClips::BuildZorvan() const
{
    nArray<nAnimGroup> groups = Build();
    groups.Append(Clip("IK", 2, 0.5f, [](float, Pose& pose) { AimForward(pose); }));
    const char* const pairs[2][3] = {{"reload_lu_rb", "lu", "rb"}, {"reload_lb_ru", "lb", "ru"}};
    for (const auto& pair : pairs) {
        const std::string a = ArmJoint("forearm", pair[1]), b = ArmJoint("forearm", pair[2]);
        const std::string ua = ArmJoint("upperarm", pair[1]), ub = ArmJoint("upperarm", pair[2]);
        groups.Append(Clip(pair[0], 16, 0.05f, [a, b, ua, ub](float p, Pose& pose) {
            // Half a sine wave starts at 0, peaks at phase 0.5 and returns at phase 1, so a clip
            // that holds its last key ends where it began. The hand clips below use the same
            // curve.
            const float bend = std::sin(N_PI * p);
            pose.Turn(ua.c_str(), {-0.8f * bend, 0, 0});
            pose.Turn(ub.c_str(), {-0.8f * bend, 0, 0});
            pose.Turn(a.c_str(), {-1.4f * bend, 0, 0});
            pose.Turn(b.c_str(), {-1.4f * bend, 0, 0});
        }, nAnimGroup::Clamp));
    }
    for (const char* hand : Hands) {
        const std::string h(hand), upper = ArmJoint("upperarm", hand), fore = ArmJoint("forearm", hand);
        groups.Append(Clip(("pick_" + h).c_str(), 20, 0.05f, [upper](float p, Pose& pose) {
            const float down = std::sin(N_PI * p);
            pose.hipsLift = -0.25f * down;
            pose.Turn("spine", {0.5f * down, 0, 0});
            pose.Turn(upper.c_str(), {-0.6f * down, 0, 0});
        }, nAnimGroup::Clamp));
        groups.Append(Clip(("punch_" + h).c_str(), 10, 0.04f, [upper](float p, Pose& pose) {
            pose.Turn(upper.c_str(), {-1.4f * std::sin(N_PI * p), 0, 0});
        }, nAnimGroup::Clamp));
        groups.Append(Clip(("strike_" + h).c_str(), 12, 0.04f, [upper, fore](float p, Pose& pose) {
            pose.Turn(upper.c_str(), {-1.2f * std::sin(N_PI * p), 0, 0.4f * std::sin(N_TWO_PI * p)});
            pose.Turn(fore.c_str(), {-0.4f * std::sin(N_PI * p), 0, 0});
        }, nAnimGroup::Clamp));
        groups.Append(Clip(("drop_" + h).c_str(), 10, 0.05f, [upper](float p, Pose& pose) {
            pose.Turn(upper.c_str(), {-0.8f * std::sin(N_PI * p), 0, 0});
        }, nAnimGroup::Clamp));
    }
    return groups;
}

// Unlike HeroAliases this has no IK or pick entries: BuildZorvan makes real clips of those names,
// and an alias would add a second timeline under the same name.
HumanoidClips::Aliases HumanoidClips::ZorvanAliases()
{
    return {{"shoot", "attack"}, {"reload", "attack"}, {"drop", "hit"},      {"throw", "attack"},
            {"work", "attack"},  {"work2", "attack"},  {"use", "attack"},    {"workdown", "hit"},
            {"workdown2", "hit"}, {"jump", "idle"}};
}
