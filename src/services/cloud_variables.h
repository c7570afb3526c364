#pragma once
#include <cstdint>

// The four values of the cloud saves as the protocol last saw them: taken from the device when
// the game starts or saves, from the cloud when a read wins.
class CloudVariables {
public:
    inline static std::int32_t coins = 0;
    inline static std::int32_t selectedCarId = 0;
    inline static std::int32_t selectedSkinId = 0;
    inline static float music = 0.0f;
};
