// The hand's decisions: the shared graph of 29 states, walked every 0.2 s,
// and what the hand does in every frame about the decision it has.
#include "ZRV_ZorvanHand.h"
#include "ZRV_HandStates.h"
#include "ZRV_RPG_Server.h"
#include "ailib/AI_StateGraph.h"

namespace {

const int GRAPH_STATES = 29;

// Without a server each draw is 1, which makes setDecision's times fixed: 4 s for rest and sweep,
// 0.55 s for aim and 0.75 s for shoot.
int randomNumber(int n)
{
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    return server ? server->random(n) : 1;
}

void buildGraph(AI_StateGraph& graph)
{
    using Range = HandStateIsEnemyInRange;
    graph.init(GRAPH_STATES);
    // An entry's position is its state number, so inserting or moving one renumbers others. The
    // count has to match GRAPH_STATES: with fewer entries the last pointers would be null.
    AI_State* const states[GRAPH_STATES] = {
        new HandStateDecide(ZRV_ZorvanHand::D_REST, 22),
        new Range(Range::NEAR, 12, 2),
        new HandStateIsHeroWalking(7, 3),
        new HandStateIsDecisionRunning(21, 4),
        new Range(Range::FAR, 6, 5),
        new HandStateRandom(10, 2, 7, 21),
        new HandStateRandom(10, 8, 7, 21),
        new HandStateDecide(ZRV_ZorvanHand::D_SWEEP, 8),
        new HandStateFindShootTarget(27, 9),
        new Range(Range::NEAR, 12, 10),
        new HandStateIsHeroWalking(7, 11),
        new HandStateIsDecisionRunning(7, 4),
        new HandStateFindAimTarget(13, 7),
        new HandStateDecide(ZRV_ZorvanHand::D_AIM, 14),
        new HandStateFindShootTarget(26, 12),
        new HandStateDecide(ZRV_ZorvanHand::D_SHOOT, 16),
        new HandStateFindShootTarget(17, 12),
        new HandStateIsDecisionRunning(15, 18),
        new HandStateDecide(ZRV_ZorvanHand::D_AIM, 19),
        new HandStateIsDecisionRunning(20, 14),
        new HandStateFindAimTarget(18, 7),
        new HandStateDecide(ZRV_ZorvanHand::D_REST, 1),
        new HandStateIsHolding(HandStateIsHolding::SHOOTING_GUN, 1, 23),
        new HandStateFindStrikeTarget(24, 25),
        new HandStateDecide(ZRV_ZorvanHand::D_STRIKE, 23),
        new HandStateDecide(ZRV_ZorvanHand::D_REST, 23),
        new Range(Range::GUN, 15, 12),
        new Range(Range::FAR, 28, 7),
        new Range(Range::GUN, 15, 7),
    };
    for (int i = 0; i < GRAPH_STATES; i++)
        graph.setState(i, states[i]);
}

}  // namespace

// Built once, on first use, and shared by every hand of every hero.
AI_StateGraph& ZRV_ZorvanHand::decisionGraph()
{
    static AI_StateGraph graph;
    // A size of zero marks the graph as not built yet. The states are shared, while each hand
    // passes its own cursor to evaluate.
    if (graph.getSize() == 0)
        buildGraph(graph);
    return graph;
}

void ZRV_ZorvanHand::decide(float dt)
{
    // The evaluating frame adds no time: with dt of 0.1, two frames fill the 0.2 s and the third
    // evaluates.
    if (m_f_decision_timer >= DECISION_PERIOD) {
        decisionGraph().evaluate(m_graph_cursor);
        m_f_decision_timer = 0.0f;
    } else {
        m_f_decision_timer += dt;
    }
    // Runs in every frame, so the hand keeps acting on its last decision between two evaluations.
    switch (m_i_decision) {
        case D_REST: setAiming(false); break;
        case D_SWEEP:
            setAiming(true);
            m_i_aim_mode = SWEEPING;
            // After aiming at a target the arm may point anywhere, so the sweep is laid out anew
            // from there. Coming from rest, it goes on with its stored points.
            if (m_i_previous_decision == D_AIM || m_i_previous_decision == D_SHOOT)
                resetSweep();
            break;
        case D_AIM:
            setAiming(true);
            m_i_aim_mode = AT_AIM_TARGET;
            // Set only on entering the decision, also when coming from D_SHOOT; the IK step clears
            // it once the arm has arrived.
            if (m_i_previous_decision != D_AIM)
                setFlag(F_SMOOTH_AIM, true);
            break;
        case D_SHOOT:
            setAiming(true);
            m_i_aim_mode = AT_AIM_TARGET;
            // A blocked hand goes on aiming but does not shoot.
            if (!isBlocked())
                shoot();
            break;
        default:
            if (getHeldObject())
                playStrike();
            else
                playPunch();
            break;
    }
    m_i_previous_decision = m_i_decision;
    m_f_decision_age += dt;
}

// A new decision, or one that has run its time, lasts a new random while.
void ZRV_ZorvanHand::setDecision(int decision)
{
    // Repeating a decision that still has time left keeps its clock: aim at 0.3 s of 0.55 s goes
    // on, at 0.6 s it starts again. A strike has a duration of zero, so each repeat resets its
    // age.
    if (decision != m_i_decision || !(m_f_decision_age < m_f_decision_duration)) {
        m_f_decision_age = 0.0f;
        switch (decision) {
            case D_REST:
            case D_SWEEP: m_f_decision_duration = float(randomNumber(5) + 3); break;
            case D_AIM: m_f_decision_duration = 0.4f + 0.15f * float(randomNumber(4)); break;
            case D_SHOOT: m_f_decision_duration = 0.5f + 0.25f * float(randomNumber(5)); break;
            default: m_f_decision_duration = 0.0f; break;
        }
    }
    m_i_decision = decision;
}
