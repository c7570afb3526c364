#pragma once
#include <memory>

namespace engine {

// The engine's physics world (one per engine). The engine steps it once per fixed step, after
// FixedUpdate, and it then reports contact and trigger events to the components involved.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float deltaTime);
};

}  // namespace engine
