/*
 * Checks the game's screen UI: the black curtain, the HUD's labels and buttons, the developer
 * panel and the fitting to notches and wide screens. The fixture's constructor prepares the
 * screen, settings and tweens, but each test calls Build itself, because some have to set static
 * or screen state first. Animations are checked by running the engine for a given time and reading
 * positions or alpha in between. Some values are static and outlive a Build, so tests that build
 * twice set them again for each case.
 */
#include "presentation/ui_controller.h"

#include <gtest/gtest.h>

#include "core/prefs_settings.h"
#include "core/tween.h"
#include "engine/platform/content.h"
#include "engine/platform/screen.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/game_controller.h"
#include "gameplay/ui_touch_handler.h"
#include "presentation/environment_test_support.h"
#include "presentation/game_ui_controller.h"
#include "test_support.h"

// The screen UI root as the game scene builds it: the curtain canvas and the HUD canvas.
class UIControllerTest : public ::testing::Test {
protected:
    UIControllerTest() {
        // Half the size of the 1080 x 1920 reference resolution, so one screen pixel is two canvas
        // units.
        engine::Screen::SetSize(540, 960);
        prefs = Velnora::PrefsSettings::FromContent(
            engine::ContentNode::LoadFile(std::string(LOTBREAK_TEST_CONTENT_DIR) + "/settings.json", "settings.json"));
        prefs->Init();
        // The curtain and the sliding buttons are animated, so the tween object is made before any
        // UI is built.
        engine::GameObject::Create("Tween")->AddComponent<Velnora::Tween>()->Init(300, 30, 50, false);
    }

    // Builds the UI; the HUD is created when its object is activated, as in the scene.
    void Build() {
        auto* root = engine::GameObject::Create("UI");
        // The root stays inactive while components are added and their fields filled. Activating
        // it at the end lets the controllers start with all their pointers set.
        root->SetActive(false);
        auto* curtain = engine::GameObject::Create("Curtain", &root->GetTransform());
        curtain->AddComponent<engine::RectTransform>();
        auto* curtainCanvas = curtain->AddComponent<engine::Canvas>();
        auto* black = environment_test::UiChild<engine::Image>("Black", &curtain->GetTransform());

        auto* hud = engine::GameObject::Create("HUD", &root->GetTransform());
        hud->AddComponent<engine::RectTransform>();
        auto* hudCanvas = hud->AddComponent<engine::Canvas>();
        scaler = hud->AddComponent<engine::CanvasScaler>();
        scaler->SetReferenceResolution(referenceResolution);
        gameUI = hud->AddComponent<GameUIController>();
        gameUI->mainCanvas = hudCanvas;
        gameUI->mainCanvasScaler = scaler;
        engine::Transform* h = &hud->GetTransform();
        gameUI->safeAreaPanel = environment_test::UiChild<engine::Image>("SafeArea", h)->GetRectTransform();
        gameUI->replayButton = environment_test::UiChild<engine::Button>("Replay", h);
        gameUI->skipButton = environment_test::UiChild<engine::Button>("Skip", h);
        gameUI->levelText = environment_test::UiChild<engine::Text>("Level", h);
        gameUI->coinsAmountText = environment_test::UiChild<engine::Text>("Coins", h);
        gameUI->devPanel = environment_test::UiChild<engine::Image>("Dev", h)->GetRectTransform();

        // Nothing of an earlier Build is removed. When a test builds twice, the second UI stands
        // beside the first, and the fixture's pointers refer to the newer one.
        ui = root->AddComponent<UIController>();
        ui->blackFadePanel = black;
        ui->blackFadeCanvas = curtainCanvas;
        ui->gameUI = gameUI;
        root->SetActive(true);
        engine.RunFrame();
    }

    engine::RectTransform* Rect(engine::Component* c) const { return c->GetComponent<engine::RectTransform>(); }

    engine::Engine engine{TestConfig()};
    std::unique_ptr<Velnora::PrefsSettings> prefs;
    glm::vec2 referenceResolution{1080, 1920};
    engine::CanvasScaler* scaler = nullptr;
    GameUIController* gameUI = nullptr;
    UIController* ui = nullptr;
};

TEST_F(UIControllerTest, GameOpensFromBlack) {
    Build();
    EXPECT_EQ(UIController::instance, ui);
    EXPECT_TRUE(UIController::BlackFadeCanvas()->Enabled());
    // Build has already run a frame, so the opening fade may have begun and the alpha is not
    // compared with exactly 1.
    EXPECT_GT(UIController::BlackFadePanel()->GetColor().a, 0.9f);
    EXPECT_EQ(UIController::BlackFadePanel()->GetColor().r, 0.0f);
    engine.RunSeconds(0.5);
    EXPECT_EQ(UIController::BlackFadePanel()->GetColor().a, 0.0f);
    EXPECT_FALSE(UIController::BlackFadeCanvas()->Enabled());
}

TEST_F(UIControllerTest, DoHiddenRunsTheActionBehindTheCurtain) {
    Build();
    // Lets the opening fade end first, so the curtain seen below belongs to DoHidden.
    engine.RunSeconds(0.6);
    // -1 marks an action that has not run, since an alpha lies between 0 and 1.
    float alphaAtAction = -1;
    UIController::DoHidden([&] { alphaAtAction = UIController::BlackFadePanel()->GetColor().a; });
    EXPECT_TRUE(UIController::BlackFadeCanvas()->Enabled());
    engine.RunSeconds(0.25);
    EXPECT_EQ(alphaAtAction, -1);
    engine.RunSeconds(0.1);
    // The action has run between 0.25 s and 0.35 s and saw an alpha of exactly 1, so whatever it
    // changes is fully covered.
    EXPECT_EQ(alphaAtAction, 1.0f);
    EXPECT_TRUE(UIController::BlackFadeCanvas()->Enabled());
    engine.RunSeconds(0.35);
    EXPECT_EQ(UIController::BlackFadePanel()->GetColor().a, 0.0f);
    EXPECT_FALSE(UIController::BlackFadeCanvas()->Enabled());
    EXPECT_THROW(UIController::DoHidden(nullptr), std::invalid_argument);
}

TEST_F(UIControllerTest, LevelLabelCountsFromOne) {
    Build();
    // The last counter is the largest 32-bit int. Its label is one higher, so the addition has to
    // be done in a wider type or it would overflow.
    for (auto [counter, label] : {std::pair{0, "LEVEL 1"}, {41, "LEVEL 42"}, {2147483647, "LEVEL 2147483648"}}) {
        UIController::SetLevel(counter);
        EXPECT_EQ(gameUI->levelText->GetText(), label);
    }
    gameUI->SetCoinsAmount(1234);
    EXPECT_EQ(gameUI->coinsAmountText->GetText(), "1234");
}

TEST_F(UIControllerTest, ReplayAndSkipButtonsSlideOffTheirCornersAndStayActive) {
    Build();
    struct Case {
        engine::Button* button;
        void (*show)(bool);
        float hiddenX;
    };
    for (const Case c : {Case{gameUI->replayButton, &UIController::SetReplayButtonVisibility, 200},
                         Case{gameUI->skipButton, &UIController::SetSkipButtonVisibility, -200}}) {
        c.show(false);
        // Half of the slide's 0.5 s. QuadOut gives 1 - 0.5 * 0.5 = 0.75 there, so the button is
        // about 150 of its 200 units out.
        engine.RunSeconds(0.25);
        const float midway = Rect(c.button)->AnchoredPosition().x;
        EXPECT_GT(std::abs(midway), 100.0f);  // QuadOut: past halfway at half time
        EXPECT_LT(std::abs(midway), 200.0f);
        engine.RunSeconds(0.3);
        EXPECT_EQ(Rect(c.button)->AnchoredPosition(), glm::vec2(c.hiddenX, 470));
        // A hidden button is only moved aside and its object stays active. The two buttons leave
        // in opposite directions, +200 and -200, and keep their height of 470.
        EXPECT_TRUE(c.button->GetGameObject().ActiveSelf());
        c.show(true);
        engine.RunSeconds(0.55);
        EXPECT_EQ(Rect(c.button)->AnchoredPosition(), glm::vec2(0, 470));
    }
}

TEST_F(UIControllerTest, ReplayOnlyWhenAMoveWasMade) {
    Build();
    UITouchHandler::SetCanReplay(false);
    gameUI->SetReplayButtonVisibility(true);
    engine.RunSeconds(0.6);
    // With no move made the press must do nothing, so the button is still at its visible place
    // after the time a slide would take.
    gameUI->ReplayButton();
    engine.RunSeconds(0.6);
    EXPECT_EQ(Rect(gameUI->replayButton)->AnchoredPosition(), glm::vec2(0, 470));
}

TEST_F(UIControllerTest, DeveloperPanelShowsOnlyWhenEnabledAndHides) {
    for (const bool enabled : {false, true}) {
        // The flag is set before Build because the panel's state is checked right after it.
        GameUIController::devPanelEnabled = enabled;
        Build();
        EXPECT_EQ(gameUI->devPanel->GetGameObject().ActiveSelf(), enabled);
        gameUI->HideButton();
        EXPECT_FALSE(gameUI->devPanel->GetGameObject().ActiveSelf());
    }
}

// Whatever changes the balance, the HUD's counter shows it.
TEST_F(UIControllerTest, CoinCounterFollowsTheBalance) {
    Build();
    struct Case {
        const char* name;
        void (*change)();
        const char* shown;
    };
    // The cases build on one another: 25 are credited to an empty balance, 5 spent leave 20, and
    // the restore replaces the balance with 300 instead of adding to it.
    for (const Case c : {Case{"credit", [] { GameController::CollectCoins(25); }, "25"},
                         Case{"spend", [] { GameController::SpendCoins(5); }, "20"},
                         Case{"cloud restore", [] { GameController::SetCoinsFromCloud(300); }, "300"}}) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(gameUI->coinsAmountText->GetText(), c.shown);
        EXPECT_EQ(gameUI->coinsAmountText->GetText(), std::to_string(GameController::CoinsCount()));
    }
}

TEST_F(UIControllerTest, SafeAreaIsMeasuredOnceAndKeepsTheHudBelowTheNotch) {
    struct Case {
        const char* name;
        float safeHeight;
        float offset;
    };
    for (const Case c : {Case{"no notch", 960, 0}, Case{"notch", 900, 60}}) {
        SCOPED_TRACE(c.name);
        // The offset is static and kept once measured. Setting it to -1 makes the next Build
        // measure again, otherwise the second case would see the first one's value.
        UIController::safeAreaTopOffset = -1;
        // The offset is what the safe area leaves free at the top: 960 - 900 = 60 pixels for the
        // notch.
        engine::Screen::SetSafeArea({0, 0, 540, c.safeHeight});
        Build();
        EXPECT_EQ(UIController::SafeAreaTopOffset(), c.offset);
        // The offset's pixels are twice as many units of the 1080-wide canvas on this 540-wide
        // screen, so the HUD moves down by exactly the notch.
        EXPECT_EQ(gameUI->safeAreaPanel->AnchoredPosition(), glm::vec2(0, -c.offset * 2.0f));
        // A fresh measurement would now give 460, so an unchanged offset shows that the stored
        // value is used.
        engine::Screen::SetSafeArea({0, 0, 540, 500});
        EXPECT_EQ(UIController::SafeAreaTopOffset(), c.offset);
    }
}

TEST_F(UIControllerTest, WideScreensMatchTheCanvasHeight) {
    struct Case {
        glm::ivec2 screen;
        float match;
    };
    // 540 / 960 is 0.5625, the shape of the reference, and matches the width (0). 1200 / 1600 is
    // 0.75, which is wider, and matches the height (1).
    for (const Case c : {Case{{540, 960}, 0}, Case{{1200, 1600}, 1}}) {
        engine::Screen::SetSize(c.screen.x, c.screen.y);
        Build();
        EXPECT_EQ(scaler->MatchWidthOrHeight(), c.match);
        engine.RunFrame();
        EXPECT_EQ(gameUI->CanvasWidth(), Rect(gameUI->mainCanvas)->Rect().width);
    }
}

TEST_F(UIControllerTest, DeveloperLevelJumpsWaitUntilTheWinScreenIsLeft) {
    ExpectErrorLines("[GameController]: no level");
    Build();
    // From level 5 each button would lead somewhere else: back to 4, to 0, or onwards. An
    // unchanged 5 therefore shows that none of the three acted.
    GameController::SetCurrentLevelId(5);
    GameController::SetActualLevelId(5);
    GameController::SetWinStage(true);
    gameUI->NextLevelButton();
    gameUI->FirstLevelButton();
    gameUI->PreviousLevel();
    engine.RunFrames(2);
    EXPECT_EQ(GameController::CurrentLevelId(), 5);
    GameController::SetWinStage(false);
    gameUI->PreviousLevel();
    EXPECT_EQ(GameController::CurrentLevelId(), 4);
    gameUI->FirstLevelButton();
    EXPECT_EQ(GameController::CurrentLevelId(), 0);
}
