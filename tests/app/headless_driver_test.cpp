#include "app/headless_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/game_session.h"
#include "app/script.h"
#include "app/session_test_support.h"
#include "app/state_dump.h"
#include "engine/base/log.h"
#include "gameplay/game_controller.h"
#include "presentation/game_ui_controller.h"
#include "test_support.h"

namespace {

class HeadlessDriverTest : public ::testing::Test {
protected:
    HeadlessDriverTest() : game(Options()), driver(game, -1) { driver.Frames(1); }

    GameSession::Options Options() const {
        GameSession::Options options;
        options.dataFolder = data.Path();
        options.contentFolder = LOTBREAK_TEST_CONTENT_DIR;
        options.seed = 7;
        return options;
    }
    // Runs the script's commands in order; the message of the script error that stopped it.
    std::string RunScript(const char* text) {
        try {
            for (const ScriptCommand& command : ParseScript(text, "play.txt")) driver.Run(command, "play.txt");
        } catch (const ScriptError& error) {
            return error.what();
        }
        return "";
    }

    TempFolder data;
    GameSession game;
    HeadlessDriver driver;
};

// A command the running game cannot carry out stops the run naming its script line, as a bad
// line does.
TEST_F(HeadlessDriverTest, ACommandTheGameCannotCarryOutNamesItsLine) {
    using ::testing::StartsWith;
    EXPECT_EQ(RunScript("frames 1\nswipe-car 40 up"), "play.txt:2: there is no car 40 on the screen");
    EXPECT_EQ(RunScript("swipe-car 0 up"), "play.txt:1: there is no car 0 on the screen");  // none before the first tap
    EXPECT_THAT(RunScript("\ndump /proc/no/such/folder/state.json"), StartsWith("play.txt:2: cannot write the dump: "));
}

// SIGINT and SIGTERM set the flag: no further frame runs, whatever the command was waiting for.
TEST_F(HeadlessDriverTest, AStopSignalEndsEveryCommandBeforeItsNextFrame) {
    volatile std::sig_atomic_t stop = 0;
    driver.SetStopFlag(&stop);
    EXPECT_TRUE(driver.Frames(2));
    const long long framesRun = driver.FramesRun();
    stop = 1;
    for (const ScriptCommand& command : ParseScript("wait 100000\nframes 5\ntap 540 960", "play.txt"))
        EXPECT_FALSE(driver.Run(command, "play.txt")) << command.line;
    EXPECT_EQ(driver.FramesRun(), framesRun);
}

// Headless there is no window: a shot says so and the script plays on. Given a window, a shot's
// relative file lands in the shots folder and is logged; a picture that cannot be written stops
// the run at its line.
TEST_F(HeadlessDriverTest, AShotIsPicturedThroughTheWindowOrOnlyLoggedWithoutOne) {
    engine::Log::Clear();
    EXPECT_EQ(RunScript("shot start.png\nframes 1"), "");
    EXPECT_EQ(engine::Log::Count("No window to picture start.png"), 1);

    std::vector<std::filesystem::path> pictured;
    driver.SetShotsFolder("out");
    driver.SetPictureTaker([&](const std::filesystem::path& file) {
        pictured.push_back(file);
        return file.filename() != "full.png";
    });
    EXPECT_EQ(RunScript("shot start.png\nshot /tmp/elsewhere.png\nshot full.png\nshot never.png"),
              "play.txt:3: cannot write the picture \"out/full.png\"");
    EXPECT_EQ(pictured, (std::vector<std::filesystem::path>{"out/start.png", "/tmp/elsewhere.png", "out/full.png"}));
    EXPECT_TRUE(engine::Log::Contains("Pictured out/start.png"));
    EXPECT_TRUE(engine::Log::Contains("Pictured /tmp/elsewhere.png"));
    EXPECT_FALSE(engine::Log::Contains("Pictured out/full.png"));
}

// tap-object presses a button on the HUD's screen canvas wherever its scaler puts it, at any
// screen size.
TEST(HeadlessDriverTapObject, PressesAButtonOnAScaledScreenCanvas) {
    for (glm::ivec2 size :
         {glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(720, 1600), glm::ivec2(1200, 1600)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        TempFolder data;
        GameSession::Options options = Fresh(data);
        options.screenWidth = size.x;
        options.screenHeight = size.y;
        GameSession game(options);
        HeadlessDriver driver(game, -1);
        driver.Frames(180);  // the start screen is up
        int opened = 0;
        GameUIController::openStore = [&opened] { ++opened; };
        ASSERT_TRUE(driver.Run(ParseScript("tap-object StoreButton", "play.txt").front(), "play.txt"));
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(GameController::StartStage());  // the tap went to the button, not the field under it
    }
}

// Bytes that are not UTF-8 in a log line (a damaged file's name, say) come out as U+FFFD.
TEST_F(HeadlessDriverTest, TheDumpKeepsALogLineWithBytesThatAreNotUtf8) {
    engine::Log::Info("read \xff\xfe name.json");
    const auto file = data.Path() / "state.json";
    WriteStateDump(file, game.Engine());
    std::ifstream in(file);
    const nlohmann::json state = nlohmann::json::parse(in);
    EXPECT_EQ(state["log"].back()["text"], "read \xEF\xBF\xBD\xEF\xBF\xBD name.json");
}

// What the bot's finger did, written down as a script, plays the same run again: the same taps
// and swipes at the same frames leave the game as the bot left it (the first level won and
// the next one under way), drags from points between whole pixels included.
TEST(HeadlessDriverRecording, ABotRunPlaysAgainFromItsRecording) {
    constexpr long long FRAMES = 700;
    auto play = [](const std::function<void(HeadlessDriver&)>& drive) {
        TempFolder data;
        GameSession::Options options = Fresh(data);
        options.screenWidth = 540;
        options.screenHeight = 960;
        GameSession game(options);
        HeadlessDriver driver(game, FRAMES);
        drive(driver);
        nlohmann::json state = CaptureState(game.Engine());
        state.erase("log");  // the bot's own lines
        return state;
    };
    std::ostringstream recording;
    const nlohmann::json botRun = play([&](HeadlessDriver& driver) {
        driver.RecordTo(&recording);
        Bot(driver).Play();
        driver.RecordTo(nullptr);
    });
    ASSERT_GE(botRun["game"]["ActualLevelId"], 1);
    EXPECT_THAT(recording.str(), ::testing::StartsWith("# recorded by lotbreak --record-script; points are pixels "
                                                       "of this screen, origin bottom-left\n# screen 540x960\n"));
    EXPECT_THAT(recording.str(), ::testing::HasSubstr("\ntap 270 480\n"));

    const nlohmann::json replay = play([&](HeadlessDriver& driver) {
        for (const ScriptCommand& command : ParseScript(recording.str(), "recorded.play"))
            if (!driver.Run(command, "recorded.play")) break;
    });
    EXPECT_EQ(replay["frame"], FRAMES);
    EXPECT_EQ(replay, botRun);
}

}  // namespace
