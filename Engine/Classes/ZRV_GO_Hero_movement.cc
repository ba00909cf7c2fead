// The player's keys, walking relative to the aim point and facing it.
#include "ZRV_GO_Hero.h"
#include "ZRV_Game.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_Settings.h"
#include "ik/nikbone.h"
#include "input/ninputserver.h"
#include <algorithm>
#include <cmath>

// Walk mode halves the block's walk speed.
static const float WALK_MODE_FACTOR = 0.5f;
// This is compared with the cosine of the angle left to turn, and acos(0.9999) is about 0.014 rad,
// so less than about 0.8 degrees counts as facing.
static const float ALIGNED = 0.9999f;
// The smallest frame time that turnTowards divides by, so a zero-length frame gives no infinite
// turn speed.
static const float MIN_STEP = 0.00001f;
// Shorter directions have no heading to walk or turn to.
static const float MIN_DIRECTION = 1e-7f;

// Without settings nothing ever activates game input.
static bool isGameInputActive()
{
    ZRV_Game* game = ZRV_Game::getInstance();
    ZRV_Settings* settings = game ? game->getSettings() : nullptr;
    return settings && settings->isGameInputActive();
}

// A running special action takes the whole frame: the keys are not read then, and
// m_i_movement_flags keeps its last value until the action ends.
void ZRV_GO_Hero::handleInput(float dt)
{
    if (!isGameInputActive())
        return;
    if (getSpecialAction() != S_NONE) {
        updateSpecialAction();
        return;
    }
    handleMovementInput();
    handleHandSelection();
    handleActionInput(dt);
    handleDialogInput();
    handlePowerInput();
}

void ZRV_GO_Hero::handleMovementInput()
{
    nInputServer* input = nInputServer::Instance();
    if (!input)
        return;
    // Only the walk mode outlasts a frame. The direction bits are rebuilt from the keys each time,
    // so a released key drops out by itself.
    int flags = m_i_movement_flags & M_WALK_MODE;
    if (input->GetButton("walk"))
        flags ^= M_WALK_MODE;
    if (input->GetButton("fwd"))
        flags |= M_FORWARD;
    if (input->GetButton("back"))
        flags |= M_BACK;
    if (input->GetButton("cleft"))
        flags |= M_LEFT;
    if (input->GetButton("cright"))
        flags |= M_RIGHT;
    // This runs even with unchanged flags, because the aim point and the hero move and change the
    // heading. It must also come before selectMovementTrack, which reads the walk speed set here.
    applyMovementFlags(flags);
    if (flags != m_i_movement_flags) {
        selectMovementTrack(flags);
        m_i_movement_flags = flags;
    }
}

// Forward is towards the aim point; forward wins over back, left over right.
void ZRV_GO_Hero::applyMovementFlags(int flags)
{
    // The comparison stands for "no direction bit set". It relies on M_WALK_MODE lying below
    // M_FORWARD and on the other direction bits lying above it.
    if (flags < M_FORWARD) {
        setWalkSpeed(0.0f);
        return;
    }
    vector3 d = m_v_aim_point - getPosition();
    d.y = 0.0f;
    vector3 w;
    if (flags & M_FORWARD)
        w = d;
    else if (flags & M_BACK)
        w = d * -1.0f;
    // The sideways vector is the flat aim vector turned by a quarter, with the same length, so
    // diagonals come out at 45 degrees. With d = (1, 0, 0), forward and left give (1, 0, -1),
    // which norm() makes about (0.71, 0, -0.71).
    if (flags & M_LEFT)
        w += vector3(d.z, 0.0f, -d.x);
    else if (flags & M_RIGHT)
        w += vector3(-d.z, 0.0f, d.x);
    // Standing on the aim point leaves nothing to normalise, so the hero stops although a key is
    // held.
    if (w.len() < MIN_DIRECTION) {
        setWalkSpeed(0.0f);
        return;
    }
    w.norm();
    setWalkDirection(w);
    float speed = getActorParams()->getWalkSpeed();
    if (flags & M_WALK_MODE)
        speed *= WALK_MODE_FACTOR;
    setWalkSpeed(float(speed * getTimeScale()));
}

// Each gait has eight tracks in a row: forward, back, left, right, then the four diagonals.
// Running back and right gives H_RUN + 7. Opposite keys are settled as in applyMovementFlags, so
// the track fits the motion; -1 means no direction.
int ZRV_GO_Hero::movementTrack(int flags) const
{
    const bool left = flags & M_LEFT;
    const bool right = !left && (flags & M_RIGHT);
    int offset;
    if (flags & M_FORWARD)
        offset = left ? 4 : right ? 5 : 0;
    else if (flags & M_BACK)
        offset = left ? 6 : right ? 7 : 1;
    else if (left || right)
        offset = left ? 2 : 3;
    else
        return -1;
    return ((flags & M_WALK_MODE) ? H_WALK : H_RUN) + offset;
}

void ZRV_GO_Hero::stopTracks(int first, int last)
{
    for (int track = first; track <= last; track++)
        stopTrack(track);
}

void ZRV_GO_Hero::selectMovementTrack(int flags)
{
    // The speed decides before the flags do, so a held key without a usable heading plays no
    // track. The range spans both gaits and needs the H_WALK tracks to come before the H_RUN ones.
    if (!(getWalkSpeed() > 0.0f)) {
        stopTracks(H_WALK, H_RUN + 7);
        return;
    }
    const int track = movementTrack(flags);
    if (track >= 0)
        playTrack(track);
}

// The speed goes to zero before the track is chosen, since selectMovementTrack stops the tracks on
// that. The walk mode survives the stop.
void ZRV_GO_Hero::stopMovement()
{
    setWalkDirection(vector3(0.0f, 0.0f, 0.0f));
    setWalkSpeed(0.0f);
    m_i_movement_flags &= M_WALK_MODE;
    selectMovementTrack(m_i_movement_flags);
}

void ZRV_GO_Hero::selectTurnTrack()
{
    // Turning tracks are for standing on the spot; while walking, the movement track shows alone.
    if (isTurning() && !isWalking()) {
        playTrack(getTurnDirection().y > 0.0f ? H_TURN_LEFT : H_TURN_RIGHT);
    } else {
        stopTrack(H_TURN_LEFT);
        stopTrack(H_TURN_RIGHT);
    }
}

// With no active hand this is true, so an unarmed standing hero takes the first branch of
// updateFacing.
bool ZRV_GO_Hero::allActiveHandsAiming() const
{
    for (const ZRV_ZorvanHand& hand : m_hands)
        if (hand.isActive() && hand.getAimingState() != ZRV_ZorvanHand::AIM_ON)
            return false;
    return true;
}

// Among the aiming active hands, the one whose arm is farthest from its
// target gives the directions, in the hero's own space. A smoothly aiming
// arm well inside its yaw limits still reaches by itself.
bool ZRV_GO_Hero::worstAimingHand(vector3& forward, vector3& wanted) const
{
    static const float LIMIT_MARGIN = 0.00001f;
    // Starting below zero lets a perfectly aimed arm, at distance 0, still count as found.
    float worst = -1.0f;
    for (const ZRV_ZorvanHand& hand : m_hands) {
        if (!hand.isActive())
            continue;
        const nIKBone* root = hand.getChainRootBone();
        if (hand.isSmoothAim()) {
            vector3 lo, hi;
            hand.getLimits(lo, hi);
            const float yaw = nIKBone::getEulerAngles(root->getGlobalRotation()).y;
            if (yaw > lo.y + LIMIT_MARGIN && yaw < hi.y - LIMIT_MARGIN)
                continue;
        }
        vector3 f = root->getGlobalRotation().rotate(vector3(1.0f, 0.0f, 0.0f));
        vector3 w = m_v_local_aim_point - hand.getShoulder();
        f.y = 0.0f;
        w.y = 0.0f;
        if (f.len() < MIN_DIRECTION || w.len() < MIN_DIRECTION)
            continue;
        f.norm();
        w.norm();
        // The distance between two unit vectors grows with their angle, from 0 when aligned over
        // about 1.41 at a right angle to 2 when opposite, so it ranks the arms without an acos.
        const float distance = (f - w).len();
        if (distance > worst) {
            worst = distance;
            forward = f;
            wanted = w;
        }
    }
    return worst >= 0.0f;
}

// Towards the aim point while moving or while an active arm is not yet in
// its aim; else far enough for the worst-placed aiming arm.
void ZRV_GO_Hero::updateFacing(float dt)
{
    if (!(m_i_movement_flags & (M_FORWARD | M_BACK | M_LEFT | M_RIGHT)) && allActiveHandsAiming()) {
        // Both start equal because worstAimingHand leaves them alone when it finds no arm. Their
        // dot product is then 1, and turnTowards ends the turn.
        vector3 forward(1.0f, 0.0f, 0.0f), wanted(1.0f, 0.0f, 0.0f);
        worstAimingHand(forward, wanted);
        turnTowards(forward, wanted, dt);
        return;
    }
    const float heading = getRotation().y;
    // Heading 0 looks along +x, and a quarter turn of positive yaw looks along -z.
    const vector3 forward(std::cos(heading), 0.0f, -std::sin(heading));
    vector3 wanted = m_v_aim_point - getPosition();
    wanted.y = 0.0f;
    if (wanted.len() < MIN_DIRECTION) {
        setTurnSpeed(0.0f);
        return;
    }
    wanted.norm();
    turnTowards(forward, wanted, dt);
}

// Never faster than the block allows, and never past the wanted direction
// within one frame.
void ZRV_GO_Hero::turnTowards(const vector3& forward, const vector3& wanted, float dt)
{
    // Both vectors must be flat and of unit length, or this is not the cosine of the angle between
    // them.
    const float c = dot(forward, wanted);
    if (c >= ALIGNED) {
        if (isTurning()) {
            setTurnSpeed(0.0f);
            selectTurnTrack();
        }
        return;
    }
    // Rounding can push the cosine just past -1, where acos would give NaN.
    const float angle = std::acos(std::clamp(c, -1.0f, 1.0f));
    const vector3 axis = cross(forward, wanted);
    // Exactly opposite directions have no cross product, and the turn then goes to the negative
    // side.
    setTurnDirection(vector3(0.0f, axis.y > 0.0f ? 1.0f : -1.0f, 0.0f));
    const float t = dt > MIN_STEP ? dt : MIN_STEP;
    // With 0.5 rad left and a 0.02 s frame the quotient is 25 rad/s, so a block limit of 3
    // applies. With 0.03 rad left it is 1.5, which ends the turn exactly in this frame.
    setTurnSpeed(std::min(getActorParams()->getTurnSpeed(), angle / t));
}
