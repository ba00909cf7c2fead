#ifndef AI_PERCEPTION_H
#define AI_PERCEPTION_H
// What an agent's condition states perceive: reach, sight, hearing and the
// room around an enemy. Distance limits are inclusive.
#include "ailib/AI_StateContext.h"

class AI_Agent;
class AI_Entity;

// The two positions, height ignored, at most the two radii plus the margin apart.
bool isInHorizontalReach(const AI_Agent& agent, const AI_Entity& entity, float margin);

namespace AI_Perception
{
// Within one decision period's walk.
bool isInReach(const AI_Agent& agent, const AI_Entity& enemy);
bool isWithin(const AI_Agent& agent, const AI_Entity& enemy, float distance);
bool canSee(const AI_Agent& agent, const AI_Entity& entity, bool seesInvisible);
// Keeps a current enemy that is seen, else takes the nearest enemy that is.
bool lookAround(AI_StateContext& context, bool seesInvisible);
// Keeps a current enemy that is heard, else takes the nearest audible one;
// either becomes the last heard entity.
bool listen(AI_StateContext& context);
// Whether the obstacles crowding the current enemy leave room for the agent.
bool hasRoomAround(AI_Agent& agent);
}  // namespace AI_Perception

#endif
