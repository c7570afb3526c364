/*
 * Answers a hit by firing one of four animator triggers, picked by comparing the direction with
 * the four ground axes; the animator is looked up in Awake, and without one a hit does nothing.
 */
#include "gameplay/obstacle_collision_animation.h"

#include "engine/render/animator.h"
#include "gameplay/exit_route.h"

const int ObstacleCollisionAnimation::collidedId = engine::Animator::StringToHash("Collided Trigger");
const int ObstacleCollisionAnimation::collided90DegreesId =
    engine::Animator::StringToHash("Collided 90 Degrees Trigger");
const int ObstacleCollisionAnimation::collided180DegreesId =
    engine::Animator::StringToHash("Collided 180 Degrees Trigger");
const int ObstacleCollisionAnimation::collided270DegreesId =
    engine::Animator::StringToHash("Collided 270 Degrees Trigger");

void ObstacleCollisionAnimation::Awake() { animator = GetComponent<engine::Animator>(); }

void ObstacleCollisionAnimation::Collide(glm::vec3 direction) {
    if (!animator) return;
    using ExitRoute::SameDirection;
    // ObstacleController passes the side facing the car, so an unturned obstacle hit by a car
    // going along +z gets (0, 0, -1) and fires the 180 degree trigger.
    if (SameDirection(direction, {0, 0, -1})) animator->SetTrigger(collided180DegreesId);
    else if (SameDirection(direction, {0, 0, 1})) animator->SetTrigger(collidedId);
    else if (SameDirection(direction, {-1, 0, 0})) animator->SetTrigger(collided90DegreesId);
    else if (SameDirection(direction, {1, 0, 0})) animator->SetTrigger(collided270DegreesId);
}
