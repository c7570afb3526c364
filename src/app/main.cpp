// lotbreak: the game. It boots the start-up scene from content/, loads the game scene once the
// initialiser has run, and plays — in a window (the player's way), or with --headless in fixed
// frames of 1/60 s with no window, GPU or sound device. Either way the frames can be driven by a
// script (--script) or by the built-in bot (--bot).
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "app/bot.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/script.h"
#include "app/state_dump.h"
#include "app/windowed_game.h"
#ifdef __EMSCRIPTEN__
#include "app/web_page.h"
#endif
#include "engine/platform/application.h"
#include "engine/platform/content.h"
#include "engine/platform/files.h"
#include "engine/sdl/renderer.h"
#include "gameplay/game_controller.h"
#include "level/level_database.h"
#include "scenes/app_icon.h"

namespace {

constexpr double SCREEN_PAUSE_FOR_PICTURES = 2.5;  // seconds

// SIGINT and SIGTERM end the run the way a quit does: the frame loop sees the flag, stops, and
// the game saves. A second signal ends the process at once.
volatile std::sig_atomic_t interrupted = 0;
void OnInterrupt(int number) {
    interrupted = 1;
    std::signal(number, SIG_DFL);
}

struct Options {
    bool headless = false;
    long long frames = -1;  // -1: until quit
    std::string dataDir;
    std::string contentDir;
    std::optional<std::uint32_t> seed;
    std::string account;
    int accountLatency = 1;  // frames
    std::string screen;      // default: 540x960 for the window, 1080x1920 headless
    int notch = 0;           // pixels
    std::string script;
    std::string recordScript;
    bool bot = false;
    bool botShop = false;
    bool botHints = false;
    std::string dump;
    std::string screenshot;
    std::string shots;
    int level = 0;  // 0: where the player's progress is
    bool devPanel = false;
    bool askConsent = false;
    int botBonus = 0;              // every Nth win screen; 0: never
    std::string ads;               // empty: the network the ads settings name
    std::optional<int> adLatency;  // milliseconds
    std::optional<double> adFill;
    std::optional<double> adShowFailures;
    std::string writeIcon;
    int iconSize = 256;  // pixels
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

// Starts the game at level `level` (counting from 1) once its scene runs.
void JumpToLevel(HeadlessDriver& driver, int level) {
    driver.Frames(1);
    const int count = GameController::LevelDatabase()->LevelsCount();
    if (level > count)
        throw std::runtime_error("there is no level " + std::to_string(level) + " (the game has " +
                                 std::to_string(count) + ")");
    GameController::SetActualLevelId(level - 1);
    GameController::SetCurrentLevelId(level - 1);
    GameController::StartLevel(level - 1, true);
}

// Plays the run the options ask for: the script, the bot, a number of frames, or (with
// `player`) what the player does until the game quits. A bot that takes pictures looks at the
// start and win screens for a moment before it taps them.
void Drive(HeadlessDriver& driver, const Options& options, const std::vector<ScriptCommand>& script,
           const std::function<void()>& player, const std::function<bool()>& botDone) {
    if (options.level > 0) JumpToLevel(driver, options.level);
    std::ofstream recording;
    if (!options.recordScript.empty()) {
        const std::filesystem::path file(options.recordScript);
        std::error_code ignored;  // a folder that cannot be made fails the open below
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
        recording.open(file, std::ios::trunc);
        if (!recording) throw std::runtime_error("cannot write the script \"" + options.recordScript + "\"");
        driver.RecordTo(&recording);
    }
    if (!options.script.empty()) {
        for (const ScriptCommand& command : script)
            if (interrupted || !driver.Run(command, options.script)) break;
    } else if (options.bot) {
        Bot bot(driver);
        bot.SetShopping(options.botShop);
        bot.SetBonusVideoEvery(options.botBonus);
        bot.SetHintsOnly(options.botHints);
        if (!options.shots.empty()) bot.SetScreenPause(SCREEN_PAUSE_FOR_PICTURES);
        bot.Play([&] { return interrupted || (botDone && botDone()); });
    } else if (options.frames >= 0) {
        driver.Frames(options.frames);
    } else {
        player();
    }
    if (!recording.is_open()) return;
    driver.RecordTo(nullptr);
    recording.close();
    if (!recording) throw std::runtime_error("cannot write the script \"" + options.recordScript + "\"");
}

// Paints the game's icon from the content and writes it as a PNG (the install's desktop entry
// shows it).
int WriteIcon(const Options& options) {
    engine::Application::SetContentPath(options.contentDir.empty() ? engine::Application::DefaultContentPath()
                                                                   : std::filesystem::path(options.contentDir));
    const engine::Sprite icon = AppIcon::PaintShipped(options.iconSize);
    return engine::sdl::SavePng(options.writeIcon, {icon.width, icon.height}, icon.rgba) ? 0 : 1;
}

int Run(const Options& options) {
    if (!options.writeIcon.empty()) return WriteIcon(options);
    GameSession::Options session;
    session.dataFolder = options.dataDir;
    session.contentFolder = options.contentDir;
    session.seed = options.seed;
    session.account = options.account;
    session.devPanel = options.devPanel;
    session.accountLatency = options.accountLatency;
    session.notch = options.notch;
    session.askConsent = options.askConsent;
    if (options.ads == "dummy") session.adNetwork = AdvertisingModules::Dummy;
    if (options.ads == "admob") session.adNetwork = AdvertisingModules::AdMob;
    if (options.adLatency || options.adFill || options.adShowFailures) {
        LocalAdMobSdk::Options sdk;
        if (options.adLatency) sdk.latency = std::chrono::milliseconds(*options.adLatency);
        if (options.adFill) sdk.fillRate = *options.adFill;
        if (options.adShowFailures) sdk.showFailureRate = *options.adShowFailures;
        if (options.seed) sdk.seed = *options.seed;
        session.adMobSdk = sdk;
    }

    // A bad script stops the run before the game starts.
    std::vector<ScriptCommand> script;
    if (!options.script.empty()) {
        auto text = engine::files::ReadAll(options.script);
        if (!text) throw std::runtime_error("cannot read the script \"" + options.script + "\"");
        script = ParseScript(*text, options.script);
    }

    if (options.headless) {
        ParseScreen(options.screen.empty() ? "1080x1920" : options.screen, session.screenWidth, session.screenHeight);
        GameSession game(session);
        HeadlessDriver driver(game, options.frames);
        driver.SetStopFlag(&interrupted);
        Drive(driver, options, script, [&] { RunPaced(driver); }, {});
        if (!options.dump.empty()) WriteStateDump(options.dump, game.Engine());
        game.Quit();
        return 0;
    }

    WindowedGame::Options windowed;
    windowed.session = session;
    ParseScreen(options.screen.empty() ? "540x960" : options.screen, windowed.window.width, windowed.window.height);
    if (options.bot) windowed.shotsFolder = options.shots;
#ifdef __EMSCRIPTEN__
    // In the browser the window is the page's canvas and the player plays: the page drives the
    // frames (driven runs play headless, in node).
    WebPage::Play(windowed);
#endif
    WindowedGame game(windowed);
    HeadlessDriver driver(game.Session(), options.frames);
    driver.SetStopFlag(&interrupted);
    game.Attach(driver);
    driver.SetShotsFolder(options.shots);
    std::function<bool()> shotsDone;
    if (!options.shots.empty()) shotsDone = [&game] { return game.ShotsDone(); };
    Drive(
        driver, options, script, [&] { game.Play(interrupted); }, shotsDone);
    if (!options.screenshot.empty() && !game.SaveScreenshot(options.screenshot)) return 1;
    if (!options.dump.empty()) WriteStateDump(options.dump, game.Session().Engine());
    game.Session().Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lotbreak - swipe the cars out of the parking lot"};
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window, GPU or sound device (tests, tools)");
    app.add_option("--frames", options.frames, "Frames to run at most, then quit (default: until quit)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir, "Folder of the player's progress (default: $XDG_DATA_HOME/lotbreak)");
    app.add_option("--content", options.contentDir, "Folder of the game's content files");
    app.add_option("--seed", options.seed, "Seed of the random generator, to replay a run");
    app.add_option("--account", options.account, "Sign in to the game-services account kept in this folder");
    app.add_option("--account-latency", options.accountLatency,
                   "Frames the account takes to answer each request, like a slow network (default 1)")
        ->check(CLI::Range(1, 100000))
        ->needs(app.get_option("--account"));
    app.add_option("--screen", options.screen,
                   "Window size (default 540x960), or the screen size of a headless run (default 1080x1920)")
        ->check([](const std::string& text) {
            int width = 0, height = 0;
            return ParseScreen(text, width, height) ? std::string()
                                                    : std::string("must be WIDTHxHEIGHT, e.g. 1080x1920");
        });
    app.add_option("--notch", options.notch,
                   "Play as on a phone with a notch: the top PIXELS rows of the screen are outside the safe area")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--script", options.script, "Play the commands of this file (one a line), then quit");
    app.add_option("--record-script", options.recordScript,
                   "Write every press, move and release of the run (the bot's, a script's) as a script to this "
                   "file; --script plays it again (with the same --screen, --level and --seed)");
    app.add_flag("--bot", options.bot, "Let the built-in bot play, for --frames frames or until quit");
    app.add_flag("--bot-shop", options.botShop,
                 "With --bot: also spend the coins in the store whenever a random unlock is within reach, and "
                 "watch the store's videos for coins when short")
        ->needs(app.get_option("--bot"));
    app.add_flag("--bot-hints", options.botHints,
                 "With --bot: play with the game's hints alone (press the hint button, watch its video, swipe the "
                 "car it lights)")
        ->needs(app.get_option("--bot"));
    app.add_option("--bot-bonus", options.botBonus,
                   "With --bot: at every Nth win screen, also watch the bonus video for triple coins")
        ->check(CLI::PositiveNumber)
        ->needs(app.get_option("--bot"));
    app.add_option("--ads", options.ads,
                   "The ad network serving every ad format the ads settings switch on: dummy (panels of our "
                   "own) or admob (the AdMob network through the local advertising SDK)")
        ->check(CLI::IsMember({"dummy", "admob"}));
    app.add_option("--ad-latency", options.adLatency,
                   "The local advertising SDK answers its start and each ad load MS milliseconds later (default 300)")
        ->check(CLI::Range(0, 60000));
    app.add_option("--ad-fill", options.adFill,
                   "Share of the local advertising SDK's loads that get an ad, 0 to 1 (default 1)")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--ad-show-failures", options.adShowFailures,
                   "Share of the local advertising SDK's full-screen shows that fail, 0 to 1 (default 0)")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--dump", options.dump, "At exit, write the observable state as JSON to this file");
    app.add_option("--screenshot", options.screenshot, "At the end of the run, save the last frame as this PNG")
        ->excludes(app.get_option("--headless"));
    app.add_option("--shots", options.shots,
                   "Folder of the window's pictures. With --bot: picture the start screen, play and the win "
                   "screen as start.png, play.png and win.png, then stop. With --script: where the script's "
                   "shot FILE lines land")
        ->excludes(app.get_option("--headless"));
    app.add_option("--level", options.level, "Start at this level (1 is the first); the game remembers it")
        ->check(CLI::PositiveNumber);
    app.add_flag("--dev-panel", options.devPanel,
                 "Show the developer panel on the HUD: first, previous and next level, and a button to hide it");
    app.add_flag("--ask-consent", options.askConsent,
                 "Ask for the ads consent at the first start, as where the law requires it, whatever "
                 "ads_settings.json says (its isGDPREnabled); the choice is kept in the data folder");
    app.add_option("--write-icon", options.writeIcon,
                   "Paint the game's icon from the content, write it as this PNG and quit (the install does)");
    app.add_option("--icon-size", options.iconSize, "Width and height of the --write-icon picture (default 256)")
        ->check(CLI::Range(16, 1024))
        ->needs(app.get_option("--write-icon"));
    app.get_option("--script")->excludes(app.get_option("--bot"));
    app.final_callback([&options] {
        if (!options.shots.empty() && !options.bot && options.script.empty())
            throw CLI::RequiresError("--shots", "--bot or --script");
        // A player's own presses in the window come from the mouse, not from the driver.
        if (!options.recordScript.empty() && !options.bot && options.script.empty())
            throw CLI::RequiresError("--record-script", "--bot or --script");
    });
    CLI11_PARSE(app, argc, argv);

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    try {
        return Run(options);
    } catch (const engine::sdl::NoDisplayError& error) {
        std::fprintf(stderr, "lotbreak: %s; run with --headless to play without a window\n", error.what());
        return 3;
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
