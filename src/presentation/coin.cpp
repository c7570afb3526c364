/*
 * Takes a coin from its drop to its count by means of three flags. Init clears them and launches
 * it, the first floor contact sets collided, and after a delay StartPull turns on the force and
 * makes the coin collectable. FixedUpdate then strengthens the pull until the gather point's
 * trigger or the timeout calls Collect, which shrinks the coin, hides it and reports it to the
 * environment.
 */
#include "presentation/coin.h"

#include <glm/geometric.hpp>

#include "core/tween.h"
#include "core/tween_extensions.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"
#include "gameplay/level_controller.h"
#include "gameplay/scene_contract.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_win_panel.h"
#include "presentation/game_audio_controller.h"

namespace {
constexpr float GROUND_HIT_PITCH = 0.75f;
}

void Coin::Init(const glm::vec3& velocity, const glm::vec3& position, const glm::quat& rotation) {
    engine::Transform& transform = GetTransform();
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    transform.SetLocalScale(glm::vec3(1.0f));
    GetGameObject().SetActive(true);
    forceEnabled = collided = triggerable = false;
    timeAlive = 0.0f;
    if (coinBody) coinBody->SetVelocity(velocity);
    if (coinConstantForce) coinConstantForce->SetForce(glm::vec3(0.0f));
}

void Coin::OnCollisionEnter(const engine::Collision& collision) {
    // Only the first floor contact counts, so later bounces neither replay the sound nor schedule
    // another pull.
    if (collided || !collision.gameObject || !collision.gameObject->CompareTag(SceneContract::FLOOR_TAG)) return;
    collided = true;
    GameAudioController::PlayFinalCoinCollect(GROUND_HIT_PITCH);
    GameAudioController::VibrateShort();
    engine::Ref<Coin> self(this);
    Velnora::Tween::DelayedCall(PULL_DELAY, [self] {
        // Skip a coin that was collected or handed out again in the meantime.
        if (self && self->collided && !self->forceEnabled && !self->triggerable) self->StartPull();
    });
}

void Coin::StartPull() {
    if (coinConstantForce) coinConstantForce->SetForce(PullDirection() * PULL_FORCE);
    forceEnabled = true;
    triggerable = true;
    timeAlive = 0.0f;
}

void Coin::FixedUpdate() {
    if (!forceEnabled) return;
    timeAlive += engine::Time::FixedDeltaTime();
    // The direction is worked out again every step as the coin moves, and the force grows with
    // time: after 0.5 seconds it is 20 + 15 * 0.5 = 27.5.
    if (coinConstantForce) coinConstantForce->SetForce(PullDirection() * (PULL_FORCE + PULL_GROWTH * timeAlive));
    if (timeAlive > PULL_TIMEOUT) Collect();
}

void Coin::OnTriggerEnter(engine::Collider& other) {
    if (triggerable && other.GetGameObject().CompareTag(SceneContract::COINS_GATHER_POINT_TAG)) Collect();
}

void Coin::Collect() {
    // Both flags drop before the shrink starts, so the trigger and the timeout cannot both collect
    // the coin.
    triggerable = false;
    forceEnabled = false;
    engine::Ref<Coin> self(this);
    Velnora::TweenExtensions::DOScale(GetTransform(), glm::vec3(0.0f), SHRINK_DURATION)
        .SetEasing(Velnora::Ease::Type::QuadIn)
        .OnComplete([self] {
            if (!self) return;
            self->GetGameObject().SetActive(false);
            // Disable restores the full scale, so it waits until the frame after the coin is
            // hidden.
            Velnora::Tween::NextFrame([self] {
                if (self) self->Disable();
            });
            if (EnvironmentController* env = LevelController::Environment()) env->CollectCoin();
            GameAudioController::VibrateShort();
        });
}

glm::vec3 Coin::PullDirection() const {
    EnvironmentController* env = LevelController::Environment();
    EnvironmentWinPanel* panel = env ? env->EnvironmentWinPanel() : nullptr;
    if (!panel) return glm::vec3(0.0f);
    const glm::vec3 offset = panel->CoinGatherPoint() - GetTransform().Position();
    const float length = glm::length(offset);
    // A coin exactly on the gather point has no direction; returning zero avoids dividing by a
    // length of 0.
    return length > 0.0f ? offset / length : glm::vec3(0.0f);
}

void Coin::Disable() {
    forceEnabled = collided = triggerable = false;
    timeAlive = 0.0f;
    if (coinConstantForce) coinConstantForce->SetForce(glm::vec3(0.0f));
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}
