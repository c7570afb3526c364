#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio_controller.h"
#include "core/audio_settings.h"
#include "core/prefs_settings.h"
#include "core/tween.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/content.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/engine.h"
#include "gameplay/game_controller.h"
#include "gameplay/movable_controller.h"
#include "gameplay/obstacle_controller.h"
#include "level/game_configurations.h"
#include "level/level_test_support.h"
#include "test_support.h"

// A small parking lot in code: the level, a floor, the four road triggers just outside the lot's
// edges with their end points far off screen (cars leave heading clockwise round the lot), a
// camera looking straight down, the tween host, the game's tuning and the sound cues. The cars
// ask the lot, not a level controller, for their level, end points and waits.
class LotTest : public ::testing::Test {
protected:
    static constexpr int W = 6, H = 8;

    explicit LotTest(glm::ivec2 size = {W, H}) : builder(size) {
        // Cars and obstacles keep their level records: the lists must not move.
        builder.level.movableObjects.reserve(32);
        builder.level.obstacles.reserve(32);
        engine::Screen::SetSize(540, 960);
        prefs = Velnora::PrefsSettings::FromContent(
            engine::ContentNode::LoadFile(std::string(LOTBREAK_TEST_CONTENT_DIR) + "/settings.json", "settings.json"));
        prefs->Init();
        audioHost = engine::GameObject::Create("Initialiser");
        audioHost->AddComponent<Velnora::Tween>()->Init(300, 30, 50, false);
        for (auto [field, name] : {std::pair{&sounds.sounds.finishAudioClip, "finish"},
                                   {&sounds.sounds.obstacleHitAudioClip, "hit"},
                                   {&sounds.sounds.drivingAwayAudioClip, "away"},
                                   {&sounds.sounds.hornShort, "hornShort"}})
            *field = std::make_shared<engine::AudioClip>(name, std::vector<float>(20000), 1, 1000);  // 20 s each
        audio.Init(&sounds, audioHost);

        configurations = std::make_shared<GameConfigurations>();
        // The game flow only hands out the tuning here: it stays disabled, so it starts no level.
        auto* gameObject = engine::GameObject::Create("Game");
        gameObject->SetActive(false);
        auto* game = gameObject->AddComponent<GameController>();
        game->gameConfigurations = configurations;
        game->SetEnabled(false);
        gameObject->SetActive(true);

        const glm::vec2 lot(static_cast<float>(size.x), static_cast<float>(size.y));
        auto* camera = engine::GameObject::Create("Camera");
        camera->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        camera->GetTransform().SetPosition({lot.x / 2, 20.0f, lot.y / 2});  // the lot and its roads, not the end points
        camera->GetTransform().SetEulerAngles({90, 0, 0});
        camera->AddComponent<engine::Camera>();

        auto* floor = engine::GameObject::Create("Floor");
        floor->SetTag("Floor");
        floor->GetTransform().SetPosition({lot.x / 2, -0.5f, lot.y / 2});
        floor->AddComponent<engine::BoxCollider>()->SetSize({lot.x + 20, 1, lot.y + 20});

        // Each road trigger lies 0.25 .. 0.75 outside its edge, clear of the parked cars.
        topRoad = Road("TopRoad", {lot.x / 2, 0.5f, lot.y + 0.5f}, {lot.x + 6, 1, 0.5f});
        rightRoad = Road("RightRoad", {lot.x + 0.5f, 0.5f, lot.y / 2}, {0.5f, 1, lot.y + 6});
        bottomRoad = Road("BottomRoad", {lot.x / 2, 0.5f, -0.5f}, {lot.x + 6, 1, 0.5f});
        leftRoad = Road("LeftRoad", {-0.5f, 0.5f, lot.y / 2}, {0.5f, 1, lot.y + 6});
        MovableController::levelHooks.currentLevel = [this] { return &builder.level; };
        MovableController::levelHooks.finishPosition = [this, lot](engine::Transform* road) {
            if (road == bottomRoad) return glm::vec3(-40, 0, -2.5f);
            if (road == rightRoad) return glm::vec3(lot.x + 2.5f, 0, -40);
            if (road == topRoad) return glm::vec3(lot.x + 40, 0, lot.y + 2.5f);
            return glm::vec3(-2.5f, 0, lot.y + 40);
        };
        MovableController::levelHooks.isOtherFinishingMovableClose = [this](const MovableController&) {
            return otherCarClose;
        };
        MovableController::levelHooks.movableFinished = [this](MovableController& car) {
            finished.push_back(&car);
            car.Disable();
        };
    }

    // A car of the lot's level on its cells, the way the car templates are built.
    MovableController* Car(glm::ivec2 footprint, glm::ivec2 cell, int angle) {
        builder.Car(footprint, cell, angle);
        auto* root = engine::GameObject::Create("Car");
        root->SetLayer(8);
        auto* rigidbody = root->AddComponent<engine::Rigidbody>();
        rigidbody->SetIsKinematic(true);
        rigidbody->SetUseGravity(false);
        auto* collider = root->AddComponent<engine::BoxCollider>();
        const float length = static_cast<float>(footprint.y), width = static_cast<float>(footprint.x);
        collider->SetCenter({0, 0.5f, 0});
        collider->SetSize({width - 0.2f, 0.8f, length - 0.2f});
        auto* car = root->AddComponent<MovableController>();
        car->acceleration = 40;
        car->maxSpeed = 20;
        auto* body = engine::GameObject::Create("Body", &root->GetTransform());
        body->GetTransform().SetLocalEulerAngles({0, 90, 0});
        car->collidablePart = &body->GetTransform();
        car->movableRenderer = body->AddComponent<engine::MeshRenderer>(
            std::make_shared<const engine::Mesh>(engine::Mesh::Box({length - 0.2f, 0.8f, width - 0.2f})),
            std::make_shared<engine::Material>("car"));
        car->hitParticle = Particle(*root, "Hit", {0, 0.5f, length / 2});
        car->exhaustParticle = Particle(*root, "Exhaust", {0, 0.2f, -length / 2});
        car->Init(builder.level.movableObjects.back());
        return car;
    }

    // An obstacle with a body that wobbles, of one cell unless told otherwise.
    ObstacleController* Obstacle(glm::ivec2 cell, int angle = 0, glm::ivec2 footprint = {1, 1}) {
        builder.level.obstacles.push_back({builder.ObstacleKind(footprint), cell, angle});
        auto* root = engine::GameObject::Create("Obstacle");
        root->SetLayer(9);
        root->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 1.0f, 0.8f});
        auto* obstacle = root->AddComponent<ObstacleController>();
        obstacle->collidablePart = &engine::GameObject::Create("Body", &root->GetTransform())->GetTransform();
        obstacle->Init(builder.level.obstacles.back());
        return obstacle;
    }

    // Plays of a cue's clip still sounding (each clip lasts 20 s, so sources count plays).
    int Plays(const std::string& clip) const {
        int plays = 0;
        for (const auto& component : audioHost->Components())
            if (auto* source = dynamic_cast<engine::AudioSource*>(component.get()))
                if (source->Clip() && source->Clip()->Name() == clip && source->IsPlaying()) ++plays;
        return plays;
    }

    // Runs frames until the condition holds; false after `seconds` without it.
    template <class Condition>
    bool RunUntil(Condition condition, double seconds = 10) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (condition()) return true;
            engine.RunFrame();
        }
        return condition();
    }

    engine::Engine engine{TestConfig()};
    LevelBuilder builder;
    std::unique_ptr<Velnora::PrefsSettings> prefs;
    Velnora::AudioSettings sounds;
    Velnora::AudioController audio;
    engine::GameObject* audioHost = nullptr;
    std::shared_ptr<GameConfigurations> configurations;
    engine::Transform* topRoad = nullptr;
    engine::Transform* rightRoad = nullptr;
    engine::Transform* bottomRoad = nullptr;
    engine::Transform* leftRoad = nullptr;
    bool otherCarClose = false;
    std::vector<MovableController*> finished;

private:
    static engine::Transform* Road(const char* name, glm::vec3 centre, glm::vec3 size) {
        auto* road = engine::GameObject::Create(name);
        road->GetTransform().SetPosition(centre);
        auto* trigger = road->AddComponent<engine::BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetSize(size);
        return &road->GetTransform();
    }
    static engine::ParticleSystem* Particle(engine::GameObject& car, const char* name, glm::vec3 local) {
        auto* particle = engine::GameObject::Create(name, &car.GetTransform());
        particle->GetTransform().SetLocalPosition(local);
        engine::ParticleSettings settings;
        settings.playOnAwake = false;
        settings.loop = std::string(name) == "Exhaust";
        return particle->AddComponent<engine::ParticleSystem>(settings);
    }
};
