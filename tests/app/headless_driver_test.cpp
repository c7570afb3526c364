#include "app/headless_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_session.h"
#include "app/script.h"
#include "app/state_dump.h"
#include "engine/base/log.h"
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

// Bytes that are not UTF-8 in a log line (a damaged file's name, say) come out as U+FFFD.
TEST_F(HeadlessDriverTest, TheDumpKeepsALogLineWithBytesThatAreNotUtf8) {
    engine::Log::Info("read \xff\xfe name.json");
    const auto file = data.Path() / "state.json";
    WriteStateDump(file, game.Engine());
    std::ifstream in(file);
    const nlohmann::json state = nlohmann::json::parse(in);
    EXPECT_EQ(state["log"].back()["text"], "read \xEF\xBF\xBD\xEF\xBF\xBD name.json");
}

}  // namespace
