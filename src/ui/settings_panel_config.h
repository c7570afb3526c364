#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data_asset.h"

namespace engine {
class ContentNode;
}

namespace Velnora {

class ContentLibrary;
class SettingsAnimation;

// What the settings column of the main screen shows besides its fixed options: the animation it
// unfolds with and the web pages it links to, top to bottom.
//   {"kind": "SettingsPanelConfig", "animation": "settings_animations/scale.json",
//    "links": [{"name": "PrivacyButton", "caption": "PRIVACY", "url": "https://...", "isActive": true}]}
// `name` is the button's object name, `isActive` (default true) whether it takes a place.
class SettingsPanelConfig : public DataAsset {
public:
    static constexpr const char* KIND = "SettingsPanelConfig";

    struct Link {
        std::string name;
        std::string caption;
        std::string url;
        bool isActive = true;
    };

    std::shared_ptr<SettingsAnimation> animation;
    std::vector<Link> links;

    // Throws engine::ContentError naming the file and the field: an animation file of another
    // kind, a link without a name or caption, two links of one name, an address that is not http
    // or https.
    static std::shared_ptr<SettingsPanelConfig> FromContent(const engine::ContentNode& content,
                                                            ContentLibrary& library);
};

}  // namespace Velnora
