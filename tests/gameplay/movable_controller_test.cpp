#include "gameplay/movable_controller.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "gameplay/lot_test_support.h"
#include "gameplay/scene_contract.h"

namespace {

constexpr double STEP = 0.02;  // one physics step per frame

// How far (degrees) a body is turned away from a rotation.
float AngleBetween(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class MovableControllerTest : public LotTest {
protected:
    MovableControllerTest() { configurations->collisionData = {{Velnora::Ease::Type::Linear, 0.1f, 5.0f}}; }

    // The largest lean a body shows while the frames run, and its rotation at that moment.
    struct Lean {
        float degrees = 0.0f;
        glm::quat rotation{1, 0, 0, 0};
    };
    Lean WatchLean(engine::Transform& body, glm::quat rest, int frames) {
        Lean lean;
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame(STEP);
            if (float degrees = AngleBetween(body.LocalRotation(), rest); degrees > lean.degrees)
                lean = {degrees, body.LocalRotation()};
        }
        return lean;
    }
};

TEST_F(MovableControllerTest, ASwipeDrivesAlongTheCarsAxisByTheDecidingComponent) {
    struct Case {
        const char* name;
        int angle;
        glm::vec2 delta;  // press point minus current point
        glm::vec3 direction;
        bool backwards;
    };
    const Case cases[] = {
        {"heading 0, swipe up", 0, {0, -100}, {0, 0, 1}, false},
        {"heading 0, swipe down", 0, {0, 100}, {0, 0, -1}, true},
        {"heading 180, swipe down", 180, {0, 100}, {0, 0, -1}, false},
        {"heading 0, the sideways part ignored", 0, {-300, -60}, {0, 0, 1}, false},
        {"heading 90, straight vertical swipe", 90, {0, 100}, {1, 0, 0}, false},
        {"heading 270, swipe right", 270, {-100, 0}, {1, 0, 0}, true},
        {"heading -90, swipe left", -90, {100, 0}, {-1, 0, 0}, false},
        {"heading -180, swipe up", -180, {0, -100}, {0, 0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovableController* car = Car({1, 2}, {2, 4}, c.angle);
        engine.RunFrame(STEP);
        car->TryMove(c.delta);
        EXPECT_TRUE(car->IsMoving());
        EXPECT_EQ(car->MovementDirection(), c.direction);
        EXPECT_EQ(car->IsMovingBackwards(), c.backwards);
        const glm::vec3 start = car->Position();
        engine.RunFrame(STEP);
        EXPECT_NEAR(glm::dot(car->Position() - start, c.direction), 0.8f * 0.02f, 1e-4f);
        car->Disable();
    }
}

TEST_F(MovableControllerTest, SpeedGrowsByTheCarsAccelerationUpToItsTopSpeed) {
    MovableController* car = Car({1, 2}, {2, 4}, 0);
    engine.RunFrame(STEP);
    car->TryMove({0, -100});
    engine.RunFrame(STEP);
    EXPECT_FLOAT_EQ(car->Speed(), 0.8f);
    engine.RunFrames(23, STEP);
    EXPECT_LT(car->Speed(), 20.0f);
    engine.RunFrame(STEP);
    EXPECT_FLOAT_EQ(car->Speed(), 20.0f);
    engine.RunFrames(10, STEP);
    EXPECT_FLOAT_EQ(car->Speed(), 20.0f);
}

TEST_F(MovableControllerTest, InitPlacesTheCarOnItsCellsAndResetsIt) {
    MovableController* car = Car({2, 3}, {2, 3}, 90);
    EXPECT_EQ(car->Position(), glm::vec3(1.5f, 0, 4.0f));
    EXPECT_EQ(car->Offset(), glm::vec3(-1.5f, 0, -1.0f));
    EXPECT_NEAR(car->Euler().y, 90.0f, 1e-3f);
    EXPECT_NEAR(car->ForwardPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(car->BackPosition().x, 0.0f, 1e-5f);
    EXPECT_TRUE(car->IsInteractable());
    EXPECT_FALSE(car->IsMoving());
    EXPECT_FLOAT_EQ(car->movableRenderer->PropertyBlock().GetFloat(MovableController::GRAYSCALE_INTENSITY_ID), 0.0f);
}

// A car runs into something, lands on the grid cell behind the contact, recoils and stops; the
// thing it hit wobbles by the collision stages and the cue of that kind of hit plays.
TEST_F(MovableControllerTest, ABumpSnapsTheCarToTheGridRecoilsAndWobblesWhatItHit) {
    // Driving +z from rows 5-6 into a bollard on row 1 of column 2: it lands on rows 2-3.
    MovableController* car = Car({1, 2}, {2, 5}, 0);
    ObstacleController* bollard = Obstacle({2, 1});
    engine.RunFrame(STEP);
    car->TryMove({0, -100});
    ASSERT_TRUE(RunUntil([&] { return car->IsCollisionMovement(); }, 2));
    EXPECT_TRUE(bollard->IsTilting());
    EXPECT_EQ(Plays("hit"), 1);
    EXPECT_FALSE(car->hitParticle->IsPlaying());  // the bumper burst is for car-on-car bumps

    // A swipe during the recoil is ignored; the bollard leans back from the car, (5, 0, 0) at most.
    car->TryMove({0, 100});
    EXPECT_EQ(car->MovementDirection(), glm::vec3(0, 0, 1));
    Lean lean = WatchLean(*bollard->collidablePart, glm::quat(1, 0, 0, 0), 12);
    EXPECT_NEAR(lean.degrees, 5.0f, 1.0f);
    EXPECT_LT(AngleBetween(lean.rotation, engine::QuatFromEuler({5, 0, 0})), 1.0f);
    EXPECT_FALSE(bollard->IsTilting());
    EXPECT_LT(AngleBetween(bollard->collidablePart->LocalRotation(), glm::quat(1, 0, 0, 0)), 1e-3f);

    EXPECT_FALSE(car->IsCollisionMovement());
    EXPECT_FALSE(car->IsMoving());
    EXPECT_EQ(car->Position(), glm::vec3(2.5f, 0, 5.0f));
    EXPECT_EQ(Plays("hornShort"), 0);
}

TEST_F(MovableControllerTest, ReversingIntoAStandingCarHonksAtTheRearBumperAndWobblesThatCar) {
    // Reversing -z from rows 3-4 towards a car across row 7 (heading 90, columns 2-3).
    MovableController* car = Car({1, 2}, {2, 3}, 0);
    MovableController* standing = Car({1, 2}, {3, 7}, 90);
    engine.RunFrame(STEP);
    car->TryMove({0, 100});
    ASSERT_TRUE(RunUntil([&] { return car->IsCollisionMovement(); }, 2));
    EXPECT_TRUE(standing->IsTilting());
    EXPECT_FALSE(standing->IsMoving());
    EXPECT_TRUE(car->hitParticle->IsPlaying());
    EXPECT_FLOAT_EQ(car->hitParticle->GetTransform().LocalPosition().z, -1.0f);
    EXPECT_EQ(Plays("hit"), 1);

    // At heading 90, hit along -z: xRotation -1, zRotation 0; the stage leans the body to (5, 90, 0).
    Lean lean = WatchLean(*standing->collidablePart, engine::QuatFromEuler({0, 90, 0}), 12);
    EXPECT_LT(AngleBetween(lean.rotation, engine::QuatFromEuler({5, 90, 0})), 1.0f);
    EXPECT_FALSE(standing->IsTilting());
    EXPECT_LT(AngleBetween(standing->collidablePart->LocalRotation(), engine::QuatFromEuler({0, 90, 0})), 1e-3f);
    EXPECT_EQ(Plays("hornShort"), 1);  // 0.1 s after the thud
    EXPECT_FALSE(car->IsMoving());
    EXPECT_EQ(car->Position(), glm::vec3(2.5f, 0, 2.0f));
}

// A car that is itself driving, or a collider tagged as a scene button, is never wobbled; the
// moving car bumps back all the same.
TEST_F(MovableControllerTest, OnlyStandingCarsWobbleWhenHit) {
    for (bool otherDriving : {true, false}) {
        SCOPED_TRACE(otherDriving ? "head-on into a driving car" : "into a scene button");
        MovableController* car = Car({1, 2}, {2, 5}, 0);
        MovableController* other = Car({1, 2}, {2, 1}, 0);
        if (!otherDriving) other->GetGameObject().SetTag(SceneContract::WORLD_SPACE_BUTTON_TAG);
        engine.RunFrame(STEP);
        car->TryMove({0, -100});
        if (otherDriving) other->TryMove({0, 100});
        ASSERT_TRUE(RunUntil([&] { return car->IsCollisionMovement(); }, 2));
        EXPECT_FALSE(other->IsTilting());
        EXPECT_FALSE(car->IsTilting());
        EXPECT_EQ(other->IsCollisionMovement(), otherDriving);
        engine.RunFrames(10, STEP);
        EXPECT_FALSE(car->IsMoving());
        car->Disable();
        other->Disable();
    }
}

TEST_F(MovableControllerTest, WobbleTargetsFollowTheHitDirectionAndTheCarsHeading) {
    struct Case {
        glm::vec3 direction;
        glm::vec3 target;
    };
    for (const Case& c : {Case{{1, 0, 0}, {5, 90, 0}}, Case{{0, 0, 1}, {0, 90, 5}}}) {
        MovableController* car = Car({1, 2}, {2, 4}, 0);
        engine.RunFrame(STEP);
        car->Collide(c.direction);
        EXPECT_TRUE(car->IsTilting());
        Lean lean = WatchLean(*car->collidablePart, engine::QuatFromEuler({0, 90, 0}), 12);
        EXPECT_LT(AngleBetween(lean.rotation, engine::QuatFromEuler(c.target)), 1.0f) << c.target.x;
        EXPECT_FALSE(car->IsTilting());
        car->Disable();
    }
    // Without stages the body is back and the flag clear within the call.
    configurations->collisionData.clear();
    MovableController* car = Car({1, 2}, {2, 4}, 0);
    engine.RunFrame(STEP);
    car->Collide({1, 0, 0});
    EXPECT_FALSE(car->IsTilting());
}

TEST_F(MovableControllerTest, GreyingOutFadesOverOneSecondAndOnlyOnce) {
    MovableController* car = Car({1, 2}, {2, 4}, 0);
    auto grey = [&] {
        return car->movableRenderer->PropertyBlock().GetFloat(MovableController::GRAYSCALE_INTENSITY_ID);
    };
    car->SetInteractable(false);
    EXPECT_FALSE(car->IsInteractable());
    engine.RunFrames(30);
    EXPECT_NEAR(grey(), 0.5f, 0.02f);
    car->SetInteractable(false);  // already grey: no second fade
    engine.RunFrames(36);
    EXPECT_GE(grey(), 1.0f);
    EXPECT_LT(grey(), 1.02f);
    car->SetInteractable(true);
    engine.RunFrames(62);
    EXPECT_LE(grey(), 0.0f);
    EXPECT_GT(grey(), -0.02f);
}

TEST_F(MovableControllerTest, AnAcceptedSwipeShinesTheCarForFourTenthsOfASecond) {
    MovableController* car = Car({1, 2}, {2, 4}, 0);
    auto shine = [&] { return car->movableRenderer->PropertyBlock().GetColor(MovableController::ALBEDO_ID).r; };
    car->TryMove({100, 0});
    float brightest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        engine.RunFrame();
        brightest = std::max(brightest, shine());
    }
    EXPECT_NEAR(brightest, 0.4f, 0.01f);
    EXPECT_EQ(car->movableRenderer->PropertyBlock().GetColor(MovableController::ALBEDO_ID), engine::Color::Clear());
}

TEST_F(MovableControllerTest, DisableEndsEveryStateAndRoutine) {
    MovableController* car = Car({1, 2}, {2, 4}, 0);
    engine.RunFrame(STEP);
    car->TryMove({0, -100});
    car->Collide({1, 0, 0});
    car->SetInteractable(false);
    engine.RunFrames(2, STEP);
    car->Disable();
    EXPECT_LT(AngleBetween(car->collidablePart->LocalRotation(), engine::QuatFromEuler({0, 90, 0})), 1e-3f);
    EXPECT_FALSE(car->GetGameObject().ActiveSelf());
    EXPECT_FALSE(car->IsMoving());
    EXPECT_FALSE(car->IsTilting());
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

}  // namespace
