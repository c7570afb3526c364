#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/pool_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/level_pool_handler.h"
#include "gameplay/movable_controller.h"
#include "gameplay/obstacle_controller.h"
#include "level/level.h"
#include "level/level_database.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_controller.h"
#include "store/store_test_support.h"
#include "test_support.h"

// A small game scene for the level flow: the store of the test catalogue, whose skins name the
// templates registered here (a car "<skin>/Car" of footprint 1 x 2, a van "<skin>/Van" of 1 x 3, a
// cone "<skin>/Cone" and an environment "<skin>/Environment"), a camera, the pool manager, the
// level controller and the spawners. Every copy carries its template's name, so a test sees which
// skin an object came from.
class LevelFlowScene {
public:
    struct Placed {
        const void* kind;  // a MovableObject or an Obstacle of `levels`
        glm::ivec2 position;
        int angle = 0;
    };

    explicit LevelFlowScene(bool persistentPrefs = false) {
        // The scene has no sound and no coins: the cues and the coin rain say so.
        ExpectErrorLines("[AudioController]: Audio clip is null");
        ExpectErrorLines("[CoinsRain]: no pool \"coins\"");
        Restart(persistentPrefs);
    }

    // A fresh engine on the same data folder, before any level is added.
    void Restart(bool persistentPrefs = false) {
        run.reset();
        levels = std::make_shared<Velnora::LevelDatabase>();
        car = AddMovableKind("Car", 0, {1, 2});
        van = AddMovableKind("Van", 1, {1, 3});
        cone = AddObstacleKind("Cone", 0, {1, 1});
        run = std::make_unique<GameRun>(data.Path(), TEST_CATALOGUE, persistentPrefs);
        for (const char* skin : {"Plain", "Taxi", "Police"}) {
            run->library.RegisterTemplate(CarTemplate(std::string(skin) + "/Car"));
            run->library.RegisterTemplate(CarTemplate(std::string(skin) + "/Van"));
        }
        for (const char* skin : {"City", "Park"}) {
            run->library.RegisterTemplate(ObstacleTemplate(std::string(skin) + "/Cone"));
            run->library.RegisterTemplate(EnvironmentTemplate(std::string(skin) + "/Environment"));
        }
    }

    // A level of the database: cars and obstacles on a W x H lot.
    Velnora::Level& AddLevel(glm::ivec2 size, const std::vector<Placed>& cars,
                             const std::vector<Placed>& obstacles = {}) {
        auto level = std::make_unique<Velnora::Level>();
        level->size = size;
        for (const Placed& p : cars)
            level->movableObjects.push_back({static_cast<const MovableObject*>(p.kind), p.position, p.angle});
        for (const Placed& p : obstacles)
            level->obstacles.push_back({static_cast<const Obstacle*>(p.kind), p.position, p.angle});
        levels->levels.push_back(std::move(level));
        return *levels->levels.back();
    }

    // `count` levels of one car each, then the scene.
    GameController* CreateWithLevels(int count) {
        for (int i = 0; i < count; ++i) AddLevel({6, 8}, {{car, {i % 6, 2}, 0}});
        return Create();
    }

    // The scene's objects; the game flow starts on the next frame.
    GameController* Create() {
        {
            engine::Engine::ConstructionScope scope(*run->engine);
            engine::GameObject* camera = engine::GameObject::Create("Main Camera");
            camera->AddComponent<engine::Camera>();
            camera->AddComponent<CameraController>();
            engine::GameObject::Create("PoolManager")->AddComponent<Velnora::PoolManager>();
            engine::GameObject* level = engine::GameObject::Create("Level");
            levelController = level->AddComponent<LevelController>();
            level->AddComponent<LevelObjectsSpawner>();
            level->AddComponent<LevelPoolHandler>();
        }
        run->CreateStore();
        return run->CreateGame(levels);
    }

    // Runs frames until at least `seconds` of game time have passed.
    void Wait(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f) + 1;
        for (int i = 0; i < frames; ++i) run->engine->RunFrame(1.0 / 60.0);
    }

    static bool FromSkin(const engine::GameObject& object, const std::string& skin) {
        return object.Name().starts_with(skin + "/");
    }
    static bool FromSkin(const engine::Component& object, const std::string& skin) {
        return FromSkin(object.GetGameObject(), skin);
    }

    static engine::TemplateRef CarTemplate(const std::string& name) {
        return engine::MakeTemplate(name, [](engine::GameObject& root) {
            root.SetLayer(8);
            root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            root.AddComponent<engine::BoxCollider>()->SetSize({0.9f, 1.0f, 1.9f});
            root.AddComponent<MovableController>();
        });
    }

    static engine::TemplateRef ObstacleTemplate(const std::string& name) {
        return engine::MakeTemplate(name, [](engine::GameObject& root) {
            root.SetLayer(9);
            root.AddComponent<engine::BoxCollider>()->SetSize({0.9f, 1.0f, 0.9f});
            root.AddComponent<ObstacleController>();
        });
    }

    // The scenery blocks, kerbs, roads, end points and bay strips as bare objects; no panels.
    static engine::TemplateRef EnvironmentTemplate(const std::string& name) {
        return engine::MakeTemplate(name, [](engine::GameObject& root) {
            auto* environment = root.AddComponent<EnvironmentController>();
            auto piece = [&root](const char* pieceName) {
                return &engine::GameObject::Create(pieceName, &root.GetTransform())->GetTransform();
            };
            environment->topEnvironment = piece("Top");
            environment->rightEnvironment = piece("Right");
            environment->bottomEnvironment = piece("Bottom");
            environment->leftEnvironment = piece("Left");
            environment->leftBorder = piece("LeftBorder");
            environment->topBorder = piece("TopBorder");
            environment->rightBorder = piece("RightBorder");
            environment->bottomBorder = piece("BottomBorder");
            environment->topRoad = piece("TopRoad");
            environment->rightRoad = piece("RightRoad");
            environment->bottomRoad = piece("BottomRoad");
            environment->leftOutRoad = piece("LeftOutRoad");
            environment->leftOutRoadEndPoint = piece("LeftOutRoadEndPoint");
            environment->bottomRoadEndPoint = piece("BottomRoadEndPoint");
            environment->rightRoadEndPoint = piece("RightRoadEndPoint");
            environment->topRoadEndPoint = piece("TopRoadEndPoint");
            environment->bottomParking = piece("BottomParking");
            environment->middleParking = piece("MiddleParking");
            environment->topParking = piece("TopParking");
        });
    }

    const MovableObject* AddMovableKind(const std::string& name, int shopIndex, glm::ivec2 size) {
        auto kind = std::make_unique<MovableObject>();
        kind->SetName(name);
        kind->shopIndex = shopIndex;
        kind->fieldElement.size = size;
        levels->movableObjects.push_back(std::move(kind));
        return levels->movableObjects.back().get();
    }

    TempFolder data;
    std::shared_ptr<Velnora::LevelDatabase> levels;
    std::unique_ptr<GameRun> run;
    LevelController* levelController = nullptr;
    const MovableObject* car = nullptr;
    const MovableObject* van = nullptr;
    const Obstacle* cone = nullptr;

private:
    const Obstacle* AddObstacleKind(const std::string& name, int shopIndex, glm::ivec2 size) {
        auto kind = std::make_unique<Obstacle>();
        kind->SetName(name);
        kind->shopIndex = shopIndex;
        kind->fieldElement.size = size;
        levels->obstacles.push_back(std::move(kind));
        return levels->obstacles.back().get();
    }
};
