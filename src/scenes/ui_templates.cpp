/*
 * Builds the game's screen and tutorial pointer as templates: each function returns a recipe whose
 * lambda fills a root object when the template is instantiated. The screen recipe adds the
 * controllers to the root, has the HUD built under it, then lays the fade curtain on a canvas of
 * its own. Controllers find their widgets through pointers stored while building, and buttons
 * reach the HUD controller through captured lambdas. Sprites are referred to by name. Creation
 * order matters, as later siblings lie in front of earlier ones.
 */
#include "scenes/ui_templates.h"

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/ui_touch_handler.h"
#include "presentation/currency_cloud_controller.h"
#include "presentation/game_ui_controller.h"
#include "presentation/hint_controller.h"
#include "presentation/ui_controller.h"
#include "scenes/settings_templates.h"
#include "scenes/template_kit.h"
#include "ui/settings_panel_config.h"

namespace {

using TemplateKit::Button;
using TemplateKit::FullRect;
using TemplateKit::Label;
using TemplateKit::OverlayCanvas;
using TemplateKit::Rect;
using TemplateKit::Scaler;

// Higher orders lie in front: the tutorial's hand (20) shows over the HUD (10), and the curtain
// (100) covers both.
constexpr int HUD_SORTING_ORDER = 10;
constexpr int TUTORIAL_SORTING_ORDER = 20;
constexpr int FADE_SORTING_ORDER = 100;

// Fills the HUD object from back to front and hands its widgets to the HUD, hint and coin cloud
// controllers. The cloud component must already exist, as its fields are set here.
void BuildHud(engine::GameObject& hudObject, engine::TemplateRef coinPicture, Velnora::CurrencyCloudController& cloud,
              const Velnora::SettingsPanelConfig& settings) {
    auto* hud = hudObject.AddComponent<GameUIController>();
    hud->mainCanvas = OverlayCanvas(hudObject, HUD_SORTING_ORDER);
    hud->mainCanvasScaler = Scaler(hudObject);
    engine::Transform* canvas = &hudObject.GetTransform();
    hud->mainPanel = FullRect("Panel", canvas);
    engine::Transform* panel = &hud->mainPanel->GetGameObject().GetTransform();

    // First child, so everything else on the HUD lies in front of it.
    engine::RectTransform* touch = FullRect(UiTemplates::TOUCH_SURFACE_NAME, panel);
    // A clear image draws nothing but gives the touch handler a full-screen surface to be hit.
    // Unlike the decorative images below, its raycast target is not switched off.
    touch->GetGameObject().AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    touch->GetGameObject().AddComponent<UITouchHandler>();

    // Buttons and counters go under this rect; the touch surface, hint arrow and coin cloud are
    // children of the panel itself, so they are not confined to the safe area.
    hud->safeAreaPanel = FullRect("SafeArea", panel);
    engine::Transform* safe = &hud->safeAreaPanel->GetGameObject().GetTransform();
    // Between the store button and the coin counter, on a pill of its own so it reads over the town.
    auto* levelPill = Rect("LevelBackground", safe, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {-20, -60}, {280, 100})
                          ->GetGameObject()
                          .AddComponent<engine::Image>();
    levelPill->SetSpriteName("ui/pill");
    levelPill->SetType(engine::Image::Type::Sliced);
    levelPill->SetRaycastTarget(false);
    // Has the same rect as its pill but is created after it, so the words lie in front.
    hud->levelText = Label(Rect("LevelText", safe, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {-20, -60}, {280, 100}), "LEVEL 1",
                           52, engine::TextAnchor::MiddleCenter);
    engine::RectTransform* coins = Rect("Coins", safe, {1, 1}, {1, 1}, {1, 1}, {-40, -60}, {300, 100});
    // The counter sits on a dark pill, so it reads over any scenery.
    auto* pill = Rect("CoinsBackground", &coins->GetGameObject().GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0},
                      {-20, -12})
                     ->GetGameObject()
                     .AddComponent<engine::Image>();
    pill->SetSpriteName("ui/pill");
    pill->SetType(engine::Image::Type::Sliced);
    pill->SetRaycastTarget(false);
    // Kept in a variable because it is also the target of the flying coins. It covers x 0 to 90 of
    // the 300-wide counter; the pill starts at 30, so the coin overhangs its left end.
    engine::RectTransform* coinIcon =
        Rect("CoinIcon", &coins->GetGameObject().GetTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {90, 90});
    auto* icon = coinIcon->GetGameObject().AddComponent<engine::Image>();
    icon->SetSpriteName("ui/coin");
    icon->SetRaycastTarget(false);
    // Stretched rects take their size relative to the parent: 300 - 120 leaves 180, and the shift
    // of 30 puts the text at x 90 to 270, starting just where the icon ends.
    hud->coinsAmountText = Label(
        Rect("CoinsText", &coins->GetGameObject().GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 0}, {-120, 0}),
        "0", 56, engine::TextAnchor::MiddleRight);
    // The lambda copies the pointer, since the local variable is gone by the time of a click. The
    // button sits under the object that owns the controller.
    Button(Rect("StoreButton", safe, {0, 1}, {0, 1}, {0, 1}, {40, -50}, {130, 130}), "ui/store", "",
           [hud] { hud->ShopButton(); });
    // The hint's light bulb under the store button, clear of the lot. The arrow it shows on the lot
    // takes no touches and waits hidden.
    auto* hints = hudObject.AddComponent<HintController>();
    hints->canvasRect = hud->mainPanel;
    // The store button reaches from 50 to 180 below the top, so starting at 205 leaves a gap of
    // 25.
    hints->button = Button(Rect(HintController::BUTTON_NAME, safe, {0, 1}, {0, 1}, {0, 1}, {40, -205}, {130, 130}),
                           "ui/hint", "", [hud] { hud->HintButton(); });
    // Anchored to the panel's lower left corner with a centred pivot, so its position is that of
    // its middle, measured from that corner.
    hints->arrow = Rect(HintController::ARROW_NAME, panel, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {120, 120})
                       ->GetGameObject()
                       .AddComponent<engine::Image>();
    hints->arrow->SetSpriteName("ui/arrow");
    hints->arrow->SetRaycastTarget(false);
    hints->arrow->GetGameObject().SetActive(false);
    SettingsTemplates::Build(safe, settings);
    // The replay and skip buttons wait off screen until the game slides them in; the HUD wires
    // their clicks itself.
    hud->replayButton =
        Button(Rect("ReplayButton", safe, {1, 0}, {1, 0}, {1, 0}, {200, 470}, {160, 160}), "ui/replay", "");
    hud->skipButton =
        Button(Rect("SkipButton", safe, {0, 0}, {0, 0}, {0, 0}, {-200, 470}, {160, 160}), "ui/skip", "SKIP");

    // The developer panel: level jumps while testing. Built hidden; the HUD shows it only in
    // developer runs.
    hud->devPanel = Rect("DevPanel", safe, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 120});
    engine::Transform* dev = &hud->devPanel->GetGameObject().GetTransform();
    Button(Rect("FirstLevel", dev, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {220, 100}), "ui/button_grey", "FIRST",
           [hud] { hud->FirstLevelButton(); });
    // The outer two buttons are pinned to the panel's ends and the inner two centred at 33% and
    // 66% of its width. On a panel 1000 wide they span 0-220, 220-440, 550-770 and 780-1000; a
    // narrower one makes them overlap.
    Button(Rect("PreviousLevel", dev, {0.33f, 0.5f}, {0.33f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 100}), "ui/button_grey",
           "PREV", [hud] { hud->PreviousLevel(); });
    Button(Rect("NextLevel", dev, {0.66f, 0.5f}, {0.66f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 100}), "ui/button_grey",
           "NEXT", [hud] { hud->NextLevelButton(); });
    Button(Rect("Hide", dev, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {220, 100}), "ui/button_grey", "HIDE",
           [hud] { hud->HideButton(); });
    hud->devPanel->GetGameObject().SetActive(false);

    // Coin pictures burst on the HUD and fly into the counter's icon.
    cloud.mainCanvas = hud->mainCanvas;
    cloud.coinsTemplate = std::move(coinPicture);
    // Created after the safe area, so the coins fly in front of the counter; the floating text
    // comes later still and lies over the coins.
    cloud.coinsContainerRect = FullRect("CoinsCloud", panel);
    cloud.coinsTargetRect = coinIcon;
    cloud.coinSprites = {"ui/coin"};
    cloud.floatingText =
        Label(Rect("FloatingText", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 100}), "", 60,
              engine::TextAnchor::MiddleCenter);
}

}  // namespace

// The lambda holds its own references to the coin template and the settings, keeping both alive as
// long as the template. The settings are dereferenced during the build, so they must not be null.
engine::TemplateRef UiTemplates::Screen(engine::TemplateRef coinPicture,
                                        std::shared_ptr<const Velnora::SettingsPanelConfig> settings) {
    return engine::MakeTemplate(SCREEN_NAME, [coinPicture, settings](engine::GameObject& root) {
        auto* ui = root.AddComponent<UIController>();
        auto* cloud = root.AddComponent<Velnora::CurrencyCloudController>();
        auto* hudObject = engine::GameObject::Create("HUD", &root.GetTransform());
        // The coin template is passed as a copy, so the move inside leaves the captured one intact
        // for another instantiation.
        BuildHud(*hudObject, coinPicture, *cloud, *settings);
        // Works only after the HUD is built, which is what adds this component.
        ui->gameUI = hudObject->GetComponent<GameUIController>();

        // The curtain over everything, black while a level is swapped behind it.
        auto* fadeObject = engine::GameObject::Create("BlackFade", &root.GetTransform());
        ui->blackFadeCanvas = OverlayCanvas(*fadeObject, FADE_SORTING_ORDER);
        Scaler(*fadeObject);
        ui->blackFadePanel =
            FullRect("Curtain", &fadeObject->GetTransform())->GetGameObject().AddComponent<engine::Image>();
        ui->blackFadePanel->SetColor(engine::Color::Black());
        // The curtain lies in front of the HUD's buttons, so it must let touches through to them.
        ui->blackFadePanel->SetRaycastTarget(false);
    });
}

// Builds the tutorial's hand on a canvas between the HUD and the curtain.
engine::TemplateRef UiTemplates::TutorialCanvas() {
    return engine::MakeTemplate(TUTORIAL_CANVAS_NAME, [](engine::GameObject& root) {
        auto* canvas = OverlayCanvas(root, TUTORIAL_SORTING_ORDER);
        Scaler(root);
        // Only the canvas component is off; the objects stay active, so showing the hand means
        // enabling the canvas.
        canvas->SetEnabled(false);
        // The pivot matches the fingertip's place in the picture, 48 units from the left and 180
        // from the bottom of 160 by 200, so moving the rect to a point puts the fingertip on it.
        auto* pointer = Rect(POINTER_NAME, &root.GetTransform(), {0, 0}, {0, 0}, {0.3f, 0.9f}, {0, 0}, {160, 200})
                            ->GetGameObject()
                            .AddComponent<engine::Image>();
        pointer->SetSpriteName("ui/hand_pointer");
        // The hand must not catch the touch meant for what it points at.
        pointer->SetRaycastTarget(false);
    });
}
