// lotbreak: the game. Until the window exists the game runs headless: it boots the start-up
// scene from content/, runs the frames it is asked for and prints the framework's log lines.
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "core/content_library.h"
#include "engine/application.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "scenes/game_content.h"
#include "scenes/startup_scene.h"
#include "services/game_services.h"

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
};

// "WIDTHxHEIGHT" in pixels.
bool ParseScreen(const std::string& text, int& width, int& height) {
    char separator = 0;
    char rest = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) == 3 && separator == 'x' &&
           width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

int Run(const Options& options) {
    engine::EngineConfig config;
    config.seed = options.seed;
    config.dataFolder = options.dataDir.empty() ? engine::files::DefaultDataFolder() : std::filesystem::path(options.dataDir);
    config.contentFolder = options.contentDir;
    config.persistentPrefs = true;
    engine::files::EnsurePrivateFolder(config.dataFolder);

    engine::Engine engine(config);
    int width = 0, height = 0;
    ParseScreen(options.screen, width, height);
    engine::Screen::SetSize(width, height);
    if (!options.account.empty()) GameServices::UseAccount(options.account);

    Velnora::ContentLibrary library;
    RegisterGameContent(library);
    engine.LoadScene(StartupScene::Create(library));

    // Headless frames are 1/60 s of game time. With a frame budget they run as fast as they can;
    // otherwise they keep pace with the clock until the game quits or is interrupted.
    const bool paced = options.frames < 0;
    auto next = std::chrono::steady_clock::now();
    for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (interrupted || engine::Application::IsQuitRequested()) break;
        engine.RunFrame(engine::Engine::DEFAULT_FRAME);
        if (paced) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    engine.SendApplicationQuit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lotbreak - swipe the cars out of the parking lot"};
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window (the only mode of this build)");
    app.add_option("--frames", options.frames, "Frames to run, then quit (default: until quit)")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir, "Folder of the player's progress (default: $XDG_DATA_HOME/lotbreak)");
    app.add_option("--content", options.contentDir, "Folder of the game's content files");
    app.add_option("--seed", options.seed, "Seed of the random generator, to replay a run");
    app.add_option("--account", options.account, "Sign in to the game-services account kept in this folder");
    app.add_option("--screen", options.screen, "Screen size in pixels for headless runs (default 1080x1920)")
        ->check([](const std::string& text) {
            int width = 0, height = 0;
            return ParseScreen(text, width, height) ? std::string() : std::string("must be WIDTHxHEIGHT, e.g. 1080x1920");
        });
    CLI11_PARSE(app, argc, argv);

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    try {
        return Run(options);
    } catch (const engine::ContentError& error) {
        std::fprintf(stderr, "lotbreak: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lotbreak: %s\n", error.what());
        return 1;
    }
}
