/*
 * Checks the start and win panels: their layout for different lots, their fades and pulses, when
 * touch comes back, and how a reward is counted and credited. PanelsTest works on the panels of
 * the environment built by the shared fixture, and PanelsRewardTest adds a dummy ad network so
 * that the bonus video can be finished or closed from code. Most timing checks look shortly before
 * and shortly after the moment a tween should end, so a changed duration shows up as a failure on
 * one side. One test covers the component that hides its object after a delay.
 */
#include "presentation/environment_win_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ads_content.h"
#include "ads/ads_data.h"
#include "ads/ads_dummy_canvas.h"
#include "ads/ads_dummy_controller.h"
#include "ads/ads_manager.h"
#include "ads/ads_manager_init_module.h"
#include "core/initialiser.h"
#include "core/project_init_settings.h"
#include "engine/input/execute_events.h"
#include "engine/input/pointer_event_data.h"
#include "presentation/delayed_object_disabler.h"
#include "presentation/environment_start_panel.h"
#include "presentation/environment_test_support.h"

namespace {
// These helpers use the RectTransform without a check, so they may only be given components of UI
// elements.
glm::vec2 Size(const engine::Component* c) { return c->GetComponent<engine::RectTransform>()->SizeDelta(); }
glm::vec2 Position(const engine::Component* c) { return c->GetComponent<engine::RectTransform>()->AnchoredPosition(); }
// Reads x alone and lets it stand for the whole scale.
float Scale(const engine::Component* c) { return c->GetTransform().LocalScale().x; }
}  // namespace

class PanelsTest : public EnvironmentTest {
protected:
    // The panels are asked from the environment at each call, so no pointer to them is kept here.
    EnvironmentStartPanel* Start() const { return env->EnvironmentStartPanel(); }
    EnvironmentWinPanel* Win() const { return env->EnvironmentWinPanel(); }
};

TEST_F(PanelsTest, StartPanelCoversTheLot) {
    struct Case {
        glm::ivec2 size;
        glm::vec2 canvas;
    };
    // The canvas gets 100 units per cell, so 8 by 6 becomes 800 by 600. The shorter side is 6 in
    // both cases, and the title and text keep the same size.
    for (const Case c : {Case{{6, 8}, {600, 800}}, Case{{8, 6}, {800, 600}}}) {
        level.size = c.size;
        // Cleared first, so the check for 1 proves that Init sets the alpha.
        Start()->startCanvasGroup->SetAlpha(0);
        Start()->Init(level);
        EXPECT_EQ(Start()->startCanvasGroup->Alpha(), 1.0f);
        EXPECT_EQ(Start()->startCanvasRect->SizeDelta(), c.canvas);
        EXPECT_EQ(Size(Start()->titleImage), glm::vec2(600, 300));
        EXPECT_EQ(Size(Start()->tapToPlayText), glm::vec2(600, 120));
        EXPECT_EQ(Start()->tapToPlayText->FontSize(), 75);
    }
}

TEST_F(PanelsTest, StartPanelFadesTheTitleInThenEnablesTouchAndPulsesTheText) {
    // Touch is switched off by hand, so that finding it on later can only come from the panel.
    UITouchHandler::SetEnabled(false);
    env->ShowStartPanel();
    EXPECT_TRUE(Start()->startCanvas->GetGameObject().ActiveSelf());
    EXPECT_EQ(Start()->titleImage->GetColor().a, 0.0f);
    EXPECT_EQ(Scale(Start()->tapToPlayText), 0.0f);
    // The checks at 0.45 s and 0.55 s enclose the end of a fade of about half a second. Touch must
    // stay off until the title is fully visible.
    engine.RunSeconds(0.45);
    EXPECT_FALSE(UITouchHandler::Enabled());
    engine.RunSeconds(0.1);
    EXPECT_EQ(Start()->titleImage->GetColor().a, 1.0f);
    EXPECT_TRUE(UITouchHandler::Enabled());
    // At about 2.55 s the text has grown to full size, and 0.8 s later it is at the low point of
    // its pulse.
    engine.RunSeconds(2.0);
    EXPECT_NEAR(Scale(Start()->tapToPlayText), 1.0f, 0.02f);
    engine.RunSeconds(0.8);
    EXPECT_NEAR(Scale(Start()->tapToPlayText), 0.9f, 0.01f);
    // Both start outside the expected range, so the first frame replaces them. Six seconds of
    // frames then cover the pulse from 0.9 to 1.1.
    float low = 2, high = 0;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        engine.RunFrame();
        low = std::min(low, Scale(Start()->tapToPlayText));
        high = std::max(high, Scale(Start()->tapToPlayText));
    }
    EXPECT_NEAR(low, 0.9f, 0.01f);
    EXPECT_NEAR(high, 1.1f, 0.01f);
}

TEST_F(PanelsTest, WinPanelLaysItselfOutForTheLot) {
    struct Case {
        glm::ivec2 size;
        float u;
        int perfectFont, coinsFont, labelFont, noThanksFont;
    };
    // The unit u is a tenth of the canvas width in both cases: 600 gives 60 and 500 gives 50. The
    // largest font is 1.25 times that, 75 for the first lot and 62.5 rounded up to 63 for the
    // second.
    for (const Case c : {Case{{6, 8}, 60, 75, 52, 47, 47}, Case{{5, 5}, 50, 63, 43, 40, 39}}) {
        SCOPED_TRACE(c.u);
        level.size = c.size;
        // No frame runs between Show and the checks, so the layout has to be complete when the
        // call returns. The second round calls Show again while the first one's tweens are still
        // under way.
        Win()->Show(level);
        const float u = c.u;
        EXPECT_EQ(Win()->winCanvasRect->SizeDelta(), glm::vec2(100 * c.size.x, 100 * c.size.y));
        EXPECT_EQ(Size(Win()->perfectText), glm::vec2(10 * u, 2 * u));
        EXPECT_EQ(Position(Win()->perfectText), glm::vec2(0, -u));
        EXPECT_EQ(Size(Win()->coinImage), glm::vec2(1.2f * u, 1.2f * u));
        EXPECT_EQ(Position(Win()->coinImage), glm::vec2(-u, -4 * u));
        EXPECT_EQ(Size(Win()->coinsText), glm::vec2(3 * u, 1.4f * u));
        EXPECT_EQ(Position(Win()->coinsText), glm::vec2(1.4f * u, -4 * u));
        EXPECT_EQ(Size(Win()->getX3Button), glm::vec2(5 * u, 2 * u));
        EXPECT_EQ(Position(Win()->getX3Button), glm::vec2(0, 2 * u));
        EXPECT_EQ(Size(Win()->videoImage), glm::vec2(1.6f * u, 1.6f * u));
        EXPECT_EQ(Position(Win()->videoImage), glm::vec2(-1.3f * u, 0));
        EXPECT_EQ(Size(Win()->getX3ButtonText), glm::vec2(3.5f * u, 2.5f * u));
        EXPECT_EQ(Size(Win()->noThanksText), glm::vec2(10 * u, 1.1f * u));
        EXPECT_EQ(Win()->perfectText->FontSize(), c.perfectFont);
        EXPECT_EQ(Win()->coinsText->FontSize(), c.coinsFont);
        EXPECT_EQ(Win()->getX3ButtonText->FontSize(), c.labelFont);
        EXPECT_EQ(Win()->noThanksText->FontSize(), c.noThanksFont);
        // The offset follows the font size and not u: a font of 47 gives about 32.64, one of 39
        // about 27.08.
        EXPECT_NEAR(Position(Win()->noThanksText).y, c.noThanksFont * 0.6944444f, 1e-4f);
        EXPECT_EQ(Win()->buttonCollider->Size(), glm::vec3(5 * u, 2 * u, 0));
        // The button's pivot is on its lower edge, so the box is moved up by half its height. For
        // u = 60 it is 300 by 120, centred 60 above the pivot.
        EXPECT_EQ(Win()->buttonCollider->Center(), glm::vec3(0, u, 0));
        EXPECT_EQ(Win()->coinsText->GetText(), "");
        EXPECT_FALSE(Win()->getX3Button->GetGameObject().ActiveSelf());
        EXPECT_FALSE(Win()->noThanksText->GetGameObject().ActiveSelf());
        EXPECT_TRUE(Win()->winCanvas->GetGameObject().ActiveSelf());
    }
    // The tweens need time to finish; after 1.4 s the canvas is opaque and both elements are at
    // full size.
    engine.RunSeconds(1.4);
    EXPECT_EQ(Win()->winCanvasGroup->Alpha(), 1.0f);
    EXPECT_NEAR(Scale(Win()->perfectText), 1.0f, 1e-4f);
    EXPECT_NEAR(Scale(Win()->coinImage), 1.0f, 1e-4f);
}

TEST_F(PanelsTest, OverlappingCoinBouncesAreDroppedButEveryCountIsShown) {
    Win()->Show(level);
    engine.RunSeconds(1.5);
    float largest = 0;
    // The four bounces start only three frames, or 0.05 s, apart, so a new one is asked for while
    // an earlier one may still be running.
    for (int i = 1; i <= 4; ++i) {
        env->winAmountOfCoins = 10;
        Win()->BounceCoin();
        Win()->SetCoinsAmount(i);
        EXPECT_EQ(Win()->coinsText->GetText(), std::string("+").append(std::to_string(i)));
        for (int frame = 0; frame < 3; ++frame) {
            engine.RunFrame();
            largest = std::max(largest, Scale(Win()->coinImage));
        }
    }
    // One bounce peaks at 1.2. Overlapping bounces that added up would go beyond it.
    EXPECT_LE(largest, 1.2f + 1e-4f);
    // By now 0.15 s have passed since the last call, so the bounce is over and the flag must be
    // clear again.
    engine.RunSeconds(0.1);
    EXPECT_FALSE(Win()->isBouncingCoin);
    EXPECT_NEAR(Scale(Win()->coinImage), 1.0f, 1e-4f);
}

TEST_F(PanelsTest, ButtonsFadeInThenTouchReturnsAndNoThanksFollows) {
    Win()->Show(level);
    // Switched off after Show, so the later check sees ShowButtons turn it back on.
    UITouchHandler::SetEnabled(false);
    Win()->ShowButtons();
    EXPECT_TRUE(Win()->getX3Button->GetGameObject().ActiveSelf());
    EXPECT_EQ(Win()->getX3Button->GetComponent<engine::Image>()->GetColor().a, 0.0f);
    engine.RunSeconds(0.45);
    EXPECT_FALSE(UITouchHandler::Enabled());
    engine.RunSeconds(0.1);
    EXPECT_TRUE(UITouchHandler::Enabled());
    EXPECT_FALSE(Win()->noThanksText->GetGameObject().ActiveSelf());
    // The second line comes later than the button: hidden at 0.55 s, active at 1.55 s and opaque
    // at 2.1 s.
    engine.RunSeconds(1.0);
    EXPECT_TRUE(Win()->noThanksText->GetGameObject().ActiveSelf());
    engine.RunSeconds(0.55);
    EXPECT_EQ(Win()->noThanksText->GetColor().a, 1.0f);

    Win()->HideWinCanvas();
    // The canvas is switched off only with its fade done, so both are checked after half a second
    // and a little more.
    engine.RunSeconds(0.55);
    EXPECT_EQ(Win()->winCanvasGroup->Alpha(), 0.0f);
    EXPECT_FALSE(Win()->winCanvas->GetGameObject().ActiveSelf());
}

TEST_F(PanelsTest, ReplacementPanelsCopyTheirState) {
    Win()->Show(level);
    Start()->Init(level);
    Start()->startCanvas->GetGameObject().SetActive(true);
    // Lets the win canvas fade in completely. The alpha of 1 expected below differs from the 0 a
    // new environment starts with, so it must have been copied.
    engine.RunSeconds(0.6);
    auto* root = engine::GameObject::Create("Replacement");
    // Calls the builder directly, without the skin or the game flow. The new panels have no layout
    // yet, so the sizes checked below come from Init.
    environment_test::BuildEnvironment(*root, ground);
    auto* win = root->GetComponent<EnvironmentWinPanel>();
    auto* start = root->GetComponent<EnvironmentStartPanel>();
    win->Init(*Win());
    start->Init(*Start());
    EXPECT_TRUE(win->winCanvas->GetGameObject().ActiveSelf());
    EXPECT_EQ(win->winCanvasRect->SizeDelta(), glm::vec2(600, 800));
    EXPECT_EQ(win->winCanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(Size(win->getX3Button), glm::vec2(300, 120));
    EXPECT_EQ(win->getX3ButtonText->FontSize(), 47);
    EXPECT_EQ(win->buttonCollider->Size(), glm::vec3(300, 120, 0));
    EXPECT_TRUE(start->startCanvas->GetGameObject().ActiveSelf());
    EXPECT_EQ(start->startCanvasRect->SizeDelta(), glm::vec2(600, 800));
    EXPECT_EQ(start->tapToPlayText->FontSize(), 75);
}

TEST_F(PanelsTest, ObjectDisablerHidesItsObjectAfterEveryShow) {
    auto* object = engine::GameObject::Create("Toast");
    // Inactive before the component is added, so the delay is counted from the first show and not
    // from creation.
    object->SetActive(false);
    object->AddComponent<DelayedObjectDisabler>()->delay = 1.0f;
    // The second round proves that the delay starts anew with each activation: visible at 0.9 s,
    // hidden at 1.1 s, both times.
    for (int show = 0; show < 2; ++show) {
        object->SetActive(true);
        engine.RunSeconds(0.9);
        EXPECT_TRUE(object->ActiveSelf());
        engine.RunSeconds(0.2);
        EXPECT_FALSE(object->ActiveSelf());
    }
}

// ---- the reward: base coins, the bonus video and the tap to the next level ------------------

class PanelsRewardTest : public PanelsTest {
protected:
    PanelsRewardTest() {
        RegisterAdsContent(adsLibrary);
        auto settings = std::make_shared<AdsData>();
        // Both kinds of ad go to the dummy network, whose controller the tests operate like a
        // player pressing its buttons.
        settings->rewardedVideoType = AdvertisingModules::Dummy;
        settings->interstitialType = AdvertisingModules::Dummy;
        settings->interstitialShowingDelay = 1000.0f;
        auto init = std::make_shared<Velnora::ProjectInitSettings>();
        auto ads = std::make_unique<AdsManagerInitModule>();
        ads->settings = settings;
        ads->dummyCanvasTemplate = adsLibrary.FindTemplate(AdsDummyCanvas::TEMPLATE_NAME);
        ads->loadAdOnStart = true;
        // The list takes over the module, so its fields must be set before this line.
        init->initModules.push_back(std::move(ads));
        auto* initialiser = engine::GameObject::Create("AdsInitialiser");
        // The settings are assigned while the object is inactive, so the initialiser already has
        // them when it wakes.
        initialiser->SetActive(false);
        initialiser->AddComponent<Velnora::Initialiser>()->initSettings = init;
        initialiser->SetActive(true);
        // Gives the start-up work a little over a second to finish before a test begins.
        engine.RunSeconds(1.1);
    }

    // Wins with the base amount and lets every coin arrive.
    void WinAndCount(int amount) {
        env->ShowWinPanel(level, amount);
        engine.RunSeconds(6);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(env->collectedAmount, amount);
    }

    Velnora::ContentLibrary adsLibrary;
};

TEST_F(PanelsRewardTest, BonusVideoMultipliesTheRewardAndCreditsItOnceAtTheLastCoin) {
    const int coinsBefore = GameController::CoinsCount();
    const int levelBefore = GameController::CurrentLevelId();
    WinAndCount(14);
    // Touch returns once the bonus button has faded in, and the test must not press it earlier.
    engine.RunSeconds(0.6);
    ASSERT_TRUE(UITouchHandler::Enabled());
    // What the touch ray on the bonus button does.
    engine::BaseEventData submit;
    EXPECT_TRUE(engine::ExecuteEvents::Execute(&Win()->getX3Button->GetGameObject(), submit,
                                               &engine::ISubmitHandler::OnSubmit));
    auto* controller = engine.FindObjectOfType<AdsDummyController>(true);
    ASSERT_NE(controller, nullptr);
    controller->GetRewardButton();
    engine.RunFrame();  // the network's report reaches the game on the main loop
    EXPECT_FALSE(UITouchHandler::Enabled());
    // The 14 coins become 70, five times the base, whatever the button's name suggests. From here
    // on 70 is the target for the coins still to arrive.
    EXPECT_EQ(env->winAmountOfCoins, 70);
    EXPECT_EQ(GameController::TurnsAfterRewardVideo(), 0);
    int creditedEarly = 0;
    // Stops as soon as all 70 coins have arrived, or after six seconds if they do not. The check
    // of the amount below tells the two apart.
    for (int frame = 0; frame < 6 * 60 && env->collectedAmount < 70; ++frame) {
        engine.RunFrame();
        // The frame in which the last coin arrives is left out, because that is when the balance
        // should change.
        if (env->collectedAmount < 70 && GameController::CoinsCount() != coinsBefore) ++creditedEarly;
    }
    EXPECT_EQ(creditedEarly, 0);
    EXPECT_EQ(env->collectedAmount, 70);
    EXPECT_EQ(Win()->coinsText->GetText(), "+70");
    // The balance grows by 70 and not by 84: the larger reward replaces the base amount and is not
    // added to it.
    EXPECT_EQ(GameController::CoinsCount(), coinsBefore + 70);
    EXPECT_EQ(GameController::CurrentLevelId(), levelBefore + 1);
    EXPECT_TRUE(UITouchHandler::Enabled());
}

TEST_F(PanelsRewardTest, ClosedBonusVideoCreditsTheBaseAndMovesOn) {
    const int coinsBefore = GameController::CoinsCount();
    const int levelBefore = GameController::CurrentLevelId();
    // Starts from a number other than zero, so a step to 3 differs from the reset to 0 that a
    // watched video brings.
    GameController::SetTurnsAfterRewardVideo(2);
    WinAndCount(14);
    // Calls the handler directly, without the submit event used in the test above.
    env->GetX3Click();
    engine.FindObjectOfType<AdsDummyController>(true)->CloseRewardedVideoButton();
    // The report of the closed video reaches the game on the main loop, so frames must run before
    // the balance is read.
    engine.RunFrames(2);
    EXPECT_EQ(GameController::CoinsCount(), coinsBefore + 14);
    EXPECT_EQ(GameController::TurnsAfterRewardVideo(), 3);
    EXPECT_EQ(GameController::CurrentLevelId(), levelBefore + 1);
}

TEST_F(PanelsRewardTest, TapPastTheWinScreenCreditsTheBase) {
    const int coinsBefore = GameController::CoinsCount();
    WinAndCount(15);
    // The credit is made within the call: no frame runs before the balance is read.
    env->CollectCoins();
    EXPECT_EQ(GameController::CoinsCount(), coinsBefore + 15);
}
