/*
 * Connects the in-game HUD to the game: setters write labels and slide buttons, and button
 * handlers pass presses on to the game, ads, store and hint code. Awake places the safe area panel
 * and wires the replay and skip buttons. The developer buttons switch levels by destroying the
 * current one and then asking for another.
 */
#include "presentation/game_ui_controller.h"

#include "engine/ui/canvas_scaler.h"

#include <cstdint>
#include <string>

#include "ads/ads_manager.h"
#include "core/tween_extensions.h"
#include "engine/base/statics.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/ui_touch_handler.h"
#include "presentation/game_audio_controller.h"
#include "presentation/hint_controller.h"
#include "presentation/ui_controller.h"

namespace {
// The store callback may hold on to objects of a finished run, so it is dropped together with the
// developer flag.
engine::StaticReset resetGameUI([] {
    GameUIController::openStore = nullptr;
    GameUIController::devPanelEnabled = false;
});

// The HUD buttons sit in their corners when shown and slide sideways off screen when hidden.
constexpr glm::vec3 BUTTON_SHOWN{0.0f, 470.0f, 0.0f};
// Each hidden position differs from the shown one only in x, by 200 units: replay leaves to the
// right, skip to the left.
constexpr glm::vec3 REPLAY_HIDDEN{200.0f, 470.0f, 0.0f};
constexpr glm::vec3 SKIP_HIDDEN{-200.0f, 470.0f, 0.0f};

void Slide(engine::Button* button, const glm::vec3& position) {
    if (!button) return;
    auto* rect = button->GetComponent<engine::RectTransform>();
    if (!rect) return;
    Velnora::TweenExtensions::DOAnchoredPosition(*rect, position, GameUIController::BUTTON_SLIDE_DURATION)
        .SetEasing(Velnora::Ease::Type::QuadOut);
}
}  // namespace

void GameUIController::Awake() {
    UICanvasAbstract::Awake();
    // The offset is in pixels, the panel is placed in canvas units.
    const float scale = mainCanvasScaler ? mainCanvasScaler->ScaleFactor() : 1.0f;
    // Dividing by the scale turns pixels into canvas units: an offset of 100 pixels at scale 2
    // moves the panel down by 50.
    if (safeAreaPanel) safeAreaPanel->SetAnchoredPosition({0.0f, -UIController::SafeAreaTopOffset() / scale});
    if (devPanel) devPanel->GetGameObject().SetActive(devPanelEnabled);
    // The click handlers hold a Ref, so a click that comes after the HUD is gone does nothing.
    engine::Ref<GameUIController> self(this);
    if (replayButton)
        replayButton->OnClick().Add([self] {
            if (self) self->ReplayButton();
        });
    if (skipButton)
        skipButton->OnClick().Add([self] {
            if (self) self->SkipButton();
        });
}

void GameUIController::SetLevelText(int level) {
    // Levels count from 0, so level 0 reads "LEVEL 1". The sum is done in 64 bits so that the
    // largest int does not overflow.
    if (levelText) levelText->SetText("LEVEL " + std::to_string(std::int64_t{level} + 1));
}

void GameUIController::SetCoinsAmount(int coinsAmount) {
    if (coinsAmountText) coinsAmountText->SetText(std::to_string(coinsAmount));
}

void GameUIController::SetReplayButtonVisibility(bool isShown) {
    Slide(replayButton, isShown ? BUTTON_SHOWN : REPLAY_HIDDEN);
}

void GameUIController::SetSkipButtonVisibility(bool isShown) {
    Slide(skipButton, isShown ? BUTTON_SHOWN : SKIP_HIDDEN);
}

void GameUIController::ReplayButton() {
    // A refused press has no effect at all: no sound plays and the button stays.
    if (!UITouchHandler::CanReplay()) return;
    GameController::ReplayLevel();
    SetReplayButtonVisibility(false);
    GameAudioController::PlayButtonAudio();
}

void GameUIController::SkipButton() {
    GameAudioController::PlayButtonAudio();
    // The level is skipped only when the video reports a reward. The callback captures nothing, so
    // it does not depend on this HUD still existing.
    AdsManager::ShowRewardBasedVideo(
        [](bool hasReward) {
            if (!hasReward) return;
            GameController::SetTurnsAfterRewardVideo(0);
            GameController::SkipLevel();
        },
        true);
}

void GameUIController::ShopButton() {
    GameAudioController::PlayButtonAudio();
    // Calling an empty std::function throws, so without an installed store the press only makes
    // its sound.
    if (openStore) openStore();
}

void GameUIController::HintButton() {
    GameAudioController::PlayButtonAudio();
    // Request does its own checks, so a press at the wrong moment is simply ignored there.
    HintController::Request();
}

void GameUIController::FirstLevelButton() {
    // The win stage is left undisturbed: a level switch then is ignored. The same test guards the
    // next two handlers.
    if (GameController::WinStage()) return;
    LevelController::DestroyLevel();
    GameController::FirstLevel();
}

void GameUIController::NextLevelButton() {
    if (GameController::WinStage()) return;
    LevelController::DestroyLevel();
    GameController::NextLevel(false);
}

void GameUIController::PreviousLevel() {
    if (GameController::WinStage()) return;
    LevelController::DestroyLevel();
    GameController::PreviousLevel();
}

void GameUIController::HideButton() {
    // The static flag stays set, so a HUD created later shows the panel again.
    if (devPanel) devPanel->GetGameObject().SetActive(false);
}
