#ifndef AI_OBSTACLE_H
#define AI_OBSTACLE_H
// A round entity that agents steer around while it blocks.
#include "ailib/AI_Entity.h"

class AI_Obstacle : public AI_Entity
{
public:
    enum AIType { TYPE_OBSTACLE = 0, TYPE_ACTOR = 1, TYPE_BARRIER = 2 };

    AI_Obstacle() : AI_Obstacle(AI_Entity::OBSTACLE) {}

    // A negative radius becomes 0; the size follows (2 x radius per axis).
    virtual void setRadius(float radius);
    float getRadius() const { return m_f_radius; }
    // 0 for a plain entity, which has no radius.
    static float radiusOf(const AI_Entity& entity)
    {
        return entity.getKind() == ENTITY ? 0.0f : static_cast<const AI_Obstacle&>(entity).getRadius();
    }
    void setAIType(int type) { m_i_aiType = type; }
    int getAIType() const { return m_i_aiType; }
    void setBlocking(bool blocking) { m_b_blocking = blocking; }
    bool isBlocking() const { return m_b_blocking; }

protected:
    explicit AI_Obstacle(int kind) : AI_Entity(kind) {}

private:
    float m_f_radius = 0.5f;
    int m_i_aiType = TYPE_OBSTACLE;
    bool m_b_blocking = true;
};

#endif
