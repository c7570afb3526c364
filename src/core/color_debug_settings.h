#pragma once
#include <vector>

#include "core/data_asset.h"
#include "engine/base/color.h"
#include "engine/platform/content.h"

namespace Velnora {

// Named debug colours, shared by development tools.
class ColorDebugSettings : public DataAsset, public IInitialized {
public:
    enum class CustomColor { WarmOrange = 0, VeryLightYellow = 1, Turquoise = 2, DirtyViollet = 3 };
    struct ColorInfo {
        CustomColor colorEnum;
        engine::Color colorValue;
    };

    std::vector<ColorInfo> colorInfos;  // indexed by the CustomColor value
    static ColorDebugSettings* instance;

    void Init() override;
    engine::Color GetColorByEnum(CustomColor color) const;

    // {"kind": "ColorDebugSettings", "colorInfos": [{"colorEnum": "WarmOrange", "colorValue": "#F5A04A"}, ...]}
    static std::shared_ptr<ColorDebugSettings> FromContent(const engine::ContentNode& content);
};

}  // namespace Velnora
