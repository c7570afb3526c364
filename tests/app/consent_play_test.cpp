#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ads/ads_manager.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/script.h"
#include "app/session_test_support.h"
#include "app/state_dump.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "gameplay/game_controller.h"
#include "test_support.h"

namespace {

using nlohmann::json;

// The shipped game where the ads need the player's consent, played by script lines.
struct ConsentGame {
    explicit ConsentGame(const TempFolder& data) : game(Options(data)), driver(game, -1) {}

    static GameSession::Options Options(const TempFolder& data) {
        GameSession::Options options = Fresh(data);
        options.askConsent = true;
        return options;
    }
    void Run(const std::string& script) {
        for (const auto& command : ParseScript(script, "test")) ASSERT_TRUE(driver.Run(command, "test")) << script;
    }
    json Consent() { return CaptureState(game.Engine())["consentWindow"]; }
    static bool NetworkStarted() { return AdsManager::IsModuleInititalized(AdvertisingModules::Dummy); }

    GameSession game;
    HeadlessDriver driver;
};

// A fresh start asks before any ad network starts and while it asks the game below takes no tap;
// the links ask the browser for the addresses of the ads settings; ACCEPT closes the window and
// the ads follow. After a restart on the same data folder the choice holds and nobody is asked.
TEST(HeadlessConsent, AFreshStartAsksBeforeAnyNetworkAndTheChoiceHoldsAfterARestart) {
    engine::Log::Clear();
    TempFolder data;
    {
        ConsentGame play(data);
        play.Run("wait 5");
        EXPECT_EQ(play.Consent(), (json{{"open", true}, {"personalisedAds", nullptr}}));
        EXPECT_FALSE(ConsentGame::NetworkStarted());
        EXPECT_FALSE(AdsManager::IsFirstAdLoaded());
        ASSERT_TRUE(GameController::StartStage());
        play.Run("tap-object TouchSurface\nwait 1");  // a tap that would start the level
        EXPECT_TRUE(GameController::StartStage());

        play.Run("tap-object ConsentPrivacyButton");
        EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://lotbreak.example/privacy");
        play.Run("tap-object ConsentTermsButton");
        EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://lotbreak.example/terms");
        EXPECT_TRUE(play.Consent()["open"]);
        EXPECT_FALSE(ConsentGame::NetworkStarted());

        play.Run("tap-object ConsentAcceptButton");
        EXPECT_EQ(play.Consent(), (json{{"open", false}, {"personalisedAds", true}}));
        EXPECT_TRUE(ConsentGame::NetworkStarted());
        play.Run("wait 5");  // the first load's next attempt
        EXPECT_TRUE(AdsManager::IsFirstAdLoaded());
        play.Run("tap-object TouchSurface\nwait 1");
        EXPECT_FALSE(GameController::StartStage());
        play.game.Quit();
    }
    ConsentGame again(data);
    again.Run("frames 60");
    EXPECT_EQ(again.Consent(), (json{{"open", false}, {"personalisedAds", true}}));
    EXPECT_TRUE(ConsentGame::NetworkStarted());
    EXPECT_EQ(ErrorLines(), 0);
}

// The settings' consent button opens the window again, and the new choice holds: DECLINE asks for
// ads that are not personalised from then on.
TEST(HeadlessConsent, TheSettingsConsentButtonReopensTheWindowForANewChoice) {
    engine::Log::Clear();
    TempFolder data;
    ConsentGame play(data);
    play.Run("wait 5\ntap-object ConsentAcceptButton\nwait 1");
    ASSERT_EQ(play.Consent(), (json{{"open", false}, {"personalisedAds", true}}));
    play.Run("tap-object SettingsButton\nwait 2\ntap-object ConsentButton\nwait 0.5");
    EXPECT_EQ(play.Consent()["open"], true);
    play.Run("tap-object ConsentDeclineButton\nwait 0.5");
    EXPECT_EQ(play.Consent(), (json{{"open", false}, {"personalisedAds", false}}));
    EXPECT_TRUE(AdsManager::GetGDPRState());
    EXPECT_EQ(ErrorLines(), 0);
}

// The shipped settings ask no consent: the window never shows and the ads start at once.
TEST(HeadlessConsent, TheShippedSettingsAskNothing) {
    TempFolder data;
    GameSession game(Fresh(data));
    HeadlessDriver driver(game, -1);
    driver.Frames(60);
    EXPECT_EQ(CaptureState(game.Engine())["consentWindow"], (json{{"open", false}, {"personalisedAds", nullptr}}));
    EXPECT_TRUE(ConsentGame::NetworkStarted());
}

}  // namespace
