#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/content_library.h"
#include "core/prefs_settings.h"
#include "core/tween.h"
#include "engine/platform/content.h"
#include "engine/scene/engine.h"
#include "gameplay/game_controller.h"
#include "level/level_database.h"
#include "store/store_content.h"
#include "store/store_controller.h"
#include "store/store_database.h"
#include "test_support.h"

// A small catalogue: the coins tab, three car skins (two with achievements, one on the second
// page), a placeholder and two environment skins. 0, 1 and 10 are the defaults.
inline constexpr const char* TEST_CATALOGUE = R"({
  "kind": "StoreDatabase", "characterSkinPrice": 300, "environmentSkinPrice": 400, "coinsForAdsAmount": 100,
  "achievements": [{"productId": 2, "identifier": "TEST-ACHIEVEMENT-02"},
                   {"productId": 3, "identifier": "TEST-ACHIEVEMENT-03"},
                   {"productId": 11, "identifier": "TEST-ACHIEVEMENT-11"}],
  "products": [
    {"class": "CoinsTabProduct", "id": 0, "productName": "Coins", "isDefault": true},
    {"class": "CarSkinProduct", "id": 1, "productName": "Plain", "isDefault": true,
     "movableTemplates": ["Plain/Car", "Plain/Van"]},
    {"class": "CarSkinProduct", "id": 2, "productName": "Taxi", "movableTemplates": ["Taxi/Car", "Taxi/Van"]},
    {"class": "CarSkinProduct", "id": 3, "productName": "Police", "page": "Page2",
     "movableTemplates": ["Police/Car", "Police/Van"]},
    {"class": "CommingSoonProduct", "type": "CharacterSkin", "id": 19, "productName": "Soon", "page": "Page2"},
    {"class": "EnvironmentSkinProduct", "id": 10, "productName": "City", "isDefault": true,
     "skinTemplate": "City/Environment", "obstacleTemplates": ["City/Cone"]},
    {"class": "EnvironmentSkinProduct", "id": 11, "productName": "Park",
     "skinTemplate": "Park/Environment", "obstacleTemplates": ["Park/Cone"]}
  ]})";

inline std::shared_ptr<StoreDatabase> ParseCatalogue(const std::string& json, const Velnora::ContentLibrary& library) {
    return StoreDatabaseFromContent(engine::ContentNode::Parse(json, "store_database.json"), library);
}

// A level database of `count` empty levels: enough for the flow's counters.
inline std::shared_ptr<Velnora::LevelDatabase> LevelsOfCount(int count) {
    auto levels = std::make_shared<Velnora::LevelDatabase>();
    for (int i = 0; i < count; ++i) levels->levels.push_back(std::make_unique<Velnora::Level>());
    return levels;
}

// One run of the game on a data folder: an engine, the shipped settings asset, the tween host and,
// when asked, the store model and the game flow. A second run on the same folder is a restart.
class GameRun {
public:
    explicit GameRun(const std::filesystem::path& dataFolder, const std::string& catalogue = TEST_CATALOGUE,
                     bool persistentPrefs = false) {
        engine::EngineConfig config = TestConfig();
        config.dataFolder = dataFolder;
        config.persistentPrefs = persistentPrefs;
        engine = std::make_unique<engine::Engine>(config);
        prefs = Velnora::PrefsSettings::FromContent(engine::ContentNode::LoadFile(
            std::filesystem::path(LOTBREAK_TEST_CONTENT_DIR) / "settings.json", "settings.json"));
        prefs->Init();
        engine::GameObject::Create("Tween")->AddComponent<Velnora::Tween>()->Init(50, 10, 10, false);
        database = ParseCatalogue(catalogue, library);
    }
    // Components go first: their last saves still see the assets.
    ~GameRun() { engine.reset(); }

    // The store model of the game scene: it loads its record as it is created.
    StoreController* CreateStore() {
        {
            engine::Engine::ConstructionScope scope(*engine);
            store = engine::GameObject::Create("StoreController")->AddComponent<StoreController>();
            store->storeDatabase = database;
        }
        return store;
    }

    GameController* CreateGame(std::shared_ptr<Velnora::LevelDatabase> levels = LevelsOfCount(10)) {
        {
            engine::Engine::ConstructionScope scope(*engine);
            game = engine::GameObject::Create("GameController")->AddComponent<GameController>();
            game->levelDatabase = std::move(levels);
        }
        return game;
    }

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<Velnora::PrefsSettings> prefs;
    Velnora::ContentLibrary library;
    std::shared_ptr<StoreDatabase> database;
    StoreController* store = nullptr;
    GameController* game = nullptr;
};
