#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"

// One physical reward coin: falls, bounces on the floor, then is pulled into the win panel's coin
// icon and counted there.
class Coin : public engine::Component {
public:
    static constexpr float PULL_DELAY = 0.7f;
    static constexpr float PULL_FORCE = 20.0f;
    static constexpr float PULL_GROWTH = 15.0f;  // extra pull per second of pulling
    static constexpr float PULL_TIMEOUT = 2.0f;  // collected anyway after this long
    static constexpr float SHRINK_DURATION = 0.15f;

    engine::Rigidbody* coinBody = nullptr;
    engine::ConstantForce* coinConstantForce = nullptr;
    bool forceEnabled = false;
    bool collided = false;
    bool triggerable = false;
    float timeAlive = 0.0f;

    void Init(const glm::vec3& velocity, const glm::vec3& position, const glm::quat& rotation);
    void Disable();

protected:
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void StartPull();
    void Collect();
    glm::vec3 PullDirection() const;
};
