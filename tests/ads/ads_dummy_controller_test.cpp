/*
 * Checks the dummy ads from the finger to the caller's answer: a queued press and release reach a
 * panel button, the controller closes the panel, and the result comes back through the main loop.
 * Each case starts a new game, waits until an interstitial may show, opens its ad and taps one
 * button.
 */
#include <string>

#include "ads/ads_test_support.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace {

// Taps the button of that name inside the panel the way a finger does: press and release over it.
void Tap(engine::GameObject& panel, const std::string& buttonName, engine::Engine& game) {
    game.RunFrame();  // the panel's layout is brought up to date
    for (auto* button : panel.GetComponentsInChildren<engine::Button>())
        if (button->GetGameObject().Name() == buttonName) {
            // Taken after the layout frame, since the position of a panel that has just opened may
            // be out of date before it.
            glm::vec2 centre = button->GetComponent<engine::RectTransform>()->ScreenRect().Center();
            engine::Input::QueuePointerPressed(0, centre);
            engine::Input::QueuePointerReleased(0, centre);
            game.RunFrame();
            return;
        }
    // Reached only if no button matched; a mistyped name would otherwise look like a tap without
    // effect.
    ADD_FAILURE() << "no button " << buttonName << " in " << panel.Name();
}

TEST_F(AdsTest, PanelButtonsDeliverTheirResultsWhenTapped) {
    struct Case {
        const char* name;
        bool rewarded;
        const char* button;
        bool result;
    };
    for (const Case& c : {Case{"interstitial close", false, "CloseButton", true},
                          Case{"rewarded get reward", true, "GetRewardButton", true},
                          Case{"rewarded close", true, "CloseButton", false}}) {
        SCOPED_TRACE(c.name);
        Restart();
        StartUp(DummySettings());
        // Past the interval of 30 s that an interstitial has to wait for; the rewarded cases don't
        // depend on it.
        game->RunSeconds(31);
        int hidden = 0;
        (c.rewarded ? AdsManager::OnRewardedAdHiddenEvent : AdsManager::OnInterstitialHiddenEvent).Add([&hidden] {
            ++hidden;
        });

        Results results;
        if (c.rewarded) AdsManager::ShowRewardBasedVideo(results.Callback(), true);
        else AdsManager::ShowInterstitial(results.Callback());
        AdsDummyController* controller = Controller();
        engine::GameObject& panel = *(c.rewarded ? controller->rewardedVideoObject : controller->interstitialObject);
        ASSERT_TRUE(panel.ActiveSelf());

        Tap(panel, c.button, *game);
        // The answer is queued for the main loop, so one more frame makes sure it has been
        // delivered.
        game->RunFrame();
        EXPECT_FALSE(panel.ActiveSelf());
        EXPECT_EQ(hidden, 1);
        EXPECT_EQ(results.received, std::vector<bool>{c.result});
    }
}

}  // namespace
