#pragma once
#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "presentation/ui_canvas_abstract.h"

// The in-game HUD: level label, replay and skip buttons, coin label, store and hint buttons, developer
// panel.
// The replay and skip buttons are wired to their handlers when the HUD is created.
class GameUIController : public UICanvasAbstract {
public:
    static constexpr float BUTTON_SLIDE_DURATION = 0.5f;

    // Opens the store screen; installed by the store screen when it exists.
    inline static std::function<void()> openStore;
    // The developer panel is shown (developer runs only; players never see it).
    inline static bool devPanelEnabled = false;

    engine::RectTransform* safeAreaPanel = nullptr;
    engine::Button* replayButton = nullptr;
    engine::Button* skipButton = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* coinsAmountText = nullptr;
    engine::RectTransform* devPanel = nullptr;

    void SetLevelText(int level);
    void SetCoinsAmount(int coinsAmount);
    void SetReplayButtonVisibility(bool isShown);
    void SetSkipButtonVisibility(bool isShown);

    void ReplayButton();
    void SkipButton();
    void ShopButton();
    // The light bulb: a hint after a rewarded video.
    void HintButton();
    void FirstLevelButton();
    void NextLevelButton();
    void PreviousLevel();
    void HideButton();

protected:
    void Awake() override;
};
