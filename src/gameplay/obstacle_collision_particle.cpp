/*
 * Adds each hit's yaw to the turn read once in Awake, not to the burst's current turn, so repeated
 * hits do not pile up.
 */
#include "gameplay/obstacle_collision_particle.h"

#include "engine/render/particle_system.h"
#include "engine/scene/transform.h"

void ObstacleCollisionParticle::Awake() {
    if (particle) initialRotation = particle->GetTransform().LocalEulerAngles();
}

void ObstacleCollisionParticle::Collide(glm::vec3 rotation) {
    if (!particle) return;
    if (changeRotation) particle->GetTransform().SetEulerAngles(rotation + initialRotation);
    particle->Play();
}
