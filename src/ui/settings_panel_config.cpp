/*
 * Builds the column's config from a content node, failing at the first field that does not pass
 * its check. The animation is loaded through the library, while the links are read in place and
 * keep their file order. Captions may repeat, but names may not.
 */
#include "ui/settings_panel_config.h"

#include <set>

#include "core/content_library.h"
#include "engine/platform/application.h"
#include "engine/platform/content.h"
#include "ui/settings_animation.h"

namespace Velnora {
namespace {

std::string ReadText(const engine::ContentNode& node, const char* key) {
    std::string text = node.Get<std::string>(key);
    if (text.empty()) node.Fail(key, "cannot be empty");
    return text;
}

}  // namespace

std::shared_ptr<SettingsPanelConfig> SettingsPanelConfig::FromContent(const engine::ContentNode& content,
                                                                      ContentLibrary& library) {
    auto config = std::make_shared<SettingsPanelConfig>();
    config->animation =
        std::dynamic_pointer_cast<SettingsAnimation>(library.LoadAssetField(content.Child("animation")));
    // The cast gives null for an asset of another kind as well as for a null load, so one check
    // covers both.
    if (!config->animation)
        content.Fail("animation",
                     "must name a SettingsFadeAnimation, SettingsPositionAnimation or SettingsScaleAnimation file");
    std::set<std::string> names;
    for (const engine::ContentNode& node : content.Items("links")) {
        Link link;
        link.name = ReadText(node, "name");
        // insert reports false when the name is already in the set, so of two equal names the
        // later link is the one that fails.
        if (!names.insert(link.name).second) node.Fail("name", "is the name of another link");
        link.caption = ReadText(node, "caption");
        link.url = node.Get<std::string>("url");
        if (!engine::Application::IsWebAddress(link.url)) node.Fail("url", "must be an http:// or https:// address");
        link.isActive = node.Get<bool>("isActive", true);
        config->links.push_back(std::move(link));
    }
    return config;
}

}  // namespace Velnora
