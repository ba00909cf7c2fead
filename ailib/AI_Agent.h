#ifndef AI_AGENT_H
#define AI_AGENT_H
// The thinking and moving body of one AI actor. It decides through its state
// graph every decision period, perceives neighbours and enemies, plans and
// follows paths over the navigation mesh, steers around obstacles and walls,
// and publishes an act, a heading and a turn direction; it never moves its
// own entity: the game side copies the actor's pose back every frame.
#include "ailib/AI_Obstacle.h"
#include "ailib/AI_PathFollower.h"
#include "ailib/AI_Ref.h"
#include "ailib/AI_StateContext.h"
#include "kernel/narray.h"

class AI_StateGraph;

class AI_Agent : public AI_Obstacle
{
public:
    enum Act { WAIT = 1, WALK = 2, WANDER = 3, TURN = 4, ATTACK = 5, DEATH = 6 };
    enum EnemyMode { HERO = 0, OTHERS = 1, CLAN = 2 };
    enum Feedback { ATTACKFINISHED = 1, HIT = 2 };

    AI_Agent();
    ~AI_Agent() override;

    // In a world: joins or leaves its active agents (once); outside one only false is stored.
    void setActive(bool active) override;
    // Also resizes, hands the radius to the path follower and recomputes the
    // near and far distances that are not fixed.
    void setRadius(float radius) override;

    void update(double frameTime);

    // Movement.
    void walkTo(const vector3& point);
    void turnTo(float angle);
    void stop();
    void chase(AI_Entity* entity);
    void attack(AI_Entity* entity);
    void wander();
    void waitFor(double delay);

    // Feedback from the game side.
    void addFeedback(int code);
    void setAttacker(AI_Entity* attacker) { m_ref_lastAttacker.set(attacker); }
    int getFeedback() const { return m_i_feedback; }
    void clearFeedback(int code) { m_i_feedback &= ~code; }
    AI_Entity* getLastAttacker() const { return m_ref_lastAttacker.getAs<AI_Entity>(); }

    // Decisions.
    void setAIEnable(bool enable) { m_b_aiEnabled = enable; }
    bool isAIEnable() const { return m_b_aiEnabled; }
    void setStateGraph(AI_StateGraph* graph) { m_ptr_stateGraph = graph; }
    AI_StateGraph* getStateGraph() const { return m_ptr_stateGraph; }
    // The next update decides at once, then every period.
    void setReflex(double period);
    double getReflex() const { return m_d_decisionPeriod; }
    AI_StateContext& getStateContext() { return m_context; }
    // The auto-disable reset of the world: wait, no plan, back to the start state.
    void resetDecisions();
    // Unhooks the path search from the mesh, before the mesh goes away.
    void clearPathSearch() { m_pathFollower.clearTemporary(); }

    // Settings.
    void setWalkSpeed(float speed);
    float getWalkSpeed() const { return m_f_walkSpeed; }
    void setTurnSpeed(float speed) { m_f_turnSpeed = speed; }
    float getTurnSpeed() const { return m_f_turnSpeed; }
    void setSightRange(float range) { m_f_sightRange = range; }
    float getSightRange() const { return m_f_sightRange; }
    void setEarshot(float range) { m_f_earshot = range; }
    float getEarshot() const { return m_f_earshot; }
    void setFieldOfView(float angle) { m_f_fieldOfView = angle; }
    float getFieldOfView() const { return m_f_fieldOfView; }
    void setRangeDistance(float distance) { m_f_rangeDistance = distance; }
    float getRangeDistance() const { return m_f_rangeDistance; }
    void setOptimumDistance(float distance) { m_f_optimumDistance = distance; }
    float getOptimumDistance() const { return m_f_optimumDistance; }
    void setMaxPathLength(float length) { m_f_maxPathLength = length; }
    float getMaxPathLength() const { return m_f_maxPathLength; }
    // Sets or clears the fixed mark; the value is stored only when >= 0.
    void setNearDistance(bool fixed, float distance);
    void setFarDistance(bool fixed, float distance);
    float getNearDistance() const { return m_f_nearDistance; }
    float getFarDistance() const { return m_f_farDistance; }
    void setIgnored(bool ignored) { m_b_ignored = ignored; }
    bool isIgnored() const { return m_b_ignored; }
    void setVisible(bool visible) { m_b_visible = visible; }
    bool isVisible() const { return m_b_visible; }
    void setAudible(bool audible) { m_b_audible = audible; }
    bool isAudible() const { return m_b_audible; }
    void setClan(int clan);
    int getClan() const { return m_i_clan; }
    void setHuntedClan(int clan);
    int getHuntedClan() const { return m_i_huntedClan; }
    void setEnemyMode(int mode);
    int getEnemyMode() const { return m_i_enemyMode; }

    // Queries.
    int getAct() const { return m_i_act; }
    void setAct(int act) { m_i_act = act; }
    int getPendingAct() const { return m_i_pendingAct; }
    const vector3& getHeading() const { return m_v_heading; }
    float getTurnDirection() const { return m_f_turnDirection; }
    float getWantedAngle() const { return m_f_wantedAngle; }
    const vector3& getTargetPoint() const { return m_v_targetPoint; }
    const vector3& getSteeringTarget() const { return m_v_steeringTarget; }
    const nArray<vector3>& getWaypoints() const { return m_arr_waypoints; }
    int getCurrentWaypoint() const { return m_i_currentWaypoint; }
    bool isReplanRequested() const { return m_b_replan; }
    bool isWaiting() const { return m_b_waiting; }
    AI_Entity* getChaseTarget() const { return m_ref_chaseTarget.getAs<AI_Entity>(); }
    // The current enemy; one that is no longer valid is dropped first.
    AI_Entity* getEnemy();
    // The stored enemy as it is, valid or not.
    AI_Entity* getCurrentEnemy() const { return m_ref_currentEnemy.getAs<AI_Entity>(); }
    void setCurrentEnemy(AI_Entity* enemy) { m_ref_currentEnemy.set(enemy); }
    void dropInvalidEnemy();

    // Neighbour lists, built from the largest radius ever asked for.
    const nArray<AI_Entity*>& getNeighbourObstacles(float radius);
    const nArray<AI_Entity*>& getNeighbourAgents(float radius);
    const nArray<AI_Entity*>& getEnemies(float radius);
    bool isValidEnemy(const AI_Entity* entity) const;

    // Locomotion and steering steps (run inside update).
    void updateWalk(double dt);
    void updateWander(double dt);
    void updateTurn(double dt);
    bool planPath();
    bool findFreeHeading();
    AI_Entity* findBlockingEntity(double dt, float& distance);
    int probeWalls(float& distance);
    void aimAlong(const vector3& direction);
    void chooseTurnDirection();
    bool isTurnDone(double dt) const;

private:
    bool isWalking() const;
    void updateNeighbours(float radius);
    void rebuildEnemies(bool sameClan, int clan);
    void updateWait(double dt);
    void updateLookAhead();
    void advanceSteeringTarget(float step);
    void avoidEntity(const AI_Entity* entity, double dt);
    void steerAside(float side, double dt);
    void steerAroundBlocker(const AI_Entity* blocker, float blockerDistance, int side, float wallDistance, double dt);
    void steerToTarget(double dt);
    void turnHeading(float angle);
    void turnTowardWanderPoint(const vector3& wanderPoint, double dt);
    bool isOffPath() const;
    bool isStuck(const AI_Obstacle* blocker, float blockerDistance, double dt) const;
    bool willOverlap(const AI_Obstacle* other, double dt) const;
    vector3 predictedPosition(const AI_Entity* entity, double dt) const;
    void refreshChaseTarget(double dt);
    void face(double dt);
    void waitStuck(int pendingAct);
    void recomputeDistances();
    float pathLength();

    AI_Ref m_ref_chaseTarget;
    AI_Ref m_ref_currentEnemy;
    AI_Ref m_ref_lastAttacker;
    int m_i_feedback = 0;
    nArray<AI_Entity*> m_arr_neighbours;
    nArray<AI_Entity*> m_arr_neighbourObstacles;
    nArray<AI_Entity*> m_arr_neighbourAgents;
    nArray<AI_Entity*> m_arr_enemies;
    float m_f_queryRadius = 0.0f;
    int m_i_changeSnapshot = 0;
    vector3 m_v_targetPoint;
    vector3 m_v_lastPlannedTarget;
    AI_PathFollower m_pathFollower;
    nArray<vector3> m_arr_waypoints;
    vector3 m_v_steeringTarget;
    float m_f_lookX = 0.0f;
    float m_f_lookZ = 0.0f;
    float m_f_nearDistance = 1.5f;
    float m_f_farDistance = 2.0f;
    int m_i_currentWaypoint = 0;
    float m_f_fieldOfView = 0.785f;
    float m_f_turnDirection = 0.0f;
    float m_f_avoidanceSide = 0.0f;
    float m_f_wantedAngle = 0.0f;
    float m_f_wanderAngle = 0.0f;
    double m_d_replanInterval = 0.0;
    vector3 m_v_segmentDirection;
    float m_f_pathLength = 0.0f;
    int m_i_act = WAIT;
    int m_i_pendingAct = 0;
    AI_StateGraph* m_ptr_stateGraph = nullptr;
    AI_StateContext m_context;
    vector3 m_v_heading;
    double m_d_decisionPeriod = 0.2;
    float m_f_walkSpeed = 1.0f;
    float m_f_turnSpeed = 0.0f;
    float m_f_sightRange = 10.0f;
    float m_f_earshot = 5.0f;
    float m_f_rangeDistance = 5.0f;
    float m_f_optimumDistance = 0.0f;
    float m_f_maxPathLength = 3500000.0f;
    int m_i_clan = 0;
    int m_i_huntedClan = 0;
    int m_i_enemyMode = OTHERS;
    double m_d_decisionTimer = 0.2;
    double m_d_neighbourTimer = 0.2;
    double m_d_replanTimer = 0.0;
    double m_d_waitTimer = 0.0;
    double m_d_waitDelay = 0.0;
    bool m_b_aiEnabled = true;
    bool m_b_obstaclesDirty = false;
    bool m_b_agentsDirty = false;
    bool m_b_enemiesDirty = false;
    bool m_b_onTrack = false;
    bool m_b_aimed = false;
    bool m_b_replan = false;
    bool m_b_attackFinished = false;
    bool m_b_waiting = false;
    bool m_b_visible = true;
    bool m_b_audible = true;
    bool m_b_nearFixed = false;
    bool m_b_farFixed = false;
    bool m_b_ignored = false;
};

#endif
