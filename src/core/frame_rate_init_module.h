#pragma once
#include "core/init_module.h"

namespace Velnora {

// Sets the frame rate the game asks the platform for.
class FrameRateInitModule : public InitModule {
public:
    enum class AllowedFrameRates { Rate30 = 30, Rate60 = 60, Rate90 = 90, Rate120 = 120 };

    FrameRateInitModule() { moduleName = "Frame Rate Manager"; }
    bool setFrameRateAutomatically = false;
    AllowedFrameRates defaultFrameRate = AllowedFrameRates::Rate60;
    AllowedFrameRates batterySaveFrameRate = AllowedFrameRates::Rate30;  // kept in the asset, not applied

    void CreateComponent(Initialiser& initialiser) override;
};

}  // namespace Velnora
