#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
struct Ray;
struct RaycastHit;

// The engine's physics world (one per engine), on Bullet. The engine steps it once per fixed
// step, after FixedUpdate. Each step first takes the scene as it is (static and kinematic
// colliders where their transforms are, dynamic bodies moved by the game teleported), steps the
// simulation, writes dynamic bodies back to their transforms and then sends OnTriggerEnter /
// OnCollisionEnter for every pair of colliders that touches now and did not at the last step
// (a trigger on either side makes it a trigger event). Each side's event goes to the components of
// its collider's object and, for a collider on a child, of its rigidbody's object; disabled
// components hear it too, as in the usual engines.
// Game code goes through Physics (physics.h); colliders and rigidbodies register themselves.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float deltaTime);

    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                      int layerMask);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // A collider is in the world while it is enabled on an active object.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // A rigidbody going away: the colliders it moved become static (or go with it).
    void ForgetRigidbody(Rigidbody& rigidbody);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
