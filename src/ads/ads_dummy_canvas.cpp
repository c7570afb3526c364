/*
 * Builds the dummy network's canvas as a template: a root with the canvas, scaler and controller,
 * and below it a banner strip and two full-screen panels. Build creates the controller first,
 * because the buttons bind to its methods, and fills in the controller's references once the
 * panels exist. The panels are hidden last, so a new instance shows nothing until the controller
 * is asked.
 */
#include "ads/ads_dummy_canvas.h"

#include <string>

#include "ads/ads_dummy_controller.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

constexpr engine::Color PANEL_COLOR{0.08f, 0.08f, 0.1f, 0.94f};
constexpr engine::Color BANNER_COLOR{0.85f, 0.85f, 0.85f, 1.0f};
constexpr float BANNER_HEIGHT = 150.0f;

using engine::RectTransform;

// A label filling `parent`.
void AddLabel(engine::Transform& parent, std::string text, int fontSize, engine::Color color) {
    engine::Text::AddLabel(RectTransform::CreateStretched("Text", &parent), std::move(text), fontSize, color);
}

// A full-screen panel that swallows every touch below it.
engine::GameObject& AddPanel(const std::string& name, engine::Transform& parent, std::string title) {
    auto* panel = RectTransform::CreateStretched(name, &parent);
    panel->GetGameObject().AddComponent<engine::Image>()->SetColor(PANEL_COLOR);
    // The anchors span the full width at mid-height, so the zero width in the size means as wide
    // as the panel. With a centre pivot, position 200 and height 120, the title covers 140 to 260
    // units above the middle.
    auto* titleRect =
        RectTransform::Create("Title", &panel->GetTransform(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 200}, {0, 120});
    AddLabel(titleRect->GetTransform(), std::move(title), 64, engine::Color::White());
    return panel->GetGameObject();
}

// Passes one anchor as both minimum and maximum, so the button keeps exactly the given size
// however large the panel is. The action is a controller method run on each click.
void AddButton(engine::GameObject& panel, const std::string& name, std::string label, glm::vec2 anchor, glm::vec2 pivot,
               glm::vec2 position, glm::vec2 size, AdsDummyController& controller,
               void (AdsDummyController::*action)()) {
    auto* rect = RectTransform::Create(name, &panel.GetTransform(), anchor, anchor, pivot, position, size);
    auto* image = rect->GetGameObject().AddComponent<engine::Image>();
    image->SetSpriteName("ui/button_blue");
    image->SetType(engine::Image::Type::Sliced);
    auto* button = rect->GetGameObject().AddComponent<engine::Button>();
    // The lambda holds a Ref and tests it on each click, so a click after the controller is gone
    // does nothing instead of calling through a dangling pointer.
    button->OnClick().Add([owner = engine::Ref<AdsDummyController>(&controller), action] {
        if (owner) (owner.Get()->*action)();
    });
    AddLabel(rect->GetTransform(), std::move(label), 48, engine::Color::White());
}

void Build(engine::GameObject& root) {
    engine::Canvas::AddOverlay(root, AdsDummyCanvas::SORTING_ORDER);
    engine::CanvasScaler::AddScaler(root, {1080, 1920}, 0.5f);
    auto* controller = root.AddComponent<AdsDummyController>();
    engine::Transform& canvas = root.GetTransform();

    // Bottom edge until Init pins it where the settings say.
    auto* banner = RectTransform::Create("Banner", &canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, BANNER_HEIGHT});
    banner->GetGameObject().AddComponent<engine::Image>()->SetColor(BANNER_COLOR);
    AddLabel(banner->GetTransform(), "Dummy banner", 48, engine::Color::Black());

    engine::GameObject& interstitial = AddPanel("Interstitial", canvas, "Dummy interstitial");
    // Anchor and pivot are both the top right corner, so the offset leaves a gap of 40 units to
    // the top and right edges.
    AddButton(interstitial, AdsDummyCanvas::CLOSE_BUTTON_NAME, "Close", {1, 1}, {1, 1}, {-40, -40}, {240, 120},
              *controller, &AdsDummyController::CloseInterstitialButton);

    engine::GameObject& rewarded = AddPanel("RewardedVideo", canvas, "Dummy rewarded video");
    // Centred 100 units below the middle and 140 high, so it covers 30 to 170 below it and stays
    // clear of the title above.
    AddButton(rewarded, AdsDummyCanvas::REWARD_BUTTON_NAME, "Get reward", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100},
              {480, 140}, *controller, &AdsDummyController::GetRewardButton);
    // Both full-screen panels use the same close button name, so a search by name has to start
    // from the right panel.
    AddButton(rewarded, AdsDummyCanvas::CLOSE_BUTTON_NAME, "Close", {1, 1}, {1, 1}, {-40, -40}, {240, 120}, *controller,
              &AdsDummyController::CloseRewardedVideoButton);

    // The controller reaches its panels only through these references. Its show and hide methods
    // skip an empty one, and Init does nothing without the banner's rect.
    controller->bannerObject = &banner->GetGameObject();
    controller->bannerRectTransform = banner;
    controller->interstitialObject = &interstitial;
    controller->rewardedVideoObject = &rewarded;
    banner->GetGameObject().SetActive(false);
    interstitial.SetActive(false);
    rewarded.SetActive(false);
}

}  // namespace

engine::TemplateRef AdsDummyCanvas::Create() { return engine::MakeTemplate(TEMPLATE_NAME, Build); }
