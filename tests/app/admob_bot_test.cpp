#include <gtest/gtest.h>

#include <chrono>

#include "ads/ads_manager.h"
#include "ads/local_admob_screen.h"
#include "ads/local_admob_sdk.h"
#include "app/bot.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/session_test_support.h"
#include "gameplay/game_controller.h"
#include "test_support.h"

namespace {

using Format = LocalAdMobSdk::AdFormat;

// A long run of the bot with every ad format on the AdMob network over the local SDK, which
// answers from its thread, fills three loads in four and fails one show in five (and the first
// show of each full-screen format): interstitials between levels, the win screen's bonus video
// every sixth win, the banner. It ends with no error line, and every rewarded request got exactly
// one answer: none is left waiting, none answered twice.
TEST(AdMobBot, ALongRunOverAFailingNetworkAnswersEveryRewardedRequestOnce) {
    TempFolder data;
    engine::Log::Clear();
    GameSession::Options options = Fresh(data);
    options.adNetwork = AdvertisingModules::AdMob;
    LocalAdMobSdk::Options network;
    network.latency = std::chrono::milliseconds(20);
    network.fillRate = 0.75;
    network.showFailureRate = 0.2;
    network.seed = 11;
    options.adMobSdk = network;
    GameSession game(options);
    auto& sdk = static_cast<LocalAdMobSdk&>(AdMobSdk::Current());
    sdk.QueueShowResults(Format::Interstitial, {false});
    sdk.QueueShowResults(Format::Rewarded, {false});

    constexpr long long FRAMES = 20000;
    HeadlessDriver driver(game, FRAMES + 6000);
    Bot bot(driver);
    bot.SetBonusVideoEvery(6);
    // Past the frames, the run ends at a moment with no rewarded request open: one left without an
    // answer (or answered twice) would keep it going to the end of its budget.
    bot.Play([&driver] {
        return driver.FramesRun() >= FRAMES &&
               AdsManager::RewardedVideoRequests() == AdsManager::RewardedVideoAnswers();
    });

    EXPECT_LT(driver.FramesRun(), FRAMES + 6000);
    EXPECT_EQ(AdsManager::RewardedVideoRequests(), AdsManager::RewardedVideoAnswers());
    EXPECT_GE(AdsManager::RewardedVideoRequests(), 3);
    // The first show of each format failed; later ones made it to the screen.
    EXPECT_GE(sdk.ShowCount(Format::Rewarded), 1);
    EXPECT_GE(sdk.ShowCount(Format::Interstitial), 1);
    EXPECT_GE(GameController::CurrentLevelId(), 15);
    EXPECT_EQ(bot.Replans(), 0);
    EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
