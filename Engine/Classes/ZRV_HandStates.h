/*
 * Declares states that hold just the numbers they were built with: the states to go to next and,
 * in some, a setting such as a range or a threshold. A condition hands its yes and no states to
 * its base and picks between them through answer, while the final state has a single way on.
 * Whatever a search finds goes into the hand, where later states read it.
 */
#ifndef ZRV_HANDSTATES_H
#define ZRV_HANDSTATES_H
// The states of the hand decision graph: tests that answer about the hand,
// its hero and their surroundings, the searches for the hand's targets, and
// the one final state that sets the hand's decision. They are walked only
// with a hand's cursor.
#include "ailib/AI_StateCondition.h"
#include "ailib/AI_StateFinal.h"

class AI_Entity;
class ZRV_GO_GameObject;
class ZRV_ZorvanHand;

class HandStateDecide : public AI_StateFinal
{
public:
    HandStateDecide(int decision, std::uint16_t next) : AI_StateFinal(next), m_i_decision(decision) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;

private:
    // Handed to the hand's setDecision unchanged.
    int m_i_decision;
};

class HandStateIsHolding : public AI_StateCondition
{
public:
    // The constructor takes a plain int, and a number outside this list is treated as
    // SHOOTING_GUN.
    enum WHAT { ANYTHING = 0, GUN = 1, SHOOTING_GUN = 2 };
    HandStateIsHolding(int what, std::uint16_t yes, std::uint16_t no) : AI_StateCondition(yes, no), m_i_what(what) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;

private:
    int m_i_what;
};

class HandStateIsDecisionRunning : public AI_StateCondition
{
public:
    using AI_StateCondition::AI_StateCondition;
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

class HandStateIsHeroWalking : public AI_StateCondition
{
public:
    using AI_StateCondition::AI_StateCondition;
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

class HandStateIsEnemyInRange : public AI_StateCondition
{
public:
    // GUN measures to the hand's shoot target, while NEAR and FAR look for a living foe within the
    // hero's own radii. Other numbers are treated as FAR.
    enum RANGE { FAR = 0, NEAR = 1, GUN = 2 };
    HandStateIsEnemyInRange(int range, std::uint16_t yes, std::uint16_t no) : AI_StateCondition(yes, no), m_i_range(range) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
    static bool isInGunRange(const ZRV_ZorvanHand& hand);
    static bool isEnemyWithin(const ZRV_ZorvanHand& hand, float radius);

private:
    int m_i_range;
};

// Answers yes when the number drawn with n is not above the threshold, so a higher threshold makes
// yes more likely.
class HandStateRandom : public AI_StateCondition
{
public:
    HandStateRandom(int n, int threshold, std::uint16_t yes, std::uint16_t no)
        : AI_StateCondition(yes, no), m_i_n(n), m_i_threshold(threshold) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;

private:
    int m_i_n;
    int m_i_threshold;
};

// Sets the target that the GUN range test reads, and without a target that test answers no.
class HandStateFindShootTarget : public AI_StateCondition
{
public:
    using AI_StateCondition::AI_StateCondition;
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

class HandStateFindAimTarget : public AI_StateCondition
{
public:
    using AI_StateCondition::AI_StateCondition;
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
    static bool isAimable(const ZRV_ZorvanHand& hand, ZRV_GO_GameObject* object);
};

class HandStateFindStrikeTarget : public AI_StateCondition
{
public:
    using AI_StateCondition::AI_StateCondition;
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
    static bool isStrikeable(const ZRV_ZorvanHand& hand, ZRV_GO_GameObject* object);
};

#endif
