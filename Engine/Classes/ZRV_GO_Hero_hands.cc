// The player's hand keys: which hands are active and what they do.
#include "ZRV_GO_Hero.h"
#include "input/ninputserver.h"

namespace {

// The position in this list is the hand's index.
const char* const HAND_KEYS[ZRV_ZorvanHand::HANDS] = {"hand1", "hand2", "hand3", "hand4"};

// The first of "hand1" .. "hand4" that fired, -1 when none did.
int firedHandKey(nInputServer* input)
{
    // With several keys down the lowest hand wins.
    for (int i = 0; i < ZRV_ZorvanHand::HANDS; i++)
        if (input->GetButton(HAND_KEYS[i]))
            return i;
    return -1;
}

}  // namespace

// "hmulti" adds one hand to the active ones, "hands" activates all, and any other selection leaves
// exactly one active.
void ZRV_GO_Hero::handleHandSelection()
{
    nInputServer* input = nInputServer::Instance();
    if (!input)
        return;
    if (input->GetButton("hmulti")) {
        const int added = firedHandKey(input);
        if (added >= 0)
            m_hands[added].activate();
        // Returns even without a hand key, so next and previous are not read while "hmulti" is
        // down.
        return;
    }
    if (input->GetButton("hands")) {
        for (ZRV_ZorvanHand& hand : m_hands)
            hand.activate();
        return;
    }
    const int active = getActiveHand();
    int target = -1;
    // Steps wrap round: with four hands, next from 3 gives 4 % 4 = 0 and previous from 0 gives 3 %
    // 4 = 3. With none or several active there is no hand to step from, so only the hand keys
    // count.
    if (active >= 0 && input->GetButton("hnext"))
        target = (active + 1) % ZRV_ZorvanHand::HANDS;
    else if (active >= 0 && input->GetButton("hprev"))
        target = (active + ZRV_ZorvanHand::HANDS - 1) % ZRV_ZorvanHand::HANDS;
    else
        target = firedHandKey(input);
    if (target < 0)
        return;
    deactivateAllHands();
    m_hands[target].activate();
}

void ZRV_GO_Hero::handleActionInput(float)
{
    nInputServer* input = nInputServer::Instance();
    if (!input)
        return;
    const int active = getActiveHand();
    // Picking and reloading need exactly one active hand; the actions below go to all active
    // hands.
    if (active >= 0) {
        if (input->GetButton("pick") && findPickTarget())
            m_hands[active].pick();
        if (input->GetButton("reload"))
            m_hands[active].reload();
    }
    // Read once before the loop, so every active hand acts on the same state of the keys.
    const bool drop = input->GetButton("drop");
    const bool block = input->GetButton("block");
    const bool allow = input->GetButton("allow");
    const bool fire = input->GetButton("fire");
    for (ZRV_ZorvanHand& hand : m_hands) {
        if (!hand.isActive())
            continue;
        if (drop)
            hand.drop();
        if (block)
            hand.setBlocked(true);
        // Comes after block, so with both keys down the hand ends up unblocked.
        if (allow)
            hand.setBlocked(false);
    }
    // A loop of its own: every hand has handled drop and block before the first one fires.
    if (fire)
        for (ZRV_ZorvanHand& hand : m_hands)
            if (hand.isActive())
                hand.fire();
}
