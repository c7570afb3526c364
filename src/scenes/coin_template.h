#pragma once
#include "engine/scene/template.h"

// The reward coins: the physical coin that rains onto the lot (pooled as "coins" for CoinsRain)
// and the coin picture the currency cloud flies into the coin counter.
class CoinTemplates {
public:
    static constexpr const char* COIN_NAME = "Coin";
    static constexpr const char* COIN_PICTURE_NAME = "CoinPicture";
    // Coins a rain of the largest bonus needs; the pool grows past it when asked.
    static constexpr int COINS_POOL_SIZE = 40;

    // A thin dynamic disc that bounces on the floor, with its Coin and constant force.
    static engine::TemplateRef Coin();
    static engine::TemplateRef CoinPicture();
};
