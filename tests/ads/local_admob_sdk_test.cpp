// The local advertising SDK by itself: it answers on its own thread after its latency, fills and
// fails as told, shows each ad once, and draws its full-screen ads and banner on our UI. This file
// also runs on its own under ThreadSanitizer (lotbreak_tsan_tests).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "ads/local_admob_screen.h"
#include "ads/local_admob_sdk.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "engine/ui/rect_transform.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;
using Format = LocalAdMobSdk::AdFormat;

LocalAdMobSdk::Options Quick() {
    LocalAdMobSdk::Options options;
    options.latency = 0ms;
    options.interstitialCloseDelay = 0.5f;
    options.rewardedVideoLength = 1.0f;
    return options;
}

// What an ad object reported, in order; written on the SDK's thread, read after WaitIdle.
struct Reports {
    // Guards events, since callbacks append from the SDK's thread while the test takes them on its
    // own.
    std::mutex lock;
    std::vector<std::string> events;
    void Add(std::string event) {
        std::lock_guard guard(lock);
        events.push_back(std::move(event));
    }
    // Hands over the events and leaves the list empty, so each expectation sees only what was
    // reported since the previous Take.
    std::vector<std::string> Take() {
        std::lock_guard guard(lock);
        return std::exchange(events, {});
    }
    // The callbacks keep a plain pointer to this object, so it has to stay where it is until the
    // last report has been delivered.
    InterstitialAd::Events Interstitial() {
        return {.onAdLoaded = [this] { Add("loaded"); },
                .onAdFailedToLoad = [this](const AdError& error) { Add("failed to load: " + error.message); },
                .onAdOpening = [this] { Add("opening"); },
                .onAdClosed = [this] { Add("closed"); },
                .onAdFailedToShow = [this](const AdError& error) { Add("failed to show: " + error.message); }};
    }
};

TEST(LocalAdMobSdk, LoadsAnswerOnTheSdksThreadAfterTheLatency) {
    LocalAdMobSdk::Options options = Quick();
    options.latency = 100ms;
    LocalAdMobSdk sdk(options);
    // Carries the answering thread's id across to the test. A promise can be set only once, so
    // this ad may report just one load.
    std::promise<std::thread::id> answered;
    auto interstitial = sdk.CreateInterstitialAd("unit");
    interstitial->Subscribe({.onAdLoaded = [&answered] { answered.set_value(std::this_thread::get_id()); }});
    // Taken before the load is asked for, so the measured time cannot come out shorter than the
    // latency.
    const auto asked = std::chrono::steady_clock::now();
    interstitial->LoadAd({});
    EXPECT_FALSE(interstitial->IsLoaded());
    std::future<std::thread::id> answer = answered.get_future();
    // The bound turns an answer that never comes into a failure instead of a hang.
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, 100ms);
    EXPECT_NE(answer.get(), std::this_thread::get_id());
    EXPECT_TRUE(interstitial->IsLoaded());
}

TEST(LocalAdMobSdk, LoadsFillAsQueuedThenAtTheFillRate) {
    LocalAdMobSdk::Options options = Quick();
    options.fillRate = 0.5;
    options.seed = 7;
    LocalAdMobSdk sdk(options);
    Reports reports;
    auto interstitial = sdk.CreateInterstitialAd("unit");
    interstitial->Subscribe(reports.Interstitial());
    // Queued results are used first, one per load: two failures, then a fill. Only the loads after
    // these three depend on fillRate.
    sdk.QueueLoadResults(Format::Interstitial, {false, false, true});
    // Runs one load to its end and tells whether it filled. Exactly one report is expected each
    // time, whether it is a fill or a failure.
    auto load = [&] {
        interstitial->LoadAd({});
        sdk.WaitIdle();
        std::vector<std::string> events = reports.Take();
        EXPECT_EQ(events.size(), 1u);
        return !events.empty() && events[0] == "loaded";
    };
    EXPECT_FALSE(load());
    EXPECT_FALSE(load());
    EXPECT_TRUE(load());
    int filled = 0;
    // Each true adds 1. No ad is shown in between, so this also relies on an ad that is already
    // loaded accepting another load and reporting again.
    for (int i = 0; i < 200; ++i) filled += load();
    // At a rate of 0.5, about 100 of 200 loads fill; the bounds accept 71 to 129, wide enough for
    // chance yet far from always or never filling.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);

    auto invalid = sdk.CreateInterstitialAd("");
    invalid->Subscribe(reports.Interstitial());
    invalid->LoadAd({});
    sdk.WaitIdle();
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"failed to load: Invalid ad unit ID"});
}

TEST(LocalAdMobSdk, ALoadOnItsWayIgnoresAnotherAndADestroyedAdReportsNothing) {
    LocalAdMobSdk::Options options = Quick();
    options.latency = 50ms;
    LocalAdMobSdk sdk(options);
    Reports reports;
    auto rewarded = sdk.CreateRewardedAd("unit");
    rewarded->Subscribe({.onAdLoaded = [&reports] { reports.Add("loaded"); }});
    rewarded->LoadAd({});
    // Asked for while the first load is still within its 50 ms, so it is recorded but brings no
    // report of its own.
    rewarded->LoadAd({});
    sdk.WaitIdle();
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(sdk.Loads().size(), 2u);  // both asked for; one answered

    auto interstitial = sdk.CreateInterstitialAd("unit");
    interstitial->Subscribe(reports.Interstitial());
    interstitial->LoadAd({});
    // Destroyed before the latency has passed, so the pending answer must be dropped; WaitIdle
    // still has to return.
    interstitial->Destroy();
    sdk.WaitIdle();
    EXPECT_TRUE(reports.Take().empty());
    EXPECT_FALSE(interstitial->IsLoaded());
}

TEST(LocalAdMobSdk, AdaptiveBannerKeepsTheStandardShapeWithinItsBounds) {
    struct Case {
        int screenWidth, screenHeight, width;
        AdSize size;
    };
    // The shape is 320 by 50: 1080 wide gives 168.75, rounded to 169, and 540 gives 84.375,
    // rounded to 84. On the landscape screen 1920 would give 300, but the height stops at 162,
    // which is 15% of 1080. A width of 200 would give 31.25 and is raised to 50, and a width of
    // 4000 is cut to the screen's 540.
    for (const Case& c :
         {Case{1080, 1920, AdSize::FULL_WIDTH, {1080, 169}}, Case{540, 960, AdSize::FULL_WIDTH, {540, 84}},
          Case{1920, 1080, AdSize::FULL_WIDTH, {1920, 162}}, Case{1080, 1920, 200, {200, 50}},
          Case{540, 960, 4000, {540, 84}}}) {
        engine::Screen::SetSize(c.screenWidth, c.screenHeight);
        LocalAdMobSdk sdk(Quick());
        EXPECT_EQ(sdk.CurrentOrientationAnchoredAdaptiveBannerAdSize(c.width), c.size)
            << c.screenWidth << "x" << c.screenHeight << " " << c.width;
    }
    // The screen size is shared by the whole process, so it is put back for the tests that follow.
    engine::Screen::SetSize(1080, 1920);
}

// The full-screen ads with a screen to draw on.
class LocalAdMobScreenTest : public ::testing::Test {
protected:
    LocalAdMobScreenTest() : game(TestConfig()), sdk(Quick()) {}

    // Waits after the frame so that reports caused by it can be read at once. Run does not wait,
    // so a test that reads reports after it must call WaitIdle itself.
    void Frame() {
        game.RunFrame();
        sdk.WaitIdle();
    }
    void Run(double seconds) { game.RunSeconds(seconds); }
    bool Shown(const char* name) const { return game.Find(name) != nullptr; }
    void Tap(const char* name) {
        engine::GameObject* object = game.Find(name);
        ASSERT_NE(object, nullptr) << name;
        glm::vec2 centre = object->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        // Press and release are both queued before the one frame that handles them as a tap.
        engine::Input::QueuePointerPressed(0, centre);
        engine::Input::QueuePointerReleased(0, centre);
        Frame();
    }

    // Declared before the SDK, so the engine is built first and outlives it.
    engine::Engine game;
    LocalAdMobSdk sdk;
    Reports reports;
};

TEST_F(LocalAdMobScreenTest, AnInterstitialShowsOnceAndClosesAfterItsWait) {
    sdk.SetAppPauseOnFullScreenAds(true);
    auto interstitial = sdk.CreateInterstitialAd("unit");
    interstitial->Subscribe(reports.Interstitial());
    interstitial->Show();
    sdk.WaitIdle();
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"failed to show: The ad is not ready to be shown"});

    interstitial->LoadAd({});
    sdk.WaitIdle();
    interstitial->Show();
    Frame();
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"loaded", "opening"}));
    EXPECT_TRUE(Shown(LocalAdMobScreen::INTERSTITIAL_NAME));
    // Showing uses the ad up, so it no longer counts as loaded even while it is on the screen.
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);  // the game is held while the ad covers it

    // The back key does not close it before its close button is up.
    engine::Application::SetBackKeyPressed(true);
    Frame();
    EXPECT_TRUE(Shown(LocalAdMobScreen::INTERSTITIAL_NAME));
    EXPECT_FALSE(Shown(LocalAdMobScreen::CLOSE_BUTTON_NAME));
    // Passes the 0.5 s close delay. The time scale is 0 here, so the wait must not be counted in
    // scaled game time or the button would never appear.
    Run(0.6);
    Tap(LocalAdMobScreen::CLOSE_BUTTON_NAME);
    EXPECT_FALSE(Shown(LocalAdMobScreen::INTERSTITIAL_NAME));
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"closed"});
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The refused Show before the load is not counted.
    EXPECT_EQ(sdk.ShowCount(Format::Interstitial), 1);

    interstitial->Show();
    sdk.WaitIdle();
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"failed to show: The ad is not ready to be shown"});
}

TEST_F(LocalAdMobScreenTest, TheRewardedVideoPaysAtItsEndOrAfterTheCloseAsTold) {
    for (bool rewardAfterClose : {false, true}) {
        SCOPED_TRACE(rewardAfterClose ? "reward after the close" : "reward at the end");
        LocalAdMobSdk::Options options = Quick();
        options.rewardAfterClose = rewardAfterClose;
        // A separate SDK, because the fixture's has fixed options. The test therefore waits on
        // this one itself instead of using Frame, which waits on the fixture's.
        LocalAdMobSdk local(options);
        auto rewarded = local.CreateRewardedAd("unit");
        rewarded->Subscribe({.onAdOpening = [this] { reports.Add("opening"); },
                             .onUserEarnedReward =
                                 [this](const Reward& reward) {
                                     // The cast makes the amount read as a whole number, "1", in
                                     // the expected text.
                                     reports.Add("reward " + std::to_string(static_cast<int>(reward.amount)) + " " +
                                                 reward.type);
                                 },
                             .onAdClosed = [this] { reports.Add("closed"); }});
        rewarded->LoadAd({});
        local.WaitIdle();
        rewarded->Show();
        // Runs past the 1 s video, so the reward notice is up in both modes; only the order of the
        // reports differs.
        game.RunSeconds(1.1);
        local.WaitIdle();
        EXPECT_TRUE(Shown(LocalAdMobScreen::REWARD_EARNED_NAME));
        engine::Application::SetBackKeyPressed(true);  // the back key closes it, as its close button does
        game.RunFrame();
        local.WaitIdle();
        EXPECT_FALSE(Shown(LocalAdMobScreen::REWARDED_VIDEO_NAME));
        EXPECT_EQ(reports.Take(), rewardAfterClose
                                      ? (std::vector<std::string>{"opening", "closed", "reward 1 reward"})
                                      : (std::vector<std::string>{"opening", "reward 1 reward", "closed"}));
    }
}

}  // namespace
