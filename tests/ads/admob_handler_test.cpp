// The AdMob handler over the local advertising SDK, which reports from its own thread: every report
// crosses into the ads manager's main-loop queue before the game hears of it.
#include <string>
#include <vector>

#include "ads/ads_test_support.h"

namespace {

using Format = LocalAdMobSdk::AdFormat;

// ---- loads -----------------------------------------------------------------------------------

TEST_F(AdMobTest, FailedLoadsReloadAfterGrowingWaitsAndASuccessStartsOverAtTwoSeconds) {
    // Both full-screen formats follow the same schedule; failureLine is what the log gains for
    // each failed load.
    struct Case {
        const char* name;
        Format format;
        const char* failureLine;
    };
    for (const Case& c :
         {Case{"interstitial", Format::Interstitial, "[AdsManager]: HandleInterstitialFailedToLoad event received"},
          Case{"rewarded video", Format::Rewarded,
               "[AdsManager]: HandleRewardBasedVideoFailedToLoad event received"}}) {
        SCOPED_TRACE(c.name);
        Restart();
        StartAdMob();
        Run(1.2);  // the SDK is up and the first ads have loaded
        ASSERT_TRUE(AdsManager::IsFirstAdLoaded());
        // Asks the handler directly, past the ads manager, so the load starts at a moment the test
        // knows.
        auto reload = [&c] {
            if (c.format == Format::Interstitial) Handler().RequestInterstitial();
            else Handler().RequestRewardedVideo();
        };
        auto retryAttempt = [&c] {
            return c.format == Format::Interstitial ? Handler().InterstitialRetryAttempt()
                                                    : Handler().RewardedRetryAttempt();
        };

        // Three failures, then a success: with waits of 2, 3 and 4 seconds the loads come about 0,
        // 2, 5 and 9 seconds after the request.
        sdk->QueueLoadResults(c.format, {false, false, false, true});
        // The length of the SDK's load list before the request; reading from there leaves out the
        // loads made at start-up.
        std::size_t mark = sdk->Loads().size();
        reload();
        // Covers the nine seconds of the schedule and leaves three in which an unwanted load after
        // the success would upset the count.
        Run(12);
        std::vector<LocalAdMobSdk::LoadRecord> loads = Loads(c.format, mark);
        ASSERT_EQ(loads.size(), 4u);
        // Each wait runs from the failure's report on the main loop: in the frame of the load, when
        // the SDK's thread answers before the queue runs, else a frame or two later.
        auto waited = [&loads](std::size_t i, double seconds) {
            // The tiny tolerance below absorbs rounding; the 0.1 s above allows for the frames
            // that pass before the report is handled.
            const double wait = loads[i].time - loads[i - 1].time;
            EXPECT_GE(wait, seconds - 1e-6) << i;
            EXPECT_LT(wait, seconds + 0.1) << i;
        };
        for (std::size_t i = 1; i < loads.size(); ++i) waited(i, static_cast<double>(i + 1));
        // The success has put the counter back to 1; three failures without a reset would have
        // left it higher.
        EXPECT_EQ(retryAttempt(), 1);
        EXPECT_EQ(engine::Log::Count(c.failureLine), 3);

        // One more failure shows that the wait is back at 2 s. Had the old series gone on, the
        // wait would be 5 s and the second load would miss the 3 s run below.
        sdk->QueueLoadResults(c.format, {false});
        mark = sdk->Loads().size();
        reload();
        Run(3);
        loads = Loads(c.format, mark);
        ASSERT_EQ(loads.size(), 2u);
        waited(1, 2.0);
        EXPECT_EQ(retryAttempt(), 1);
    }
}

// A player who asked for ads that are not personalised gets "npa" = "1" on every request.
TEST_F(AdMobTest, StoredConsentReachesEveryRequest) {
    // An empty consent means nothing is stored, which is a different state from a stored false
    // although both send the same value.
    struct Case {
        const char* name;
        std::optional<bool> consent;
        const char* npa;
    };
    for (const Case& c : {Case{"consent true", true, "1"}, Case{"consent false", false, "0"},
                          Case{"nothing stored", std::nullopt, "0"}}) {
        SCOPED_TRACE(c.name);
        Restart();
        // Stored before the start-up, so that the loads made there already carry it.
        if (c.consent) AdsManager::SetGDPR(*c.consent);
        StartAdMob();
        Run(1.2);
        // Start-up loads no banner in this set-up, so without this call there would be no banner
        // request to check.
        Handler().ShowBanner();
        Frame();
        for (Format format : {Format::Interstitial, Format::Rewarded, Format::Banner}) {
            std::vector<LocalAdMobSdk::LoadRecord> loads = Loads(format);
            // An empty list would let the loop below pass without checking anything.
            ASSERT_FALSE(loads.empty()) << static_cast<int>(format);
            for (const LocalAdMobSdk::LoadRecord& load : loads)
                EXPECT_EQ(load.request.extras, (std::map<std::string, std::string>{{"npa", c.npa}}))
                    << static_cast<int>(format);
        }
    }
}

// ---- shows -----------------------------------------------------------------------------------

TEST_F(AdMobTest, RewardedVideoPaysOnlyWhenItRunsToItsEnd) {
    // result is the answer the caller should get and also whether the reward shows as earned
    // before the close.
    struct Case {
        const char* name;
        double watched;  // seconds before the close button is pressed
        bool rewardAfterClose;
        bool result;
    };
    for (const Case& c : {Case{"closed early", 0.4, false, false}, Case{"closed after the reward", 1.3, false, true},
                          // Some devices report the reward just after the close: it still counts.
                          Case{"reward reported after the close", 1.3, true, true}}) {
        SCOPED_TRACE(c.name);
        Restart();
        LocalAdMobSdk::Options options = QuickSdk();
        // Puts the SDK's reward report behind its close report, an order in which the close alone
        // must not settle the answer as false.
        options.rewardAfterClose = c.rewardAfterClose;
        StartAdMob(options);
        Run(1.2);
        ASSERT_TRUE(AdsManager::IsRewardBasedVideoLoaded());
        int displayed = 0, hidden = 0, rewarded = 0;
        AdsManager::OnRewardedAdDisplayedEvent.Add([&displayed] { ++displayed; });
        AdsManager::OnRewardedAdHiddenEvent.Add([&hidden] { ++hidden; });
        AdsManager::OnRewardedAdReceivedRewardEvent.Add([&rewarded] { ++rewarded; });

        Results results;
        AdsManager::ShowRewardBasedVideo(results.Callback(), true);
        Frame();
        Frame();  // the opening's report crosses from the SDK's thread
        EXPECT_TRUE(Shown(LocalAdMobScreen::REWARDED_VIDEO_NAME));
        EXPECT_EQ(displayed, 1);
        Run(c.watched);
        // The label follows the time watched, not the report: in the last case it is up although
        // the reward is reported only after the close.
        EXPECT_EQ(Shown(LocalAdMobScreen::REWARD_EARNED_NAME), c.result);
        // Even an earned reward is not answered while the video is still open.
        EXPECT_TRUE(results.received.empty());
        // Counted before the tap, because the close itself triggers the next load.
        const std::size_t loadsBefore = Loads(Format::Rewarded).size();
        Tap(LocalAdMobScreen::CLOSE_BUTTON_NAME);
        EXPECT_FALSE(Shown(LocalAdMobScreen::REWARDED_VIDEO_NAME));
        Run(1);
        // Comparing the whole list checks the number of answers too: a false at the close followed
        // by a true for the late reward would fail.
        EXPECT_EQ(results.received, std::vector<bool>{c.result});
        EXPECT_EQ(hidden, 1);
        EXPECT_EQ(rewarded, c.result ? 1 : 0);
        EXPECT_EQ(engine::Log::Contains("[AdsManager]: HandleRewardBasedVideoRewarded event received for 1 reward"),
                  c.result);
        // The next video is asked for at the close.
        EXPECT_EQ(Loads(Format::Rewarded).size(), loadsBefore + 1);
        EXPECT_TRUE(AdsManager::IsRewardBasedVideoLoaded());
    }
}

// showWorks scripts the SDK's next show and is also the answer expected; line is the log entry
// that outcome must leave.
TEST_F(AdMobTest, EveryShowAnswersItsCallerAndTheNextAdIsLoaded) {
    struct Case {
        const char* name;
        Format format;
        bool showWorks;
        const char* line;
    };
    for (const Case& c : {Case{"interstitial closed", Format::Interstitial, true,
                               "[AdsManager]: HandleInterstitialClosed event received"},
                          Case{"interstitial failing to show", Format::Interstitial, false,
                               "[AdsManager]: HandleInterstitialFailedToShow event received with message: "
                               "The ad could not be shown"},
                          Case{"rewarded video failing to show", Format::Rewarded, false,
                               "[AdsManager]: HandleRewardBasedVideoFailedToShow event received with message: "
                               "The ad could not be shown"}}) {
        SCOPED_TRACE(c.name);
        Restart();
        StartAdMob();
        Run(1.2);
        sdk->QueueShowResults(c.format, {c.showWorks});
        Results results;
        if (c.format == Format::Interstitial) AdsManager::ShowInterstitial(results.Callback());
        else AdsManager::ShowRewardBasedVideo(results.Callback(), true);
        Frame();
        if (c.showWorks) {
            EXPECT_TRUE(Shown(LocalAdMobScreen::INTERSTITIAL_NAME));
            // The close button comes after a moment: until then the ad stays.
            EXPECT_FALSE(Shown(LocalAdMobScreen::CLOSE_BUTTON_NAME));
            // The close button is up by then, and tapping it is what ends the ad and lets the
            // answer through.
            Run(0.6);
            Tap(LocalAdMobScreen::CLOSE_BUTTON_NAME);
        }
        Run(2.5);  // a rewarded video that failed to show reloads after 2 s
        EXPECT_EQ(results.received, std::vector<bool>{c.showWorks});
        // The SDK does not count a show that failed, so this tells opened ads from mere attempts.
        EXPECT_EQ(sdk->ShowCount(c.format), c.showWorks ? 1 : 0);
        EXPECT_TRUE(engine::Log::Contains(c.line));
        EXPECT_TRUE(c.format == Format::Interstitial ? AdsManager::IsInterstitialLoaded()
                                                     : AdsManager::IsRewardBasedVideoLoaded());
    }
}

TEST_F(AdMobTest, ShowInterstitialBeforeTheSdkIsReadyAnswersFalseAtOnce) {
    LocalAdMobSdk::Options slow = QuickSdk();
    // A minute of latency keeps the SDK from becoming ready during the three frames run here.
    slow.latency = std::chrono::milliseconds(60000);
    auto local = std::make_unique<LocalAdMobSdk>(slow);
    // The raw pointer is taken before ownership moves to Install; afterwards local is empty.
    sdk = local.get();
    AdMobSdk::Install(std::move(local));
    StartUp(AdMobSettings());
    game->RunFrames(3);
    ASSERT_FALSE(Handler().IsInitialized());

    // No frame runs between the call and the check, so the handler has to answer from inside the
    // call.
    Results direct;
    Handler().ShowInterstitial(direct.Callback());
    EXPECT_EQ(direct.received, std::vector<bool>{false});

    // The manager delivers its answers on the main loop, so a frame is run before looking.
    Results managed;
    AdsManager::ShowInterstitial(managed.Callback());
    game->RunFrame();
    EXPECT_EQ(managed.received, std::vector<bool>{false});
    EXPECT_EQ(sdk->ShowCount(Format::Interstitial), 0);
}

// ---- start-up and banner ---------------------------------------------------------------------

TEST_F(AdMobTest, StartUpSetsTheSdkUpAndLoadsTheFullScreenAdsWithTheContentsUnits) {
    // Distinct unit names, so a load with a default or a swapped unit would stand out in the
    // records.
    auto settings = AdMobSettings();
    settings->adMobContainer.androidInterstitialID = "our-interstitial";
    settings->adMobContainer.androidRewardedVideoID = "our-rewarded";
    StartAdMob(QuickSdk(), settings);
    Frame();
    EXPECT_TRUE(Handler().IsInitialized());
    EXPECT_TRUE(sdk->PausesAppDuringFullScreenAds());
    RequestConfiguration configuration = sdk->Configuration();
    EXPECT_EQ(configuration.tagForChildDirectedTreatment, TagForChildDirectedTreatment::Unspecified);
    EXPECT_EQ(configuration.testDeviceIds.size(), 3u);
    ASSERT_FALSE(Loads(Format::Interstitial).empty());
    EXPECT_EQ(Loads(Format::Interstitial)[0].adUnitId, "our-interstitial");
    ASSERT_FALSE(Loads(Format::Rewarded).empty());
    EXPECT_EQ(Loads(Format::Rewarded)[0].adUnitId, "our-rewarded");
    EXPECT_TRUE(engine::Log::Contains("[AdsManager]: AdMob is initialized!"));
}

TEST_F(AdMobTest, EachShowBannerReplacesTheBannerWhoseStripHasTheSizeItReports) {
    // Fixes the width before the banner is requested, since the expected 1080 is the full width of
    // this screen.
    engine::Screen::SetSize(1080, 1920);
    StartAdMob();
    Run(1.2);
    Handler().ShowBanner();
    Run(0.1);
    ASSERT_TRUE(Shown(LocalAdMobScreen::BANNER_NAME));
    EXPECT_TRUE(engine::Log::Contains("Ad Height: 169, width: 1080"));
    // Measures the strip itself, apart from the logged numbers: full width, 169 high and resting
    // on y = 0.
    engine::Rect strip = game->Find(LocalAdMobScreen::BANNER_NAME)->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(strip.height, 169.0f, 0.5f);
    EXPECT_NEAR(strip.width, 1080.0f, 0.5f);
    EXPECT_NEAR(strip.y, 0.0f, 0.5f);

    int clicked = 0;
    AdsManager::OnBannerAdClickedEvent.Add([&clicked] { ++clicked; });
    Tap(LocalAdMobScreen::BANNER_NAME);
    Frame();
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(engine::Log::Contains("HandleAdClosed event received"));

    // The second banner replaces the first: once it is hidden, no banner is left on the screen.
    Handler().ShowBanner();
    Run(0.1);
    // Two calls give two loads: the second requests a new banner instead of showing the first
    // again.
    EXPECT_EQ(Loads(Format::Banner).size(), 2u);
    Handler().HideBanner();
    Run(0.1);
    EXPECT_FALSE(Shown(LocalAdMobScreen::BANNER_NAME));
}

// The game's --ads option: every format the settings switch on goes to the network chosen.
TEST_F(AdMobTest, AChosenNetworkServesEveryFormatTheSettingsSwitchOn) {
    auto settings = DummySettings();
    settings->bannerType = AdvertisingModules::Disable;
    // Chosen before the start-up, so that the handlers are set up for this network from the
    // beginning.
    AdsManager::UseNetwork(AdvertisingModules::AdMob);
    StartAdMob(QuickSdk(), settings);
    // The manager works on settings of its own here: they say AdMob while the asset still says
    // Dummy.
    const AdsData& used = *AdsManager::Settings();
    EXPECT_EQ(used.bannerType, AdvertisingModules::Disable);
    EXPECT_EQ(used.interstitialType, AdvertisingModules::AdMob);
    EXPECT_EQ(used.rewardedVideoType, AdvertisingModules::AdMob);
    EXPECT_EQ(settings->interstitialType, AdvertisingModules::Dummy);  // the asset itself stays as it is
    EXPECT_TRUE(AdsManager::IsModuleActive(AdvertisingModules::AdMob));
    EXPECT_FALSE(AdsManager::IsModuleActive(AdvertisingModules::Dummy));
    Run(1.2);
    EXPECT_TRUE(AdsManager::IsRewardBasedVideoLoaded());
}

}  // namespace
