#include "gameplay/exit_route.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/lot_test_support.h"

namespace {

using Stage = FinishSnap::FinishStage;

// The yaw in [0, 360).
float Heading(float yaw) { return std::fmod(std::fmod(yaw, 360.0f) + 360.0f, 360.0f); }

class ExitRouteTest : public LotTest {
protected:
    // The pose at the start of each stage, as the car records it.
    struct Route {
        bool started[4] = {};
        FinishSnap at[4];
    };
    // Runs the car's way out to its end, noting every stage it records.
    Route Follow(MovableController& car, double seconds = 10) {
        Route route;
        RunUntil(
            [&] {
                if (car.IsFinishing()) {
                    const FinishSnap& snap = car.GetFinishSnap();
                    const int stage = static_cast<int>(snap.stage);
                    if (!route.started[stage]) route.at[stage] = snap;
                    route.started[stage] = true;
                }
                return !finished.empty();
            },
            seconds);
        return route;
    }
};

// Every edge, forwards and backwards: the road the car takes, where it leaves the lot, the turn
// and its new heading (always clockwise round the lot), and the drive off screen.
TEST_F(ExitRouteTest, ACarLeavesByEveryEdgeForwardsAndBackwardsOntoItsRoadAndOffScreen) {
    struct Case {
        const char* name;
        int angle;
        glm::ivec2 cell;
        glm::vec2 swipe;  // press point minus current point
        int road;         // top, right, bottom, left
        glm::vec3 exitPoint;
        float headingAfterTurn;
    };
    const Case cases[] = {
        {"top, forwards", 0, {2, 3}, {0, -100}, 0, {2.5f, 0, 8.0f}, 90},
        {"top, reversing", 180, {2, 4}, {0, -100}, 0, {2.5f, 0, 9.5f}, 90},
        {"right, forwards", 90, {3, 3}, {-100, 0}, 1, {6.0f, 0, 4.5f}, 180},
        {"right, reversing", 270, {2, 3}, {-100, 0}, 1, {7.5f, 0, 4.5f}, 180},
        {"bottom, forwards", 180, {2, 4}, {0, 100}, 2, {2.5f, 0, 0.0f}, 270},
        {"bottom, reversing", 0, {2, 3}, {0, 100}, 2, {2.5f, 0, -1.5f}, 270},
        {"left, forwards", 270, {2, 3}, {100, 0}, 3, {0.0f, 0, 4.5f}, 0},
        {"left, reversing", 90, {3, 3}, {100, 0}, 3, {-1.5f, 0, 4.5f}, 0},
    };
    engine::Transform* const roads[] = {topRoad, rightRoad, bottomRoad, leftRoad};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finished.clear();
        const int finishPlays = Plays("finish");
        MovableController* car = Car({1, 2}, c.cell, c.angle);
        engine.RunFrame();
        ASSERT_TRUE(car->movableRenderer->IsVisible());
        car->TryMove(c.swipe);
        ASSERT_TRUE(RunUntil([&] { return car->IsFinishing(); }, 2));
        EXPECT_EQ(car->Road(), roads[c.road]);
        EXPECT_TRUE(car->exhaustParticle->IsPlaying());

        Route route = Follow(*car);
        for (int stage = 1; stage < 4; ++stage) EXPECT_TRUE(route.started[stage]) << stage;  // no wait here
        const FinishSnap& turn = route.at[static_cast<int>(Stage::ROTATING)];
        EXPECT_LT(glm::length(turn.position - c.exitPoint), 1e-3f);
        const FinishSnap& road = route.at[static_cast<int>(Stage::FINISHING)];
        EXPECT_NEAR(Heading(road.euler.y), c.headingAfterTurn, 0.01f);
        if (!car->IsMovingBackwards()) {
            // A quarter circle of radius 2.5 to the right.
            const glm::vec3 travel = car->MovementDirection();
            const glm::vec3 onRoad = engine::QuatFromEuler({0, c.headingAfterTurn, 0}) * glm::vec3(0, 0, 1);
            EXPECT_LT(glm::length(road.position - (c.exitPoint + 2.5f * (travel + onRoad))), 1e-3f);
        }

        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0], car);
        EXPECT_GT(glm::length(car->Position() - road.position), 3.0f);  // driven along the road
        EXPECT_EQ(Plays("finish"), finishPlays + 1);  // ended by leaving the screen, not at the end point
        EXPECT_FALSE(car->IsFinishing());
        EXPECT_FALSE(car->exhaustParticle->IsPlaying());
    }
    EXPECT_EQ(Plays("away"), 8);
}

TEST_F(ExitRouteTest, ACarWaitsHonkingWhileAnotherLeavingCarIsCloseAhead) {
    MovableController* car = Car({1, 2}, {2, 3}, 0);
    otherCarClose = true;
    engine.RunFrame();
    car->TryMove({0, -100});
    ASSERT_TRUE(RunUntil([&] { return car->IsFinishing(); }, 2));
    const glm::vec3 waitingAt = car->Position();
    float lurch = 0.0f;
    for (int frame = 0; frame < 72; ++frame) {  // 1.2 s
        engine.RunFrame();
        lurch = std::max(lurch, car->collidablePart->LocalPosition().z);
    }
    EXPECT_TRUE(car->IsWaitingForOtherCarToPass());
    EXPECT_EQ(car->GetFinishSnap().stage, Stage::WAITING);
    EXPECT_EQ(car->Position(), waitingAt);
    EXPECT_EQ(Plays("hornShort"), 3);  // at 0, 0.5 and 1.0 s, each a tenth later
    EXPECT_NEAR(lurch, 0.3f, 0.02f);   // towards the road

    otherCarClose = false;
    Follow(*car);
    EXPECT_FALSE(car->IsWaitingForOtherCarToPass());
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(car->collidablePart->LocalPosition(), glm::vec3(0.0f));
}

TEST_F(ExitRouteTest, ASwipeOnALeavingCarIsIgnored) {
    MovableController* car = Car({1, 2}, {2, 3}, 0);
    engine.RunFrame();
    car->TryMove({0, -100});
    ASSERT_TRUE(RunUntil([&] { return car->IsFinishing(); }, 2));
    engine.RunFrames(3);
    const float speed = car->Speed();
    car->TryMove({0, 100});
    EXPECT_EQ(car->MovementDirection(), glm::vec3(0, 0, 1));
    EXPECT_GE(car->Speed(), speed);
    Follow(*car);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(ExitRouteTest, ARestoredLeavingCarResumesItsRouteAtTheRecordedStage) {
    MovableController* car = Car({1, 2}, {2, 3}, 0);
    engine.RunFrame();
    car->TryMove({0, -100});
    ASSERT_TRUE(RunUntil([&] { return car->GetFinishSnap().stage == Stage::ROTATING; }, 3));
    engine.RunFrames(2);  // part-way round the turn
    const MovableController::State state = car->CreateState();
    ASSERT_TRUE(state.isFinishing);
    car->Disable();

    car->GetGameObject().SetActive(true);
    car->Init(state, *car->Data());
    // Back at the start of the turn, and round it again from there.
    EXPECT_LT(glm::length(car->Position() - state.finishSnap.position), 0.4f);
    EXPECT_GT(glm::length(state.position - state.finishSnap.position), 0.4f);
    EXPECT_EQ(car->Road(), nullptr);
    EXPECT_TRUE(car->IsFinishing());
    Route route = Follow(*car);
    EXPECT_FALSE(route.started[static_cast<int>(Stage::MOVING_IN_PARKING)]);
    EXPECT_NEAR(Heading(route.at[static_cast<int>(Stage::FINISHING)].euler.y), 90.0f, 0.01f);
    EXPECT_EQ(finished.size(), 1u);
}

// Frame by frame, the turn never swings past its final heading nor back on itself: its last step
// lands on the road's heading, forwards and reversing.
TEST_F(ExitRouteTest, EveryFrameOfTheTurnLiesBetweenItsStartAndFinalHeading) {
    struct Case {
        const char* name;
        int angle;
        glm::ivec2 cell;
        glm::vec2 swipe;
        float turn;  // yaw change over the whole turn
    };
    const Case cases[] = {
        {"forwards", 0, {2, 3}, {0, -100}, 90.0f},
        {"reversing", 0, {2, 3}, {0, 100}, -90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finished.clear();
        MovableController* car = Car({1, 2}, c.cell, c.angle);
        engine.RunFrame();
        car->TryMove(c.swipe);
        ASSERT_TRUE(RunUntil([&] { return car->GetFinishSnap().stage == Stage::ROTATING; }, 3));
        const float start = car->GetFinishSnap().euler.y;
        float turned = 0.0f;  // so far, towards the final heading
        int frames = 0;
        while (car->GetFinishSnap().stage == Stage::ROTATING && frames++ < 60) {
            engine.RunFrame();
            // The yaw change from the start, in (-180, 180], signed towards the turn.
            const float change = std::remainder(car->Euler().y - start, 360.0f) * (c.turn > 0 ? 1.0f : -1.0f);
            EXPECT_LE(change, std::abs(c.turn) + 0.01f) << "frame " << frames;
            EXPECT_GE(change, turned - 0.01f) << "frame " << frames;
            turned = std::max(turned, change);
        }
        EXPECT_NEAR(turned, std::abs(c.turn), 0.01f);
        Follow(*car);
        EXPECT_EQ(finished.size(), 1u);
    }
}

// The closed-form turns at a top speed of 20.
TEST(ExitRouteGeometry, TurnsAreQuarterCirclesOfTheRightSize) {
    const float speed = 20.0f;
    EXPECT_NEAR(ExitRoute::QUARTER_CIRCLE_LENGTH / speed, 0.19635f, 1e-5f);
    const float duration = speed / ExitRoute::BACKWARDS_ACCELERATION;
    const float distance = 0.5f * ExitRoute::BACKWARDS_ACCELERATION * duration * duration;
    EXPECT_FLOAT_EQ(duration, 0.05f);
    EXPECT_FLOAT_EQ(distance, 0.5f);
    EXPECT_NEAR(4.0f * distance / 3.14159265f, 0.6366f, 1e-4f);

    // Heading 0 round the circle to heading 90: 2.5 right and 2.5 up.
    const glm::vec3 start(1, 0, 1);
    const glm::vec3 centre = start - ExitRoute::ArcPoint(glm::vec3(0.0f), 0.0f, 2.5f);
    const glm::vec3 end = ExitRoute::ArcPoint(centre, glm::radians(90.0f), 2.5f);
    EXPECT_NEAR(end.x, 3.5f, 1e-5f);
    EXPECT_NEAR(end.z, 3.5f, 1e-5f);
}

}  // namespace
