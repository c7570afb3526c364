#pragma once
#include "ads/main_thread_event.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "presentation/game_ui_controller.h"

// The screen-space root: the black fade curtain and the HUD.
class UIController : public engine::Component {
public:
    static constexpr float OPENING_FADE_DURATION = 0.5f;
    static constexpr float HIDDEN_FADE_DURATION = 0.3f;

    static UIController* instance;
    // Height of the unsafe strip at the top of the screen in pixels; -1 until computed.
    static float safeAreaTopOffset;

    engine::Image* blackFadePanel = nullptr;
    engine::Canvas* blackFadeCanvas = nullptr;
    GameUIController* gameUI = nullptr;

    static engine::Image* BlackFadePanel();
    static engine::Canvas* BlackFadeCanvas();
    static GameUIController* GameUI();
    static float SafeAreaTopOffset();

    static void SetLevel(int level);
    // The HUD's coin counter; the game flow calls it whenever the balance changes.
    static void SetCoinsAmount(int coinsAmount);
    static void SetReplayButtonVisibility(bool isShown);
    static void SetSkipButtonVisibility(bool isShown);
    // Curtain in, run `action`, curtain out.
    static void DoHidden(SimpleCallback action);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BlackFadeOut();
};
