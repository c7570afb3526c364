/*
 * Reads the list of debug colours and serves them by enum value. FromContent accepts only a
 * complete list in enum order, which lets GetColorByEnum use the enum value as an index; Init
 * publishes the asset through the static instance pointer.
 */
#include "core/color_debug_settings.h"

#include <array>
#include <string_view>

#include "engine/base/log.h"
#include "engine/base/statics.h"

namespace Velnora {

ColorDebugSettings* ColorDebugSettings::instance = nullptr;
static engine::StaticReset resetColorDebug([] { ColorDebugSettings::instance = nullptr; });

namespace {
// Must follow the value order of CustomColor, since a position here becomes the enum value.
constexpr std::array<std::string_view, 4> COLOR_NAMES = {"WarmOrange", "VeryLightYellow", "Turquoise", "DirtyViollet"};
}

void ColorDebugSettings::Init() {
    instance = this;
    engine::Log::Info("ColorDebug => Inited", engine::LogStyle{true, "#FFFEB7"});
}

engine::Color ColorDebugSettings::GetColorByEnum(CustomColor color) const {
    // A negative value wraps to a huge unsigned index, so the one comparison below rejects both
    // ends.
    auto index = static_cast<std::size_t>(color);
    if (index >= colorInfos.size()) throw std::out_of_range("ColorDebugSettings: no entry for this colour");
    return colorInfos[index].colorValue;
}

std::shared_ptr<ColorDebugSettings> ColorDebugSettings::FromContent(const engine::ContentNode& content) {
    auto settings = std::make_shared<ColorDebugSettings>();
    auto entries = content.Items("colorInfos");
    if (entries.size() != COLOR_NAMES.size())
        content.Fail("colorInfos", "must list the " + std::to_string(COLOR_NAMES.size()) + " debug colours in order");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Get<std::string>("colorEnum") != COLOR_NAMES[i])
            entries[i].Fail("colorEnum", "must be " + std::string(COLOR_NAMES[i]) + " at this position");
        settings->colorInfos.push_back({static_cast<CustomColor>(i), entries[i].Get<engine::Color>("colorValue")});
    }
    return settings;
}

}  // namespace Velnora
