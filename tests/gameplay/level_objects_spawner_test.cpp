/*
 * Checks how the spawner puts a level's objects on the lot, bounces them in and out one by one,
 * and saves and restores the cars. Each test fills the level database, calls `Start` to build the
 * pools with the lot still empty, and then drives the spawner directly, without the tap that would
 * normally reveal the level. The bounce sequences are routines: `StartMarked` launches one on the
 * level controller and returns a flag that turns true at its end. `Run` advances time in frames of
 * a chosen length, so a test can look just before and just after a moment.
 */
#include "gameplay/level_objects_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/audio_controller.h"
#include "core/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "gameplay/level_flow_test_support.h"

namespace {

// Runs `routine` to its end, then marks it done.
engine::Routine Marking(engine::Routine routine, bool* done) {
    // The routine is taken by value and moved into the await, so it lives as long as this wrapper
    // does. `done` is only borrowed and has to outlive the run.
    co_await std::move(routine);
    *done = true;
}

class LevelObjectsSpawnerTest : public ::testing::Test {
protected:
    // The scene on the start screen of its first level: pools built, the lot empty.
    void Start() {
        scene.Create();
        scene.run->engine->RunFrame();
    }

    // Frames of `dt` seconds until `seconds` have passed.
    void Run(float seconds, double dt) {
        // The small tolerance absorbs rounding. With 0.2f and steps of 0.1 the loop runs twice;
        // without it, 0.2 would still be below 0.2f, which is slightly larger, and a third frame
        // would follow.
        for (double t = 0.0; t < seconds - 1e-6; t += dt) scene.run->engine->RunFrame(dt);
    }

    bool* StartMarked(engine::Routine routine) {
        // Each flag has its own allocation, so the pointers handed out stay valid when the vector
        // grows.
        marks.push_back(std::make_unique<bool>(false));
        // The routine runs up to its first wait inside this call, so one with nothing to wait for
        // is already marked on return.
        scene.levelController->StartRoutine(Marking(std::move(routine), marks.back().get()));
        return marks.back().get();
    }

    std::vector<LevelFlowScene::Placed> Cars(int n) const {
        std::vector<LevelFlowScene::Placed> cars;
        for (int i = 0; i < n; ++i) cars.push_back({scene.car, {i, 4}, 0});
        return cars;
    }

    LevelFlowScene scene;
    std::vector<std::unique_ptr<bool>> marks;
};

TEST_F(LevelObjectsSpawnerTest, SpawnedObjectsStandOnTheirCellsInLevelOrder) {
    // Rows count down from the top of the lot, so cell {2, 3} on a height of 8 has its centre at z
    // = 8 - 3 - 0.5 = 4.5. A car covers two cells, which puts its middle at 4.0 for angle 0 and at
    // 5.0 when turned by 180 about that start cell. The van's start cell is centred at 7.5, and
    // its length of 3 moves the middle to 6.5.
    scene.AddLevel({6, 8}, {{scene.car, {2, 3}, 0}, {scene.car, {2, 3}, 180}, {scene.van, {0, 0}, 0}},
                   {{scene.cone, {5, 7}, 0}});
    Start();
    // The flag chooses the starting scale: true spawns at full size, false at zero, ready to be
    // bounced in.
    LevelObjectsSpawner::SpawnObstacles(true);
    LevelObjectsSpawner::SpawnCars(false);
    ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 3);
    EXPECT_EQ(LevelObjectsSpawner::GetCar(0)->Position(), glm::vec3(2.5f, 0.0f, 4.0f));
    EXPECT_EQ(LevelObjectsSpawner::GetCar(1)->Position(), glm::vec3(2.5f, 0.0f, 5.0f));
    EXPECT_EQ(LevelObjectsSpawner::GetCar(2)->Position(), glm::vec3(0.5f, 0.0f, 6.5f));
    EXPECT_TRUE(LevelFlowScene::FromSkin(*LevelObjectsSpawner::GetCar(2), "Plain"));
    for (MovableController* car : LevelObjectsSpawner::Movables()) {
        EXPECT_TRUE(car->GetGameObject().ActiveSelf());
        EXPECT_EQ(car->GetTransform().LocalScale(), glm::vec3(0.0f));
    }
    // Copied, because the next spawn fills the list with other cars while these must still be
    // checked.
    const std::vector<MovableController*> first = LevelObjectsSpawner::Movables();
    // Data points at the level's own entry, not at a copy of it.
    EXPECT_EQ(first[0]->Data(), &scene.levels->GetLevel(0)->MovableObjects()[0]);
    ASSERT_EQ(LevelObjectsSpawner::Obstacles().size(), 1u);
    EXPECT_EQ(LevelObjectsSpawner::Obstacles()[0]->Position(), glm::vec3(5.5f, 0.0f, 0.5f));
    EXPECT_EQ(LevelObjectsSpawner::Obstacles()[0]->GetTransform().LocalScale(), glm::vec3(1.0f));

    // Again without returning them: new copies, and the pool of the car grows past its five.
    LevelObjectsSpawner::SpawnCars(true);
    LevelObjectsSpawner::SpawnCars(true);
    // Each spawn starts the list afresh, so three rounds still leave 3 cars in it, not 9.
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 3);
    for (MovableController* car : first) EXPECT_TRUE(car->GetGameObject().ActiveSelf());
    EXPECT_EQ(LevelObjectsSpawner::GetCar(0)->GetTransform().LocalScale(), glm::vec3(1.0f));
    // The level has two cars of this kind, so three spawns without a return need 2 x 3 = 6 copies,
    // one more than the pool began with. The van draws on its own pool.
    EXPECT_EQ(LevelPoolHandler::GetMovablePool(*scene.car).PooledObjects().size(), 6u);
}

TEST_F(LevelObjectsSpawnerTest, StepDelaysShrinkWithTheCount) {
    // The counts sit on both sides of each threshold: 4 and 5, then 9 and 10.
    for (auto [count, delay] : {std::pair{0, 0.05f}, {4, 0.05f}, {5, 0.03f}, {9, 0.03f}, {10, 0.016f}, {40, 0.016f}})
        EXPECT_FLOAT_EQ(LevelObjectsSpawner::StepDelay(count), delay) << count;
}

// Six cars: one each 0.03 s, the last at 0.15 s, the routine over at 0.86 s with every car grown.
TEST_F(LevelObjectsSpawnerTest, CarsBounceInOneAfterAnotherAndTheSequenceEndsAfterTheirTweens) {
    scene.AddLevel({6, 8}, Cars(6));
    Start();
    // All six cars enter the list at once at zero scale; the sequence only staggers their growth.
    const bool* done = StartMarked(LevelObjectsSpawner::SpawnBounceCars());
    ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 6);
    // Car 4 starts at 4 x 0.03 = 0.12 s and car 5 at 0.15 s, so at 0.14 s only the former has
    // begun to grow. Short frames keep the error of each wait small enough to tell them apart.
    Run(0.14f, 0.002);
    EXPECT_GT(LevelObjectsSpawner::GetCar(4)->GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(LevelObjectsSpawner::GetCar(5)->GetTransform().LocalScale(), glm::vec3(0.0f));
    // Now at 0.85 s, just before the end; the following 0.03 s carry the clock past 0.86 s.
    Run(0.71f, 0.002);
    EXPECT_FALSE(*done);
    for (MovableController* car : LevelObjectsSpawner::Movables())
        EXPECT_EQ(car->GetTransform().LocalScale(), glm::vec3(1.0f));
    Run(0.03f, 0.002);
    EXPECT_TRUE(*done);
}

TEST_F(LevelObjectsSpawnerTest, ALevelWithoutObstaclesRevealsNoneAtOnceAndHidesAfterHalfASecond) {
    scene.AddLevel({6, 8}, Cars(1));
    Start();
    const bool* shown = StartMarked(LevelObjectsSpawner::SpawnBounceObstacles());
    // No frame has run since the start, so an empty reveal finishes without waiting at all.
    EXPECT_TRUE(*shown);
    const bool* hidden = StartMarked(LevelObjectsSpawner::HideBounceObstacles());
    // Checked at 0.48 s and again at 0.52 s, to either side of the half second.
    Run(0.48f, 0.01);
    EXPECT_FALSE(*hidden);
    Run(0.04f, 0.01);
    EXPECT_TRUE(*hidden);
}

// A car that leaves while the cars are hidden is hidden all the same; afterwards the list is
// empty and every car waits in its pool at full scale, its state cleared.
TEST_F(LevelObjectsSpawnerTest, HidingWalksTheCarsAsTheyWereAndEmptiesTheLists) {
    scene.AddLevel({6, 8}, Cars(3), {{scene.cone, {5, 7}, 0}, {scene.cone, {4, 7}, 0}});
    Start();
    LevelObjectsSpawner::SpawnCars(true);
    LevelObjectsSpawner::SpawnObstacles(true);
    const std::vector<MovableController*> cars = LevelObjectsSpawner::Movables();
    const std::vector<ObstacleController*> obstacles = LevelObjectsSpawner::Obstacles();
    const bool* carsDone = StartMarked(LevelObjectsSpawner::HideBounceCars());
    const bool* obstaclesDone = StartMarked(LevelObjectsSpawner::HideBounceObstacles());
    // Removed after the sequence has started. The hide must work from the list as it was then, or
    // this car would stay active on the lot.
    LevelObjectsSpawner::RemoveCar(*cars[2]);
    cars[2]->GetGameObject().SetActive(true);  // still driving off screen
    cars[2]->SetIsFinishing(true);
    Run(1.0f, 1.0 / 60.0);
    EXPECT_TRUE(*carsDone);
    EXPECT_TRUE(*obstaclesDone);
    EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
    EXPECT_TRUE(LevelObjectsSpawner::Obstacles().empty());
    for (MovableController* car : cars) {
        EXPECT_FALSE(car->GetGameObject().ActiveSelf());
        EXPECT_EQ(car->GetTransform().LocalScale(), glm::vec3(1.0f));
        // Returning to the pool also clears the leaving flag set above; otherwise the next user of
        // this copy would begin as a leaving car.
        EXPECT_FALSE(car->IsFinishing());
    }
    for (ObstacleController* obstacle : obstacles) EXPECT_FALSE(obstacle->GetGameObject().ActiveSelf());
}

// Both sequences sound once per object, rising from 0.75 by half an octave's worth over the count.
TEST_F(LevelObjectsSpawnerTest, EachObjectSoundsAtARisingPitch) {
    scene.AddLevel({6, 8}, Cars(3));
    Start();
    Velnora::AudioSettings settings;
    auto clip = [](const std::string& name) {
        // 4000 mono samples at 1000 per second. A clip this long is still playing when the pitches
        // are read a second later, which the IsPlaying filter relies on.
        return std::make_shared<engine::AudioClip>(name, std::vector<float>(4000), 1, 1000);  // 4 s
    };
    settings.sounds.bounceSpawnAudioClip = clip("spawn");
    settings.sounds.bounceHideAudioClip = clip("hide");
    settings.music.gameMusic = clip("music");
    engine::GameObject* host = engine::GameObject::Create("Audio");
    // Init receives pointers to the settings and the host, so both are set up before it and
    // outlive the controller.
    Velnora::AudioController audio;
    audio.Init(&settings, host);
    Run(0.2f, 0.1);  // past the sounds' cooldown after start
    // Sources are found by clip name because the host carries the music too.
    auto pitches = [host](const std::string& name) {
        std::vector<float> found;
        for (const auto& component : host->Components())
            if (auto* source = dynamic_cast<engine::AudioSource*>(component.get()))
                if (source->Clip() && source->Clip()->Name() == name && source->IsPlaying())
                    found.push_back(source->Pitch());
        // Component order need not be playing order, so the values are sorted before being
        // compared with the rising list.
        std::sort(found.begin(), found.end());
        return found;
    };

    // Frames of 0.1 s: one object per frame, each sound past the cooldown of the one before.
    StartMarked(LevelObjectsSpawner::SpawnBounceCars());
    Run(1.0f, 0.1);
    // Object i of 3 plays at 0.75 + 0.5 x i / 3, giving 0.75, about 0.917 and about 1.083. The top
    // value of 1.25 is never reached.
    const std::vector<float> rising = {0.75f, 0.75f + 0.5f / 3.0f, 0.75f + 1.0f / 3.0f};
    ASSERT_EQ(pitches("spawn").size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(pitches("spawn")[i], rising[i]);
    StartMarked(LevelObjectsSpawner::HideBounceCars());
    Run(1.0f, 0.1);
    ASSERT_EQ(pitches("hide").size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(pitches("hide")[i], rising[i]);
}

TEST_F(LevelObjectsSpawnerTest, OnlyTheTutorialsCarStaysInteractable) {
    scene.AddLevel({6, 8}, Cars(3));
    Start();
    LevelObjectsSpawner::SpawnCars(true);
    MovableController* chosen = LevelObjectsSpawner::GetCar(1);
    LevelObjectsSpawner::SetInteractables(chosen);
    for (MovableController* car : LevelObjectsSpawner::Movables()) EXPECT_EQ(car->IsInteractable(), car == chosen);
    // The restriction stays until this call lifts it for all cars.
    LevelObjectsSpawner::ResetInteractables();
    for (MovableController* car : LevelObjectsSpawner::Movables()) EXPECT_TRUE(car->IsInteractable());
}

TEST_F(LevelObjectsSpawnerTest, SavedCarsComeBackWhereTheyWere) {
    scene.AddLevel({6, 8}, Cars(2));
    Start();
    LevelObjectsSpawner::SpawnCars(true);
    const std::vector<MovableController*> cars = LevelObjectsSpawner::Movables();
    // Only the first car is moved, so the restore has to reproduce one changed and one original
    // position.
    cars[0]->SetPosition({1.5f, 0.0f, 2.0f});
    // Saving also clears the lot: the cars leave the list and go inactive, as the next two checks
    // show.
    LevelObjectsSpawner::SaveCars();
    EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
    for (MovableController* car : cars) EXPECT_FALSE(car->GetGameObject().ActiveSelf());

    LevelObjectsSpawner::RestoreCarsFromSave();
    ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
    for (MovableController* restored : LevelObjectsSpawner::Movables()) {
        EXPECT_TRUE(restored->GetGameObject().ActiveSelf());
        // Cars are matched by their level entry, so the check does not depend on the order in
        // which they are restored.
        const bool first = restored->Data() == cars[0]->Data();
        EXPECT_EQ(restored->Position(), first ? glm::vec3(1.5f, 0.0f, 2.0f) : cars[1]->Position());
    }
}

}  // namespace
