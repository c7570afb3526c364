/*
 * Drops a given number of pooled coins around the lot. RainCoins finds the shared pool, takes a
 * height from the camera, and gives each coin a random place, rotation and downward speed through
 * Coin::Init, after which the coin runs itself. GetRandomRoadPosition maps one of four sides to a
 * strip along the current level's edge.
 */
#include "presentation/coins_rain.h"

#include <glm/gtc/quaternion.hpp>

#include "core/pool.h"
#include "core/pool_manager.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/statics.h"
#include "engine/render/camera.h"
#include "gameplay/level_controller.h"
#include "level/level.h"
#include "presentation/camera_controller.h"
#include "presentation/coin.h"

Velnora::Pool* CoinsRain::coinsPool = nullptr;

namespace {

engine::StaticReset resetCoinsRain([] { CoinsRain::coinsPool = nullptr; });

constexpr float RAIN_BELOW_CAMERA = 10.0f;
constexpr float RAIN_SPREAD_HEIGHT = 20.0f;
constexpr float MIN_FALL_SPEED = 20.0f;
constexpr float FALL_SPEED_SPREAD = 20.0f;
constexpr int ROADS = 4;

float CameraHeight() {
    // Position() throws without a controller, so the instance is checked first and the engine's
    // main camera serves as fallback.
    if (CameraController::Instance()) return CameraController::Position().y;
    engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->GetTransform().Position().y : 0.0f;
}

}  // namespace

void CoinsRain::Awake() { coinsPool = Velnora::PoolManager::GetPoolByName(COINS_POOL_NAME); }

void CoinsRain::RainCoins(int amount) {
    if (amount <= 0) return;
    // Looked up again here so that a call made before Awake can still find the pool.
    if (!coinsPool) coinsPool = Velnora::PoolManager::GetPoolByName(COINS_POOL_NAME);
    if (!coinsPool) {
        engine::Log::Error(std::string("[CoinsRain]: no pool \"") + COINS_POOL_NAME + "\"");
        return;
    }
    const float altitude = CameraHeight() - RAIN_BELOW_CAMERA;
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* object = coinsPool->GetPooledObject(true);
        Coin* coin = object ? object->GetComponent<Coin>() : nullptr;
        const float speed = MIN_FALL_SPEED + FALL_SPEED_SPREAD * engine::Random::Value();
        // The sides are dealt in turn to keep them even: 10 coins give Left and Top 3 each, Right
        // and Bottom 2 each.
        const glm::vec3 position = GetRandomRoadPosition(static_cast<Road>(i % ROADS), altitude);
        const float x = engine::Random::Value();
        const float y = engine::Random::Value();
        const float z = engine::Random::Value();
        const float w = engine::Random::Value();
        const glm::quat rotation = glm::normalize(glm::quat(w, x, y, z));
        if (coin) coin->Init({0.0f, -speed, 0.0f}, position, rotation);
    }
}

glm::vec3 CoinsRain::GetRandomRoadPosition(Road road, float altitude) {
    const Velnora::Level* level = LevelController::CurrentLevel();
    const float w = level ? static_cast<float>(level->size.x) : 0.0f;
    const float h = level ? static_cast<float>(level->size.y) : 0.0f;
    float xMin = 0.0f, xMax = 0.0f, zMin = 0.0f, zMax = 0.0f;
    // Each strip is 5 units deep, 3 outside the lot and 2 inside, and runs 3 past both corners:
    // with w = 10 the right one spans x from 8 to 13. Without a level both sizes are 0 and the
    // strips gather round the origin.
    switch (road) {
        case Road::Left: xMin = -3.0f, xMax = 2.0f, zMin = -3.0f, zMax = h + 3.0f; break;
        case Road::Top: xMin = -3.0f, xMax = w + 3.0f, zMin = h - 2.0f, zMax = h + 3.0f; break;
        case Road::Right: xMin = w - 2.0f, xMax = w + 3.0f, zMin = -3.0f, zMax = h + 3.0f; break;
        case Road::Bottom: xMin = -3.0f, xMax = w + 3.0f, zMin = -3.0f, zMax = 2.0f; break;
        default: return glm::vec3(0.0f);
    }
    const float x = engine::Random::Range(xMin, xMax);
    const float r = engine::Random::Value();
    const float z = engine::Random::Range(zMin, zMax);
    return {x, altitude + RAIN_SPREAD_HEIGHT * r, z};
}
