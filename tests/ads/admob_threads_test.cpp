// The AdMob handler with the local SDK answering from its own thread while the main loop runs:
// every report reaches game code on the main loop, through the ads manager's queue, and every
// rewarded request gets one answer. This file also runs on its own under ThreadSanitizer
// (lotbreak_tsan_tests).
#include <chrono>
#include <thread>

#include "ads/ads_test_support.h"

namespace {

using namespace std::chrono_literals;

TEST_F(AdsTest, AdMobReportsFromTheSdksThreadReachTheGameOnTheMainLoop) {
    LocalAdMobSdk::Options options;
    options.latency = 1ms;
    options.fillRate = 0.8;
    options.showFailureRate = 0.2;
    options.interstitialCloseDelay = 0.1f;
    options.rewardedVideoLength = 0.2f;
    options.seed = 3;
    AdMobSdk::Install(std::make_unique<LocalAdMobSdk>(options));
    StartUp(AdMobSettings());

    const std::thread::id mainThread = std::this_thread::get_id();
    int events = 0;
    for (AdsManager::OnAdsCallback* event :
         {&AdsManager::OnBannerAdLoadedEvent, &AdsManager::OnBannerAdLoadFailedEvent,
          &AdsManager::OnInterstitialLoadedEvent, &AdsManager::OnInterstitialLoadFailedEvent,
          &AdsManager::OnInterstitialDisplayedEvent, &AdsManager::OnInterstitialHiddenEvent,
          &AdsManager::OnRewardedAdLoadedEvent, &AdsManager::OnRewardedAdLoadFailedEvent,
          &AdsManager::OnRewardedAdDisplayedEvent, &AdsManager::OnRewardedAdHiddenEvent,
          &AdsManager::OnRewardedAdReceivedRewardEvent})
        event->Add([&events, mainThread] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ++events;
        });

    // Frames at a real pace, so the SDK's thread answers while the main loop runs.
    auto runUntil = [this](const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            game->RunFrame();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    };
    auto closeAdWhenUp = [this] {
        if (auto* screen = game->FindObjectOfType<LocalAdMobScreen>(); screen && screen->IsFullScreenOpen())
            screen->Close();
    };

    constexpr int ROUNDS = 30;
    Results rewarded;
    Results interstitials;
    for (int round = 0; round < ROUNDS; ++round) {
        ASSERT_TRUE(runUntil([] { return AdsManager::IsRewardBasedVideoLoaded(); })) << round;
        AdsManager::ShowRewardBasedVideo(rewarded.Callback(), false);
        ASSERT_TRUE(runUntil([&] {
            closeAdWhenUp();
            return rewarded.received.size() == static_cast<std::size_t>(round + 1);
        })) << round;

        AdvertisingHandler& handler = *AdsManager::GetActiveHandler(AdvertisingModules::AdMob);
        handler.ShowBanner();
        if (AdsManager::IsInterstitialLoaded()) {
            const std::size_t asked = interstitials.received.size();
            AdsManager::ShowInterstitial(interstitials.Callback());
            ASSERT_TRUE(runUntil([&] {
                closeAdWhenUp();
                return interstitials.received.size() == asked + 1;
            })) << round;
        }
        handler.HideBanner();
    }
    runUntil([] { return false; }, 300ms);  // a while longer: nothing more may arrive
    EXPECT_EQ(rewarded.received.size(), static_cast<std::size_t>(ROUNDS));
    EXPECT_EQ(AdsManager::RewardedVideoRequests(), ROUNDS);
    EXPECT_EQ(AdsManager::RewardedVideoAnswers(), ROUNDS);
    EXPECT_GT(events, ROUNDS * 3);
}

}  // namespace
