/*
 * Prepares what one fuzz input runs against and ends the process when a promise is broken. Folders
 * build on each other: a scratch folder per process holds the fresh folders, one of which is a
 * linked copy of the content where a target swaps in its input. Games and store runs are then
 * started on those folders with a fixed seed. The scratch folder, the linked copy and the shipped
 * assets are built on first use and kept across inputs, so a change to them is still there for the
 * next input.
 */
#include "fuzz_harness.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/content.h"
#include "engine/platform/files.h"
#include "level/level.h"
#include "scenes/game_content.h"
#include "scenes/game_scene.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// The process id in the name keeps fuzzers running side by side apart: process 4242 works in
// lotbreak-fuzz-4242.
const fs::path& Scratch() {
    static const fs::path folder = [] {
        std::error_code error;
        // With the error code passed, a missing /dev/shm gives false instead of throwing, and the
        // system's temporary folder is used.
        const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("lotbreak-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Scratch(), ignored);
        });
        return made;
    }();
    return folder;
}

}  // namespace

void WriteSeed(const fs::path& folder, const std::string& name, std::string_view bytes) {
    fs::create_directories(folder);
    engine::files::WriteAtomic(folder / name, bytes);
}

const fs::path& ShippedContent() {
    static const fs::path folder = LOTBREAK_FUZZ_CONTENT_DIR;
    return folder;
}

// The same name gives the same path on each call, so a caller must be done with what the previous
// call's folder held.
fs::path FreshFolder(const std::string& name) {
    const fs::path folder = Scratch() / name;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return folder;
}

const fs::path& ContentMirror() {
    static const fs::path mirror = [] {
        const fs::path made = FreshFolder("content");
        // The iterator yields a folder before its contents, so levels exists by the time
        // levels/level_001.json is linked.
        for (const auto& entry : fs::recursive_directory_iterator(ShippedContent())) {
            const fs::path relative = fs::relative(entry.path(), ShippedContent());
            if (entry.is_directory()) fs::create_directories(made / relative);
            else fs::create_symlink(entry.path(), made / relative);
        }
        return made;
    }();
    return mirror;
}

void ReplaceContentFile(const std::string& relative, std::string_view text) {
    const fs::path file = ContentMirror() / relative;
    // Removing a link leaves its target alone, so the shipped file survives. A name the mirror
    // lacks is no error either, which lets a target add a file of its own.
    fs::remove(file);
    engine::files::WriteAtomic(file, text);
}

void Fault(const std::string& what) {
    std::fprintf(stderr, "lotbreak fuzz fault: %s\n", what.c_str());
    // An abort, unlike an exception, cannot be swallowed by a target's catch blocks.
    std::abort();
}

// Being a destructor, this also runs when a target returns early.
InputScope::~InputScope() { engine::Log::Clear(); }

GameSession::Options HeadlessOptions(const fs::path& data, const fs::path& content) {
    GameSession::Options options;
    options.dataFolder = data;
    options.contentFolder = content.empty() ? ShippedContent() : content;
    options.seed = 1;
    options.persistentPrefs = false;
    return options;
}

// The driver refers to the game, so it is declared after it and destroyed first. If play throws,
// Quit is skipped and the exception reaches the caller.
void PlayGame(const GameSession::Options& options, long long frames, const std::function<void(HeadlessDriver&)>& play) {
    GameSession game(options);
    HeadlessDriver driver(game, frames);
    if (play) play(driver);
    else driver.Frames(frames);
    game.Quit();
}

// A shipped asset, read with a library that lives as long as the assets do (the store's products
// look their templates up in it), whatever the content folder of the moment.
template <class T>
std::shared_ptr<T> LoadShipped(const char* file) {
    static Velnora::ContentLibrary* library = [] {
        auto* made = new Velnora::ContentLibrary;  // never destroyed: the assets may outlive any scope
        RegisterGameKinds(*made);
        return made;
    }();
    // A target may have pointed the content path at the mirror, so it is remembered here and put
    // back after the load.
    const fs::path current = engine::Application::ContentPath();
    engine::Application::SetContentPath(ShippedContent());
    auto asset = library->LoadAsset<T>(file);
    engine::Application::SetContentPath(current);
    return asset;
}

std::shared_ptr<Velnora::LevelDatabase> ShippedLevels() {
    static const auto database = LoadShipped<Velnora::LevelDatabase>(GameScene::LEVEL_DATABASE_FILE);
    return database;
}

std::shared_ptr<Velnora::LevelDatabase> EmptyLevels() {
    auto levels = std::make_shared<Velnora::LevelDatabase>();
    for (int i = 0; i < ShippedLevels()->LevelsCount(); ++i)
        levels->levels.push_back(std::make_unique<Velnora::Level>());
    return levels;
}

std::shared_ptr<StoreDatabase> ShippedStore() {
    static const auto database = LoadShipped<StoreDatabase>(GameScene::STORE_DATABASE_FILE);
    return database;
}

// Members are destroyed in reverse order, which would leave the engine until last, after the
// catalogue reference is gone; hence the explicit reset in the destructor.
StoreRun::StoreRun(const fs::path& data, std::shared_ptr<StoreDatabase> database) : database_(std::move(database)) {
    engine::EngineConfig config;
    config.seed = 1;
    config.dataFolder = data;
    config.contentFolder = ShippedContent();
    engine_ = std::make_unique<engine::Engine>(config);
    prefs_ = Velnora::PrefsSettings::FromContent(engine::ContentNode::Load("settings.json"));
    prefs_->Init();
}

// prefs_ stays null here, because the caller holds the settings asset it loaded.
StoreRun::StoreRun(std::unique_ptr<engine::Engine> engine, std::shared_ptr<StoreDatabase> database)
    : engine_(std::move(engine)), database_(std::move(database)) {}

// The controller's last save still sees the catalogue.
StoreRun::~StoreRun() { engine_.reset(); }

// The level database is assigned only after AddComponent returns, so it must be in place before
// the caller runs frames.
GameController* StoreRun::CreateGame(std::shared_ptr<Velnora::LevelDatabase> levels) {
    engine::Engine::ConstructionScope scope(*engine_);
    auto* game = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    game->levelDatabase = std::move(levels);
    return game;
}

StoreController* StoreRun::CreateStore() {
    engine::Engine::ConstructionScope scope(*engine_);
    auto* store = engine::GameObject::Create("StoreController")->AddComponent<StoreController>();
    store->storeDatabase = database_;
    return store;
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The game's log stays off the console, unless LOTBREAK_FUZZ_LOG asks for it (to see what an
    // input does).
    engine::Log::SetEchoToStderr(std::getenv("LOTBREAK_FUZZ_LOG") != nullptr);
    if (const char* seeds = std::getenv("LOTBREAK_FUZZ_SEEDS")) {
        try {
            fuzz::WriteSeeds(seeds);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "cannot write the seeds: %s\n", error.what());
            std::exit(1);
        }
        // Ending here keeps libFuzzer from going on to fuzz after the seeds are written.
        std::exit(0);
    }
    return 0;
}
