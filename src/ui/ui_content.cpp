/*
 * Registers with the content library what it takes to create the toast overlay and the settings
 * column from content. The toast's object tree is built in code: as each child is created, its
 * components are stored in the fields of the FloatingMessage on the root, so the finished object
 * is already wired. The module factory later looks the overlay up by the name in its content
 * entry, while the settings kinds hand their content to the FromContent function of their own
 * class.
 */
#include "ui/ui_content.h"

#include <string>

#include "core/content_library.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/floating_message.h"
#include "ui/floating_message_init_module.h"
#include "ui/settings_fade_animation.h"
#include "ui/settings_panel_config.h"
#include "ui/settings_position_animation.h"
#include "ui/settings_scale_animation.h"

namespace Velnora {
namespace {

constexpr int TOAST_SORTING_ORDER = 2000;  // above every screen, the system canvas included
constexpr int TOAST_FONT_SIZE = 44;
constexpr engine::Color TOAST_PANEL_COLOR{0.1f, 0.1f, 0.12f, 0.85f};
constexpr float TOAST_HEIGHT_FRACTION = 0.25f;  // the toast sits in the lower part of the screen

// The zero size delta adds nothing to the span of the anchors; a caller that needs other anchors
// sets them afterwards.
engine::RectTransform* AddCentredRect(engine::GameObject& object) {
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({0.0f, 0.0f});
    return rect;
}

// A full-screen overlay holding a hidden window; the window frames its text with a dark panel.
void BuildFloatingMessageCanvas(engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(TOAST_SORTING_ORDER);
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    // Halfway between matching the width and matching the height, so neither side of the 1080 by
    // 1920 reference decides the scale alone.
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* message = root.AddComponent<FloatingMessage>();

    // Panel and text both hang below this window, so hiding it or fading its canvas group affects
    // the two together.
    auto* window = engine::GameObject::Create("Window", &root.GetTransform());
    message->windowRect = AddCentredRect(*window);
    // Both anchors are the same point: centred across and a quarter of the way up, which is 480
    // units on a screen 1920 units high.
    message->windowRect->SetAnchorMin({0.5f, TOAST_HEIGHT_FRACTION});
    message->windowRect->SetAnchorMax({0.5f, TOAST_HEIGHT_FRACTION});
    message->windowCanvasGroup = window->AddComponent<engine::CanvasGroup>();

    auto* panel = engine::GameObject::Create("Panel", &window->GetTransform());
    AddCentredRect(*panel);
    message->panelImage = panel->AddComponent<engine::Image>();
    message->panelImage->SetColor(TOAST_PANEL_COLOR);

    auto* text = engine::GameObject::Create("Text", &window->GetTransform());
    AddCentredRect(*text);
    message->floatingText = text->AddComponent<engine::Text>();
    message->floatingText->SetColor(engine::Color::White());
    message->floatingText->SetFontSize(TOAST_FONT_SIZE);
    message->floatingText->SetAlignment(engine::TextAnchor::MiddleCenter);

    // Only the window is switched off; the root with the FloatingMessage component stays active.
    window->SetActive(false);
}

}  // namespace

void RegisterUiContent(ContentLibrary& library) {
    library.RegisterTemplate(engine::MakeTemplate(FLOATING_MESSAGE_CANVAS_TEMPLATE, BuildFloatingMessageCanvas));
    library.RegisterModuleKind("FloatingMessageInitModule", [](const engine::ContentNode& entry, ContentLibrary& lib) {
        auto module = std::make_unique<FloatingMessageInitModule>();
        // An entry without a moduleName keeps the name the module was constructed with.
        module->moduleName = entry.Get<std::string>("moduleName", module->moduleName);
        // The lookup happens when a module is created, not at registration, so the template has to
        // be registered by then.
        module->canvas = lib.FindTemplate(entry.Child("canvas"));
        // The explicit conversion makes the lambda return a pointer to the base class; the deduced
        // type would otherwise be the derived one.
        return std::unique_ptr<InitModule>(std::move(module));
    });
    library.RegisterAssetKind(SettingsFadeAnimation::KIND, [](const engine::ContentNode& content, ContentLibrary&) {
        return SettingsFadeAnimation::FromContent(content);
    });
    library.RegisterAssetKind(SettingsPositionAnimation::KIND, [](const engine::ContentNode& content, ContentLibrary&) {
        return SettingsPositionAnimation::FromContent(content);
    });
    library.RegisterAssetKind(SettingsScaleAnimation::KIND, [](const engine::ContentNode& content, ContentLibrary&) {
        return SettingsScaleAnimation::FromContent(content);
    });
    library.RegisterAssetKind(SettingsPanelConfig::KIND, [](const engine::ContentNode& content, ContentLibrary& lib) {
        return SettingsPanelConfig::FromContent(content, lib);
    });
}

}  // namespace Velnora
