// lotbreak: the game. Until the window exists the game runs headless: it boots the start-up
// scene from content/, loads the game scene once the initialiser has run, and plays frames of
// 1/60 s — paced to the clock, driven by a script (--script) or by the built-in bot (--bot).
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/bot.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/script.h"
#include "app/state_dump.h"
#include "engine/application.h"
#include "engine/content.h"
#include "engine/files.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;
void OnInterrupt(int) { interrupted = 1; }

struct Options {
    bool headless = false;
    long long frames = -1;  // -1: until quit
    std::string dataDir;
    std::string contentDir;
    std::optional<std::uint32_t> seed;
    std::string account;
    std::string screen = "1080x1920";
    std::string script;
    bool bot = false;
    std::string dump;
};

// "WIDTHxHEIGHT" in pixels.
bool ParseScreen(const std::string& text, int& width, int& height) {
    char separator = 0;
    char rest = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) == 3 && separator == 'x' &&
           width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

// Frames at 60 per second of the clock until the game quits or is interrupted.
void RunPaced(HeadlessDriver& driver) {
    auto next = std::chrono::steady_clock::now();
    while (!interrupted && driver.Frames(1)) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
}

int Run(const Options& options) {
    GameSession::Options session;
    session.dataFolder = options.dataDir;
    session.contentFolder = options.contentDir;
    session.seed = options.seed;
    ParseScreen(options.screen, session.screenWidth, session.screenHeight);
    session.account = options.account;

    // A bad script stops the run before the game starts.
    std::vector<ScriptCommand> script;
    if (!options.script.empty()) {
        auto text = engine::files::ReadAll(options.script);
        if (!text) throw std::runtime_error("cannot read the script \"" + options.script + "\"");
        script = ParseScript(*text, options.script);
    }

    GameSession game(session);
    HeadlessDriver driver(game, options.frames);
    if (!options.script.empty()) {
        for (const ScriptCommand& command : script)
            if (interrupted || !driver.Run(command, options.script)) break;
    } else if (options.bot) {
        Bot(driver).Play();
    } else if (options.frames >= 0) {
        driver.Frames(options.frames);
    } else {
        RunPaced(driver);
    }
    if (!options.dump.empty()) WriteStateDump(options.dump, game.Engine());
    game.Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lotbreak - swipe the cars out of the parking lot"};
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window (the only mode of this build)");
    app.add_option("--frames", options.frames, "Frames to run at most, then quit (default: until quit)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir, "Folder of the player's progress (default: $XDG_DATA_HOME/lotbreak)");
    app.add_option("--content", options.contentDir, "Folder of the game's content files");
    app.add_option("--seed", options.seed, "Seed of the random generator, to replay a run");
    app.add_option("--account", options.account, "Sign in to the game-services account kept in this folder");
    app.add_option("--screen", options.screen, "Screen size in pixels for headless runs (default 1080x1920)")
        ->check([](const std::string& text) {
            int width = 0, height = 0;
            return ParseScreen(text, width, height) ? std::string() : std::string("must be WIDTHxHEIGHT, e.g. 1080x1920");
        });
    app.add_option("--script", options.script, "Play the commands of this file (one a line), then quit");
    app.add_flag("--bot", options.bot, "Let the built-in bot play, for --frames frames or until quit");
    app.add_option("--dump", options.dump, "At exit, write the observable state as JSON to this file");
    app.get_option("--script")->excludes(app.get_option("--bot"));
    CLI11_PARSE(app, argc, argv);

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    try {
        return Run(options);
    } catch (const engine::ContentError& error) {
        std::fprintf(stderr, "lotbreak: %s\n", error.what());
        return 2;
    } catch (const ScriptError& error) {
        std::fprintf(stderr, "lotbreak: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lotbreak: %s\n", error.what());
        return 1;
    }
}
