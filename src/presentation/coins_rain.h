#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace Velnora {
class Pool;
}

// Rains physical coins round the lot on the win screen. One in the scene; its operations are static.
class CoinsRain : public engine::Component {
public:
    static constexpr const char* COINS_POOL_NAME = "coins";

    // Which side of the lot a coin falls on.
    enum class Road { Left = 0, Top = 1, Right = 2, Bottom = 3 };

    static Velnora::Pool* coinsPool;

    static void RainCoins(int amount);
    static glm::vec3 GetRandomRoadPosition(Road road, float altitude);

protected:
    void Awake() override;
};
