// One content file of the game, built once per kind (CONTENT_KIND names the row of KINDS below).
// The input is the file's text, put in place of the shipped file in a copy of the content folder:
// it is read the way the game reads that file (through the content library, or the reader the
// game calls for it), and a file that reads is then played with: the game boots on the content
// folder and the bot plays for a while (a level is placed and solved that way, the store is
// opened). Bad content must stop with a content error naming the file and the field; any other
// exception, or a crash, is a fault.
#include <cstdio>
#include <functional>
#include <string>

#include "ads/ads_data.h"
#include "app/bot.h"
#include "app/headless_driver.h"
#include "core/audio_settings.h"
#include "core/project_init_settings.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/content.h"
#include "engine/platform/files.h"
#include "fuzz_harness.h"
#include "level/game_configurations.h"
#include "level/level.h"
#include "level/level_database.h"
#include "level/movable_object.h"
#include "level/placement.h"
#include "level/swipe_solver.h"
#include "presentation/tutorial_database.h"
#include "scenes/car_templates.h"
#include "scenes/game_content.h"
#include "scenes/game_scene.h"
#include "scenes/skin_styles.h"
#include "scenes/ui_sprites.h"
#include "store/store_animation_config.h"

namespace fs = std::filesystem;

namespace {

// A file's reader; it throws engine::ContentError for content the game cannot use.
using Reader = std::function<void(Velnora::ContentLibrary& library, const std::string& file)>;

template <class T>
Reader Asset() {
    return [](Velnora::ContentLibrary& library, const std::string& file) { library.LoadAsset<T>(file); };
}

// A level file as the level database reads each of its levels; then placed element by element as
// the spawner places them, and solved with a bounded search.
void ReadLevel(Velnora::ContentLibrary&, const std::string& file) {
    auto level = Velnora::Level::FromContent(engine::ContentNode::Load(file), *fuzz::ShippedLevels());
    for (const auto& car : level->MovableObjects()) {
        PlaceOnGrid(car.position, car.angle, car.element->Size(), level->Size().y);
        FootprintCells(car.position, car.angle, car.element->Size());
    }
    SwipeSolverOptions options;
    options.maxStates = 20000;
    SolveSwipes(*level, options);
}

// The store catalogue, checked against the level kinds and the car models as the game scene checks it.
void ReadStore(Velnora::ContentLibrary& library, const std::string& file) {
    auto store = library.LoadAsset<StoreDatabase>(file);
    for (const CarSkinStyle& style : SkinStyles::Load().cars)
        CarTemplates::Register(library, style, *fuzz::ShippedLevels());
    CarTemplates::CheckModels(*fuzz::ShippedLevels(), *store, file);
}

struct Kind {
    const char* name;
    const char* file;
    Reader read;
};

const Kind KINDS[] = {
    {"levels", "levels/level_001.json", ReadLevel},
    {"level_database", "level_database.json", Asset<Velnora::LevelDatabase>()},
    // The catalogue is read with the level database that names it, and every level against it.
    {"catalogue", "catalogue.json",
     [](Velnora::ContentLibrary& library, const std::string&) {
         library.LoadAsset<Velnora::LevelDatabase>(GameScene::LEVEL_DATABASE_FILE);
     }},
    {"skins_cars", SkinStyles::CARS_FILE, [](Velnora::ContentLibrary&, const std::string&) { SkinStyles::Load(); }},
    {"skins_environments", SkinStyles::ENVIRONMENTS_FILE,
     [](Velnora::ContentLibrary&, const std::string&) { SkinStyles::Load(); }},
    {"store_database", GameScene::STORE_DATABASE_FILE, ReadStore},
    {"store_animation", GameScene::STORE_ANIMATION_FILE, Asset<StoreAnimationConfig>()},
    {"ads_settings", "ads_settings.json", Asset<AdsData>()},
    {"tutorial", GameScene::TUTORIAL_FILE, Asset<TutorialDatabase>()},
    {"init_settings", "init_settings.json", Asset<Velnora::ProjectInitSettings>()},
    {"settings", "settings.json", Asset<Velnora::PrefsSettings>()},
    {"audio_settings", "audio_settings.json", Asset<Velnora::AudioSettings>()},
    {"game_configurations", GameScene::GAME_CONFIGURATIONS_FILE, Asset<GameConfigurations>()},
    {"ui_sprites", UiSprites::FILE, [](Velnora::ContentLibrary&, const std::string&) { UiSprites::Load(); }},
};

const Kind& ThisKind() {
    static const Kind* kind = [] {
        for (const Kind& candidate : KINDS)
            if (std::string(candidate.name) == CONTENT_KIND) return &candidate;
        fuzz::Fault(std::string("no content kind is called ") + CONTENT_KIND);
    }();
    return *kind;
}

// The game on the content folder with the input in place: the store is opened and closed, then
// the bot plays for a few seconds of game time.
void Play() {
    fuzz::PlayGame(fuzz::HeadlessOptions(fuzz::FreshFolder("data"), fuzz::ContentMirror()), 400,
                   [](HeadlessDriver& driver) {
                       driver.Frames(2);
                       for (const char* button : {"StoreButton", "CloseButton"}) {
                           if (auto point = driver.ObjectScreenPoint(button)) driver.Tap(*point);
                           driver.Frames(60);
                       }
                       Bot(driver).Play();
                   });
}

}  // namespace

namespace fuzz {

void WriteSeeds(const fs::path& folder) {
    const Kind& kind = ThisKind();
    WriteSeed(folder, "shipped", engine::files::ReadAll(ShippedContent() / kind.file).value_or(""));
    // Every eighth shipped level is a seed of the level reader too: small lots and large, with
    // every kind of car and obstacle.
    if (std::string(kind.name) == "levels")
        for (int number = 8; number <= 64; number += 8) {
            const fs::path level = ShippedContent() / "levels" /
                                   ("level_0" + std::to_string(number / 10) + std::to_string(number % 10) + ".json");
            if (fs::exists(level))
                WriteSeed(folder, level.filename().string(), engine::files::ReadAll(level).value_or(""));
        }
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::InputScope scope;
    const Kind& kind = ThisKind();
    fuzz::ReplaceContentFile(kind.file, fuzz::Text(bytes, size));
    try {
        engine::Application::SetContentPath(fuzz::ContentMirror());
        Velnora::ContentLibrary library;
        RegisterGameKinds(library);
        kind.read(library, kind.file);
        Play();
    } catch (const engine::ContentError& error) {
        // The game stops with this error, naming the file and the field.
        if (engine::Log::EchoToStderr()) std::fprintf(stderr, "%s\n", error.what());
    }
    return 0;
}
