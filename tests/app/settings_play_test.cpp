#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/script.h"
#include "app/session_test_support.h"
#include "app/state_dump.h"
#include "core/audio_controller.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "test_support.h"

namespace {

// A session played by script lines, as `--script` plays them.
struct ScriptedGame {
    explicit ScriptedGame(const GameSession::Options& options) : game(options), driver(game, -1) {}

    void Run(const std::string& script) {
        for (const auto& command : ParseScript(script, "test")) ASSERT_TRUE(driver.Run(command, "test")) << script;
    }
    // The settings column's entry of the state dump, and its button of that name.
    nlohmann::json Panel() { return CaptureState(game.Engine())["settingsPanel"]; }
    nlohmann::json Option(const std::string& name) {
        const nlohmann::json panel = Panel();
        for (const auto& button : panel["buttons"])
            if (button.is_object() && button["name"] == name) return button;
        return nullptr;
    }

    GameSession game;
    HeadlessDriver driver;
};

constexpr const char* UNFOLD = "wait 3\ntap-object SettingsButton\nwait 1.5";

struct RestartCase {
    const char* name;
    bool signedIn;
    bool reinstalled;  // the next start is on a new data folder, signed in to the same account
};

std::ostream& operator<<(std::ostream& out, const RestartCase& c) { return out << c.name; }

class HeadlessSettingsSound : public ::testing::TestWithParam<RestartCase> {};

// The sound switched off in the settings is off at the next start on the same data folder (and,
// signed in, the cloud's copy does not bring it back, and a new phone takes it from the cloud);
// the column shows it off.
TEST_P(HeadlessSettingsSound, SwitchedOffStaysOffAfterARestart) {
    const RestartCase& c = GetParam();
    TempFolder data, otherData, account;
    engine::Log::Clear();
    GameSession::Options options = Fresh(data);
    if (c.signedIn) options.account = account.Path();
    {
        ScriptedGame play(options);
        play.Run(UNFOLD);
        EXPECT_EQ(play.Panel()["unfolded"], true);
        EXPECT_EQ(play.Option("SoundButton")["shown"], true);
        EXPECT_EQ(play.Option("SoundButton")["sprite"], "ui/sound_on");
        EXPECT_EQ(play.Option("ConsentButton")["shown"], false);  // the shipped ads settings ask for no consent

        play.Run("tap-object SoundButton\nwait 1");
        EXPECT_EQ(Velnora::AudioController::GetVolume(), 0.0f);
        EXPECT_EQ(play.Option("SoundButton")["sprite"], "ui/sound_off");
        play.game.Quit();
    }
    if (c.reinstalled) options.dataFolder = otherData.Path();
    ScriptedGame again(options);
    again.Run(UNFOLD);
    EXPECT_EQ(Velnora::AudioController::GetVolume(), 0.0f);
    EXPECT_EQ(again.Option("SoundButton")["sprite"], "ui/sound_off");

    again.Run("tap-object SoundButton\nwait 1");
    EXPECT_EQ(Velnora::AudioController::GetVolume(), 1.0f);
    EXPECT_EQ(ErrorLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Restart, HeadlessSettingsSound,
                         ::testing::Values(RestartCase{"Local", false, false}, RestartCase{"SignedIn", true, false},
                                           RestartCase{"Reinstalled", true, true}),
                         [](const auto& test) { return test.param.name; });

// The web links hand their addresses to the browser, one tap one page; the leaderboard button
// asks the game services once; and the gear folds the column again.
TEST(HeadlessSettingsLinks, EachTapOpensItsPageOnce) {
    TempFolder data;
    engine::Log::Clear();
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct RemoveOpener {
        ~RemoveOpener() { engine::Application::SetUrlOpener(nullptr); }
    } removeOpener;
    {
        ScriptedGame play(Fresh(data));
        play.Run(UNFOLD);
        play.Run("tap-object PrivacyButton\nwait 0.5\ntap-object TermsButton\nwait 0.5");
        EXPECT_EQ(opened,
                  (std::vector<std::string>{"https://lotbreak.example/privacy", "https://lotbreak.example/terms"}));
        EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://lotbreak.example/terms");

        play.Run("tap-object LeaderboardButton\nwait 0.5");
        EXPECT_EQ(engine::Log::Count("Not Signed in leaderboard"), 1);

        play.Run("tap-object SettingsButton\nwait 1.5");
        const nlohmann::json panel = play.Panel();
        EXPECT_EQ(panel["unfolded"], false);
        for (const auto& button : panel["buttons"]) EXPECT_EQ(button["shown"], false) << button;
    }
    EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
