/*
 * Builds small scenes in a real engine, runs them for a counted number of frames and checks what
 * the physics step moved and reported. Recorder components note each contact or trigger entry with
 * its frame, and Mover components drive kinematic cars by changing their position, so a test can
 * work out by hand the step in which two boxes meet. The fixture owns the engine and must outlive
 * the raw pointers the tests hold. Ray and box queries are also made between steps, since they
 * have to see the scene as it is at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "test_support.h"

using namespace engine;

namespace {

constexpr double STEP = 0.02;  // one frame of this length runs exactly one physics step

// What a component heard from the physics step.
struct Heard {
    std::string kind;  // "collision" or "trigger"
    // The first frame of a fresh engine is 1, so the number equals the count of steps run when the
    // contact was heard.
    std::int64_t frame;
    // The pointers are plain and go stale when the other object is destroyed; tests that destroy
    // objects look at the number of entries alone.
    Collider* other;
    GameObject* otherObject;
    int layer;
    // Points from the other collider towards the one that heard of it: a ball landing on a floor
    // gets (0, 1, 0). It is zero for triggers and for collisions without contact points.
    glm::vec3 normal;
};

// Keeps enter events in the order heard. Placed on the object with the rigidbody it also hears the
// contacts of colliders on child objects, which is how the car tests use it on the root.
class Recorder : public Component {
public:
    std::vector<Heard> heard;
    // Returns copies in their original order, so a test can count one kind apart from the other.
    std::vector<Heard> Of(const std::string& kind) const {
        std::vector<Heard> found;
        for (const Heard& entry : heard)
            if (entry.kind == kind) found.push_back(entry);
        return found;
    }

protected:
    void OnCollisionEnter(const Collision& collision) override {
        // The first contact is read only if there is one, as a collision may come without any.
        heard.push_back({"collision", Time::FrameCount(), collision.collider, collision.gameObject, collision.layer,
                         collision.contactCount > 0 ? collision.GetContact(0).normal : glm::vec3(0.0f)});
    }
    void OnTriggerEnter(Collider& other) override {
        heard.push_back({"trigger", Time::FrameCount(), &other, &other.GetGameObject(), other.GetGameObject().Layer(),
                         glm::vec3(0.0f)});
    }
};

// Moves its object by `step` every physics step, the way cars drive.
class Mover : public Component {
public:
    // Units per step, not per second: 0.1 at a step of 0.02 s is a speed of 5 units per second.
    glm::vec3 step{0.0f};

protected:
    // The position is set directly and no velocity is given. The move is part of the same frame's
    // step, so a contact it causes carries that frame's number.
    void FixedUpdate() override { GetTransform().SetPosition(GetTransform().Position() + step); }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The position is in world space even under a parent, which is why MakeCar can pass the same
    // one for root and shell. The size is the full edge length, so a box of 1 reaches 0.5 to each
    // side.
    static GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                           int layer = 0, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->GetTransform().SetPosition(position);
        object->SetLayer(layer);
        object->AddComponent<BoxCollider>()->SetSize(size);
        return object;
    }
    // Returns the new body so that callers can go on configuring it in the same expression.
    static Rigidbody* AddBody(GameObject* object, bool kinematic) {
        auto* body = object->AddComponent<Rigidbody>();
        body->SetIsKinematic(kinematic);
        return body;
    }
    // A kinematic car: the body on the root, its collider on a child, as the car template has it.
    struct Car {
        // The scene owns these objects; the struct just points at them and is cheap to copy.
        GameObject* root;
        GameObject* shell;
        Mover* mover;
    };
    static Car MakeCar(const glm::vec3& position, const glm::vec3& step) {
        GameObject* root = GameObject::Create("Car");
        root->GetTransform().SetPosition(position);
        AddBody(root, true);
        auto* mover = root->AddComponent<Mover>();
        mover->step = step;
        // The shell is on layer 8, which the mask and ignore tests rely on to tell cars from
        // walls.
        GameObject* shell = Box("Shell", position, glm::vec3(1.0f), 8, &root->GetTransform());
        return {root, shell, mover};
    }
    // One physics step per frame, so the frame count given here is also the number of steps.
    void Run(int frames) { engine.RunFrames(frames, STEP); }

    // Each test gets its own engine, so frame numbers start afresh and no objects are left over
    // from another test.
    Engine engine{TestConfig()};
};

// Compares each axis by itself, so a failure shows which one is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- contacts of a kinematic car moved by position -------------------------------------------

enum class TargetKind { Static, Kinematic, Dynamic };

// Runs the same drive against a target without a body, with a kinematic one and with a dynamic
// one.
class PhysicsCarContactTest : public PhysicsTest, public ::testing::WithParamInterface<TargetKind> {};

// The car stands parked for three seconds (long enough for a body to fall asleep), then drives:
// its front face starts 2.05 from the target and advances 0.1 per step, so the boxes first overlap
// in the 21st step of driving, and keep overlapping for the steps after.
TEST_P(PhysicsCarContactTest, ReportsOneContactAtTheStepTheyMeetToBothSides) {
    constexpr int PARKED = 150;
    Car car = MakeCar(glm::vec3(0.0f), glm::vec3(0.0f));
    auto* rootHeard = car.root->AddComponent<Recorder>();
    auto* shellHeard = car.shell->AddComponent<Recorder>();
    // The near face is at 3.05 - 0.5 = 2.55 and the car's front at 0.5, hence the gap of 2.05.
    // After 20 moves 0.05 is left and after 21 the boxes overlap by 0.05, so rounding cannot shift
    // the contact to another step.
    GameObject* target = Box("Target", glm::vec3(3.05f, 0.0f, 0.0f), glm::vec3(1.0f), 9);
    if (GetParam() != TargetKind::Static) {
        Rigidbody* body = AddBody(target, GetParam() == TargetKind::Kinematic);
        // There is no floor in this scene, so with gravity a dynamic target would have fallen away
        // during the parked time.
        body->SetUseGravity(false);
    }
    auto* targetHeard = target->AddComponent<Recorder>();

    Run(PARKED);
    car.mover->step = glm::vec3(0.1f, 0.0f, 0.0f);
    Run(20);
    // Nothing may be reported while a gap remains, and the target must not have moved at all.
    EXPECT_TRUE(shellHeard->heard.empty());
    EXPECT_EQ(target->GetTransform().Position(), glm::vec3(3.05f, 0.0f, 0.0f));
    Run(10);

    for (Recorder* side : {shellHeard, rootHeard}) {  // the collider's object and its rigidbody's
        // Ten steps of overlap still give a single entry. The assertion is fatal because the next
        // line reads the first element.
        ASSERT_EQ(side->heard.size(), 1u);
        const Heard& heard = side->heard[0];
        EXPECT_EQ(heard.kind, "collision");
        EXPECT_EQ(heard.frame, PARKED + 21);
        EXPECT_EQ(heard.other, target->GetComponent<BoxCollider>());
        EXPECT_EQ(heard.otherObject, target);
        EXPECT_EQ(heard.layer, 9);
        ExpectNear(heard.normal, glm::vec3(-1.0f, 0.0f, 0.0f));
    }
    ASSERT_EQ(targetHeard->heard.size(), 1u);
    EXPECT_EQ(targetHeard->heard[0].frame, PARKED + 21);
    // The target is told of the shell, the object that carries the collider, and not of the root
    // with the rigidbody.
    EXPECT_EQ(targetHeard->heard[0].other, car.shell->GetComponent<BoxCollider>());
    EXPECT_EQ(targetHeard->heard[0].otherObject, car.shell);
    EXPECT_EQ(targetHeard->heard[0].layer, 8);
    // Each side gets the same contact with the normal turned round.
    ExpectNear(targetHeard->heard[0].normal, glm::vec3(1.0f, 0.0f, 0.0f));

    // After 30 steps the car's front face is at 3.0 + 0.5 = 3.5, so a pushed box must have its
    // centre beyond that. The speed to match is 0.1 / 0.02 = 5 units per second. The other two
    // kinds must not have moved.
    if (GetParam() == TargetKind::Dynamic) {  // pushed along at the car's speed
        EXPECT_GT(target->GetTransform().Position().x, 3.5f);
        EXPECT_NEAR(target->GetComponent<Rigidbody>()->Velocity().x, 5.0f, 1.0f);
    } else EXPECT_EQ(target->GetTransform().Position(), glm::vec3(3.05f, 0.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsCarContactTest,
                         ::testing::Values(TargetKind::Static, TargetKind::Kinematic, TargetKind::Dynamic),
                         [](const auto& test) {
                             // The returned text becomes part of the test's name, so the three
                             // must differ. The default branch also gives the lambda a value on
                             // all paths.
                             switch (test.param) {
                                 case TargetKind::Static: return "Static";
                                 case TargetKind::Kinematic: return "Kinematic";
                                 default: return "Dynamic";
                             }
                         });

TEST_F(PhysicsTest, ParkedCarsTouchingAtStartReportOnceAndAgainOnlyAfterParting) {
    Car car = MakeCar(glm::vec3(0.0f), glm::vec3(0.0f));
    auto* heard = car.shell->AddComponent<Recorder>();
    // The centres are 0.9 apart and the boxes 1 wide, so they overlap by 0.1 before anything
    // moves. Both bodies are kinematic, so nothing pushes them apart.
    Car other = MakeCar(glm::vec3(0.9f, 0.0f, 0.0f), glm::vec3(0.0f));
    Run(100);  // touching from the first step on
    ASSERT_EQ(heard->heard.size(), 1u);
    EXPECT_EQ(heard->heard[0].frame, 1);
    EXPECT_EQ(heard->heard[0].otherObject, other.shell);

    // Five steps away bring the distance to 1.4, which leaves a gap of 0.4 and ends the contact.
    other.mover->step = glm::vec3(0.1f, 0.0f, 0.0f);
    Run(5);
    // Back at 0.9 the boxes overlap again, which counts as a new contact and gives the second
    // entry.
    other.mover->step = glm::vec3(-0.1f, 0.0f, 0.0f);
    Run(5);
    ASSERT_EQ(heard->heard.size(), 2u);
    EXPECT_EQ(heard->heard[1].otherObject, other.shell);
}

// ---- triggers ------------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerReportsEachEntryOnceToBothSidesAndBlocksNothing) {
    Car car = MakeCar(glm::vec3(0.0f), glm::vec3(0.1f, 0.0f, 0.0f));
    auto* carHeard = car.root->AddComponent<Recorder>();
    // The box is as wide along x as the target of the car contact test, so the car meets it in the
    // same step.
    GameObject* road = Box("Road", glm::vec3(3.05f, 0.0f, 0.0f), glm::vec3(1.0f, 1.0f, 4.0f));
    road->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* roadHeard = road->AddComponent<Recorder>();

    Run(25);  // enters in step 21 and stays inside
    ASSERT_EQ(carHeard->heard.size(), 1u);
    EXPECT_EQ(carHeard->heard[0].kind, "trigger");
    EXPECT_EQ(carHeard->heard[0].frame, 21);
    EXPECT_EQ(carHeard->heard[0].other, road->GetComponent<BoxCollider>());
    ASSERT_EQ(roadHeard->heard.size(), 1u);
    EXPECT_EQ(roadHeard->heard[0].kind, "trigger");
    EXPECT_EQ(roadHeard->heard[0].other, car.shell->GetComponent<BoxCollider>());

    Run(20);  // through and out the far side: the trigger does not stop the car
    // 45 steps of 0.1 give 4.5. The car's rear face is then at 4.0, beyond the road's far face at
    // 3.55, so it has left the trigger.
    EXPECT_NEAR(car.root->GetTransform().Position().x, 4.5f, 1e-3f);
    car.mover->step = glm::vec3(-0.1f, 0.0f, 0.0f);
    Run(20);  // back in
    // Twenty steps back put the car at 2.5 with its front face at 3.0, inside the road that begins
    // at 2.55. Leaving and returning makes a second entry for both sides.
    EXPECT_EQ(carHeard->Of("trigger").size(), 2u);
    EXPECT_EQ(roadHeard->Of("trigger").size(), 2u);
    EXPECT_TRUE(carHeard->Of("collision").empty());
}

// None of the three has a rigidbody, so their overlaps are no events, neither with the trigger nor
// with the solid obstacle.
TEST_F(PhysicsTest, StaticCollidersDoNotReportToEachOther) {
    GameObject* floor = Box("Floor", glm::vec3(0.0f), glm::vec3(10.0f, 1.0f, 10.0f));
    auto* floorHeard = floor->AddComponent<Recorder>();
    GameObject* road = Box("Road", glm::vec3(0.0f), glm::vec3(2.0f));
    road->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box("Obstacle", glm::vec3(0.5f, 0.0f, 0.0f));
    Run(5);
    EXPECT_TRUE(floorHeard->heard.empty());
}

// ---- falling bodies ------------------------------------------------------------------------

TEST_F(PhysicsTest, FallingBodyLandsBouncesAndSettlesOnTheGround) {
    // Half the height below zero puts the top face at y = 0; the other falling tests place their
    // floors the same way.
    GameObject* floor = Box("Floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(10.0f, 1.0f, 10.0f), 0);
    floor->SetTag("Floor");
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    ball->AddComponent<SphereCollider>()->SetBounciness(0.8f);  // 0.4 against the floor
    Rigidbody* body = AddBody(ball, false);
    auto* heard = ball->AddComponent<Recorder>();

    // Starts above any height the ball can reach, so the first frame replaces it.
    float lowest = 10.0f;
    float highestAfterLanding = 0.0f;
    bool bounced = false;
    for (int frame = 0; frame < 250; ++frame) {
        // Stepping frame by frame is needed to catch the lowest and highest points between landing
        // and rest.
        Run(1);
        float y = ball->GetTransform().Position().y;
        lowest = std::min(lowest, y);
        if (!heard->heard.empty()) {
            // The ball lands at about 5.4 units per second, and with a bounciness of 0.4 it leaves
            // at about 2.2. A rise faster than 1 therefore marks a real bounce and not the jitter
            // of settling.
            bounced = bounced || body->Velocity().y > 1.0f;
            if (bounced) highestAfterLanding = std::max(highestAfterLanding, y);
        }
    }
    ASSERT_FALSE(heard->heard.empty());
    EXPECT_EQ(heard->heard[0].otherObject, floor);
    // The ball's radius is 0.5, so its underside starts 1.5 above the floor. The root of 2 * 1.5 /
    // 9.81 is 0.553 s, or 27.6 steps.
    EXPECT_NEAR(heard->heard[0].frame, 28, 1);  // 1.5 units at g = 9.81 take 0.55 s
    ExpectNear(heard->heard[0].normal, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(bounced);
    // Leaving at about 2.2 units per second lifts the centre by some 0.24 above its resting height
    // of 0.5, well inside these two bounds.
    EXPECT_GT(highestAfterLanding, 0.55f);  // the bounce lifts it off the ground...
    EXPECT_LT(highestAfterLanding, 1.5f);   // ...but loses energy
    EXPECT_GT(lowest, 0.4f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);  // settled after five seconds
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);
}

TEST_F(PhysicsTest, ThinFastCoinsDoNotSinkThroughTheGround) {
    GameObject* floor = Box("Floor", glm::vec3(0.0f, -0.05f, 0.0f), glm::vec3(20.0f, 0.1f, 20.0f));
    struct Coin {
        GameObject* object;
        Recorder* heard;
    };
    std::vector<Coin> coins;
    for (int i = 0; i < 4; ++i) {
        GameObject* coin = GameObject::Create("Coin");
        // The coins stand at x = -3, -1, 1 and 3, far enough apart not to touch one another.
        coin->GetTransform().SetPosition(glm::vec3(-3.0f + 2.0f * static_cast<float>(i), 6.0f, 0.0f));
        // Tilts of 0, 15 and 30 degrees for the boxes; the fourth coin is a sphere, for which the
        // tilt makes no difference.
        coin->GetTransform().SetEulerAngles(glm::vec3(15.0f * static_cast<float>(i), 0.0f, 0.0f));
        if (i == 3) coin->AddComponent<SphereCollider>()->SetRadius(0.05f);
        else coin->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.6f, 0.06f, 0.6f));
        // Speeds of 20, 30, 40 and again 20 units per second. At 40 a coin covers 0.8 in one step,
        // eight times the floor's thickness, so a check of the end positions alone could miss the
        // floor altogether.
        AddBody(coin, false)->SetVelocity(glm::vec3(0.0f, -20.0f - 10.0f * static_cast<float>(i % 3), 0.0f));
        coins.push_back({coin, coin->AddComponent<Recorder>()});
    }
    float lowest = 10.0f;
    for (int frame = 0; frame < 100; ++frame) {
        Run(1);
        // Sampled after each step and over all coins, so one that dips through and comes back is
        // noticed too.
        for (const Coin& coin : coins) lowest = std::min(lowest, coin.object->GetTransform().Position().y);
    }
    EXPECT_GT(lowest, -0.05f);  // tilted coins dip a little as they fall flat, never through the 0.1 ground
    for (const Coin& coin : coins) {
        // The range is 0 to 0.06: a box lying flat rests at 0.03, half its thickness, and the
        // sphere at its radius of 0.05.
        EXPECT_NEAR(coin.object->GetTransform().Position().y, 0.03f, 0.03f);
        ASSERT_FALSE(coin.heard->heard.empty());
        EXPECT_EQ(coin.heard->heard[0].otherObject, floor);
    }
}

TEST_F(PhysicsTest, ConstantForceWakesASettledBodyAndPullsItIntoATrigger) {
    Box("Floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(40.0f, 1.0f, 40.0f));
    // The trigger spans x from 5.5 to 6.5, in the way of a coin pulled along x from the origin.
    GameObject* gather = Box("Gather", glm::vec3(6.0f, 0.5f, 0.0f));
    gather->GetComponent<BoxCollider>()->SetIsTrigger(true);
    gather->SetTag("CoinsGatherPoint");
    GameObject* coin = GameObject::Create("Coin");
    coin->GetTransform().SetPosition(glm::vec3(0.0f, 0.1f, 0.0f));
    coin->AddComponent<SphereCollider>()->SetRadius(0.1f);
    AddBody(coin, false);
    // No force is set yet, and the coin must stay where it is until one is.
    auto* force = coin->AddComponent<ConstantForce>();
    auto* heard = coin->AddComponent<Recorder>();
    Run(200);  // long enough to fall asleep
    EXPECT_NEAR(coin->GetTransform().Position().x, 0.0f, 1e-3f);
    EXPECT_TRUE(heard->Of("trigger").empty());

    // The body has been at rest for four seconds, so setting the force has to wake it; a body left
    // asleep would not move.
    force->SetForce(glm::vec3(20.0f, 0.0f, 0.0f));
    Run(100);
    auto entered = heard->Of("trigger");
    // The coin passes right through the trigger, yet one passage is one entry.
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].otherObject, gather);
    EXPECT_GT(coin->GetTransform().Position().x, 6.0f);  // triggers do not stop it
}

TEST_F(PhysicsTest, GameCanMoveADynamicBodyAndSetItsVelocity) {
    GameObject* coin = GameObject::Create("Coin");
    coin->AddComponent<SphereCollider>();
    Rigidbody* body = AddBody(coin, false);
    // With nothing below, ten steps of gravity give the body a downward speed that the new
    // velocity must replace completely.
    Run(10);
    EXPECT_LT(coin->GetTransform().Position().y, 0.0f);
    EXPECT_LT(body->Velocity().y, 0.0f);

    // As a pooled coin is thrown again: new pose, new scale (a new shape), new velocity.
    coin->GetTransform().SetPosition(glm::vec3(5.0f, 10.0f, 0.0f));
    // The collider has to follow the new scale, although the body is already being simulated.
    coin->GetTransform().SetLocalScale(glm::vec3(0.5f));
    body->SetVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
    body->SetUseGravity(false);
    // The value set must be readable at once, before a step has run.
    EXPECT_EQ(body->Velocity(), glm::vec3(1.0f, 0.0f, 0.0f));
    Run(50);
    // Fifty steps are one second: x goes from 5 to 6 at speed 1, and y stays at 10 because gravity
    // is off.
    ExpectNear(coin->GetTransform().Position(), glm::vec3(6.0f, 10.0f, 0.0f));
    ExpectNear(body->Velocity(), glm::vec3(1.0f, 0.0f, 0.0f));

    body->SetDrag(5.0f);
    Run(50);
    // A drag of 5 over one second leaves about e to the power of -5, or 0.007, of the speed of 1.
    EXPECT_LT(body->Velocity().x, 0.01f);
    EXPECT_THROW(body->SetMass(0.0f), std::invalid_argument);
}

// ---- queries -------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastFindsTheNearestSolidColliderOnTheMask) {
    GameObject* car = Box("Car", glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(1.0f), 8);
    GameObject* wall = Box("Wall", glm::vec3(0.0f, 0.0f, 10.0f), glm::vec3(1.0f), 9);
    GameObject* road = Box("Road", glm::vec3(0.0f, 0.0f, 2.0f), glm::vec3(1.0f), 8);
    road->GetComponent<BoxCollider>()->SetIsTrigger(true);
    const Ray ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 2.0f)};  // not normalised on purpose

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 100.0f, Physics::ALL_LAYERS, hit));  // the trigger is skipped
    EXPECT_EQ(hit.collider, car->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.gameObject, car);
    // The distance is in world units, not in multiples of the direction: 5 - 0.5 = 4.5, though the
    // direction has a length of 2.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ExpectNear(hit.point, glm::vec3(0.0f, 0.0f, 4.5f));
    ExpectNear(hit.normal, glm::vec3(0.0f, 0.0f, -1.0f));

    // The mask holds one bit per layer, so 1 << 9 looks past the car on layer 8. An infinite range
    // is allowed.
    ASSERT_TRUE(Physics::Raycast(ray, std::numeric_limits<float>::infinity(), 1 << 9, hit));
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(ray, 100.0f, 1 << 10, hit));
    EXPECT_FALSE(Physics::Raycast(ray, 4.0f, Physics::ALL_LAYERS, hit));  // too short
    // A ray without a direction hits nothing, rather than failing or returning a distance that is
    // not a number.
    EXPECT_FALSE(Physics::Raycast({glm::vec3(0.0f), glm::vec3(0.0f)}, 100.0f, Physics::ALL_LAYERS, hit));

    // Moved since the last step, and scaled by a parent: the query sees the scene as it is now.
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform().SetLocalScale(glm::vec3(4.0f));
    // False keeps the local values instead of the world pose, so the car takes on the holder's
    // scale of 4.
    car->GetTransform().SetParent(&holder->GetTransform(), false);
    car->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 1.75f));  // a box of 4 around z = 7
    // No step has run since the move. The centre is at 1.75 * 4 = 7 and the box reaches 2 to each
    // side, so its near face is at 5.
    ASSERT_TRUE(Physics::Raycast(ray, 100.0f, 1 << 8, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapBoxFollowsItsRotationAndMask) {
    GameObject* ahead = Box("Ahead", glm::vec3(0.0f, 0.0f, 2.5f), glm::vec3(1.0f), 8);
    GameObject* aside = Box("Aside", glm::vec3(2.5f, 0.0f, 0.0f), glm::vec3(1.0f), 8);
    Box("Behind", glm::vec3(0.0f, 0.0f, -2.5f), glm::vec3(1.0f), 9);
    GameObject* road = Box("Road", glm::vec3(0.0f, 0.0f, 2.5f), glm::vec3(1.0f), 8);
    road->GetComponent<BoxCollider>()->SetIsTrigger(true);
    const glm::vec3 half(3.0f, 0.5f, 0.2f);  // a long bar along x

    // The constructor of glm::quat takes w first, so this is the identity and the bar lies along
    // x. It reaches 3, into the box that starts at 2.
    auto found = Physics::OverlapBox(glm::vec3(0.0f), half, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 1 << 8);
    EXPECT_EQ(found, std::vector<Collider*>{aside->GetComponent<BoxCollider>()});
    // A quarter turn about y lays the bar along z, where it touches the boxes ahead and behind;
    // the mask drops the one behind, on layer 9.
    found = Physics::OverlapBox(glm::vec3(0.0f), half, QuatFromEuler(glm::vec3(0.0f, 90.0f, 0.0f)), 1 << 8);
    EXPECT_EQ(found, std::vector<Collider*>{ahead->GetComponent<BoxCollider>()});
    // Without a mask all layers count, but the road is still left out because it is a trigger.
    found = Physics::OverlapBox(glm::vec3(0.0f), half, QuatFromEuler(glm::vec3(0.0f, 90.0f, 0.0f)));
    EXPECT_EQ(found.size(), 2u);  // ahead and behind, each once
    // At 45 degrees the bar passes between the boxes: their nearest corners, such as (0.5, 2), lie
    // about 1.06 from its centre line, and it is 0.2 thick to each side.
    EXPECT_TRUE(Physics::OverlapBox(glm::vec3(0.0f), half, QuatFromEuler(glm::vec3(0.0f, 45.0f, 0.0f))).empty());
}

// ---- leaving the world ---------------------------------------------------------------------

TEST_F(PhysicsTest, DisabledColliderNeitherBlocksRaysNorReportsContacts) {
    GameObject* wall = Box("Wall", glm::vec3(3.05f, 0.0f, 0.0f), glm::vec3(1.0f), 9);
    auto* wallCollider = wall->GetComponent<BoxCollider>();
    // Switched off before the first step, so the wall has not yet taken part in the simulation.
    wallCollider->SetEnabled(false);
    auto* wallHeard = wall->AddComponent<Recorder>();
    Car car = MakeCar(glm::vec3(0.0f), glm::vec3(0.1f, 0.0f, 0.0f));
    auto* carHeard = car.root->AddComponent<Recorder>();
    // The car is then at 2.6 and covers x from 2.1 to 3.1, while the wall begins at 2.55. At 2.3
    // the ray can therefore meet only the car.
    const Ray atCar{glm::vec3(2.3f, 0.0f, -5.0f), glm::vec3(0.0f, 0.0f, 1.0f)};  // after 26 steps
    const Ray atWall{glm::vec3(3.05f, 0.0f, -5.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    RaycastHit hit;

    Run(25);  // the car drives into the switched-off wall
    EXPECT_TRUE(carHeard->heard.empty());
    EXPECT_FALSE(Physics::Raycast(atWall, 100.0f, Physics::ALL_LAYERS, hit));

    wallCollider->SetEnabled(true);  // switched on while the car stands in it: they begin touching
    // The query must find the wall at once, without waiting for a step.
    EXPECT_TRUE(Physics::Raycast(atWall, 100.0f, Physics::ALL_LAYERS, hit));
    Run(1);
    EXPECT_EQ(carHeard->heard.size(), 1u);
    EXPECT_EQ(wallHeard->heard.size(), 1u);

    // Keeps the car at 2.6, where the ray at 2.3 crosses it.
    car.mover->step = glm::vec3(0.0f);
    ASSERT_TRUE(Physics::Raycast(atCar, 100.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.gameObject, car.shell);
    car.shell->SetActive(false);  // an inactive object leaves the world too
    EXPECT_FALSE(Physics::Raycast(atCar, 100.0f, Physics::ALL_LAYERS, hit));
    // The contact ends while the shell is away, so its return must count as a new one and bring
    // the second entry.
    Run(5);
    car.shell->SetActive(true);
    Run(1);
    EXPECT_EQ(carHeard->heard.size(), 2u);
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeitherTouchNorReport) {
    Physics::IgnoreLayerCollision(8, 9);
    // The pair has no order: ignoring 8 with 9 also answers for 9 with 8.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    // Layers run from 0 to 31, so 32 is the first number refused.
    EXPECT_THROW(Physics::IgnoreLayerCollision(8, 32), std::out_of_range);

    Car car = MakeCar(glm::vec3(0.0f), glm::vec3(0.1f, 0.0f, 0.0f));
    auto* carHeard = car.root->AddComponent<Recorder>();
    // Wall and other fill the same space and differ only in their layer, so the layer alone
    // explains which one is reported.
    GameObject* wall = Box("Wall", glm::vec3(3.05f, 0.0f, 0.0f), glm::vec3(1.0f), 9);
    GameObject* other = Box("Other", glm::vec3(3.05f, 0.0f, 0.0f), glm::vec3(1.0f), 10);
    Box("Floor", glm::vec3(0.0f, -5.5f, 0.0f), glm::vec3(10.0f, 1.0f, 10.0f), 9);
    GameObject* coin = GameObject::Create("Coin");
    coin->SetLayer(8);
    coin->GetTransform().SetPosition(glm::vec3(-3.0f, -4.0f, 0.0f));
    coin->AddComponent<SphereCollider>();
    AddBody(coin, false);
    Run(30);
    ASSERT_EQ(carHeard->heard.size(), 1u);  // only the wall on layer 10
    EXPECT_EQ(carHeard->heard[0].otherObject, other);
    // The floor's top is at -5, so a coin of radius 0.5 resting on it would stay at -4.5. Falling
    // freely for 0.6 s it drops about 1.8 from -4 and passes the limit.
    EXPECT_LT(coin->GetTransform().Position().y, -5.6f);  // falling through the floor on layer 9

    // The car stops at 3.0, inside both boxes, so the new entry below comes from lifting the rule
    // and not from a movement.
    car.mover->step = glm::vec3(0.0f);
    Run(1);
    Physics::IgnoreLayerCollision(8, 9, false);  // in effect for pairs already overlapping too
    Run(1);
    ASSERT_EQ(carHeard->heard.size(), 2u);
    EXPECT_EQ(carHeard->heard[1].otherObject, wall);
}

// Destroys what it touches, at once or at the end of the frame.
class Breaker : public Component {
public:
    bool immediate = false;

protected:
    void OnCollisionEnter(const Collision& collision) override {
        // Removes the other object inside the callback, while the step is still delivering the
        // contact; the other branch leaves it until the frame is over.
        if (immediate) GetGameObject().Owner().DestroyImmediate(*collision.gameObject);
        else Destroy(collision.gameObject);
    }
};

TEST_F(PhysicsTest, DestroyingObjectsInTheMiddleOfAContactIsSafe) {
    // Both ways run in the same engine, one after the other, so the first round must leave nothing
    // behind that could disturb the second.
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        Car car = MakeCar(glm::vec3(0.0f), glm::vec3(0.1f, 0.0f, 0.0f));
        // The Recorder added next checks that the contact is still delivered once, although the
        // Breaker destroys the wall during it.
        car.root->AddComponent<Breaker>()->immediate = immediate;
        auto* carHeard = car.root->AddComponent<Recorder>();
        GameObject* wall = Box("Wall", glm::vec3(3.05f, 0.0f, 0.0f));
        wall->AddComponent<Recorder>();
        // The reference turns false when the object is gone, which a plain pointer could not show.
        Ref<GameObject> wallRef(wall);
        // The contact comes in step 21; one more step shows that the destroyed wall leaves no
        // trace in the simulation.
        Run(22);
        EXPECT_FALSE(wallRef);
        EXPECT_EQ(carHeard->heard.size(), 1u);

        // A new wall where the car now stands: a fresh contact (not mistaken for the old wall).
        Box("Wall", car.root->GetTransform().Position());
        Run(1);
        EXPECT_EQ(carHeard->heard.size(), 2u);
        // The second wall has been destroyed by the Breaker already, so removing the car empties
        // the scene for the next round.
        engine.DestroyImmediate(*car.root);
        Run(2);
    }

    // A dynamic body losing its rigidbody while resting on the floor stays where it is, static.
    Box("Floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(10.0f, 1.0f, 10.0f));
    GameObject* coin = GameObject::Create("Coin");
    coin->GetTransform().SetPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    coin->AddComponent<SphereCollider>();
    Rigidbody* body = AddBody(coin, false);
    Run(100);
    // Only the rigidbody goes; the collider stays, and without a body it counts as static.
    Destroy(body);
    // The removal takes effect in this frame, so the position to compare with is read after it.
    Run(1);
    const glm::vec3 where = coin->GetTransform().Position();
    Run(20);
    // Compared exactly, since a static collider must not drift at all, not even by a rounding
    // error.
    EXPECT_EQ(coin->GetTransform().Position(), where);
    RaycastHit hit;
    // The ray starts 5 above the coin and points down, so it proves that the collider is still in
    // the world at the place shown.
    EXPECT_TRUE(Physics::Raycast({where + glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f)}, 10.0f,
                                 Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.gameObject, coin);

    // Shrunk to nothing while falling (as collected coins are), then destroyed with everything.
    GameObject* shrinking = GameObject::Create("Shrinking");
    shrinking->GetTransform().SetPosition(glm::vec3(3.0f, 1.0f, 0.0f));
    shrinking->AddComponent<BoxCollider>();
    AddBody(shrinking, false);
    Run(5);
    // A scale of zero leaves the box without volume while its body is still moving; the position
    // must stay a finite number through the steps that follow.
    shrinking->GetTransform().SetLocalScale(glm::vec3(0.0f));
    Run(20);
    EXPECT_TRUE(std::isfinite(shrinking->GetTransform().Position().y));
}

// ---- a scene that changes after it was synced ----------------------------------------------

TEST_F(PhysicsTest, AttachedRigidbodyFollowsBodiesAddedDestroyedAndReparenting) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    Rigidbody* secondBody = AddBody(second, true);
    GameObject* shell = Box("Shell", glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(1.0f), 0, &first->GetTransform());
    auto* collider = shell->GetComponent<BoxCollider>();
    Run(1);
    // A body exists on the second object, but that is not a parent of the shell.
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);

    Rigidbody* firstBody = AddBody(first, false);  // the shell's parent becomes a dynamic body: it falls
    EXPECT_EQ(collider->AttachedRigidbody(), firstBody);
    Run(10);
    // The collider's object has no body of its own and falls because its parent does.
    EXPECT_LT(shell->GetTransform().Position().y, 3.0f);

    shell->GetTransform().SetParent(&second->GetTransform());
    EXPECT_EQ(collider->AttachedRigidbody(), secondBody);
    // A body on the collider's own object comes before the one on its parent.
    Rigidbody* own = AddBody(shell, true);
    EXPECT_EQ(collider->AttachedRigidbody(), own);
    Destroy(own);  // gone for the look-up at once, before the frame ends
    EXPECT_EQ(collider->AttachedRigidbody(), secondBody);
    Run(1);
    EXPECT_EQ(collider->AttachedRigidbody(), secondBody);
    const float resting = shell->GetTransform().Position().y;
    Run(10);  // kinematic now: it stays
    // Compared exactly: the body it now belongs to is kinematic, so gravity must not move it by
    // any amount.
    EXPECT_EQ(shell->GetTransform().Position().y, resting);

    shell->GetTransform().SetParent(nullptr);
    // Without a parent and a body of its own nothing is left to attach to.
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
}

// A static collider that stood still for a while and is then changed in each way its shape can
// change: the next query finds it where it is now. The box sits 5 in front of the ray's origin
// on a holder; each row changes one thing and gives the distance to its near face.
TEST_F(PhysicsTest, StaticCollidersFollowEveryChangeAfterStandingStill) {
    struct Case {
        const char* change;
        // Plain function pointers are enough because the lambdas below capture nothing.
        void (*apply)(GameObject& holder, GameObject& box);
        float distance;  // -1: the ray misses it
    };
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&) {}, 4.5f},
        {"holder moved",
         [](GameObject& holder, GameObject&) {
             // The box moves along with the holder to z = 7, so the near face is at 6.5.
             holder.GetTransform().SetPosition({0, 0, 2});
         },
         6.5f},
        {"holder scaled", [](GameObject& holder, GameObject&) { holder.GetTransform().SetLocalScale(glm::vec3(2)); },
         9.0f},
        {"holder turned away",
         [](GameObject& holder, GameObject&) {
             // The box swings round the holder, away from the z axis and out of the ray's path.
             holder.GetTransform().SetLocalEulerAngles({0, 90, 0});
         },
         -1.0f},
        {"box moved",
         [](GameObject&, GameObject& box) {
             box.GetTransform().SetLocalPosition({0, 0, 3});
         },
         2.5f},
        {"box resized", [](GameObject&, GameObject& box) { box.GetComponent<BoxCollider>()->SetSize(glm::vec3(3)); },
         3.5f},
        {"centre moved",
         [](GameObject&, GameObject& box) {
             // The object stays at 5 and just its shape shifts, to a centre of 4 and a near face
             // at 3.5.
             box.GetComponent<BoxCollider>()->SetCenter({0, 0, -1});
         },
         3.5f},
        {"layer changed", [](GameObject&, GameObject& box) { box.SetLayer(9); }, -1.0f},
        {"holder put under a moved parent",
         [](GameObject& holder, GameObject&) {
             GameObject* parent = GameObject::Create("Parent");
             parent->GetTransform().SetPosition({0, 0, 1});
             // False keeps the holder's local position, so the parent's offset is added: the
             // centre goes to 6 and the near face to 5.5.
             holder.GetTransform().SetParent(&parent->GetTransform(), false);
         },
         5.5f},
    };
    const Ray ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.change);
        GameObject* holder = GameObject::Create("Holder");
        GameObject* box = Box("Box", glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(1.0f), 8, &holder->GetTransform());
        // Lets the box enter the simulation and stand unchanged for two more steps, so that a
        // change has to be noticed afterwards.
        Run(3);
        row.apply(*holder, *box);
        for (int pass = 0; pass < 2; ++pass) {  // at once, and after the step that syncs it
            RaycastHit hit;
            const bool found = Physics::Raycast(ray, 100.0f, 1 << 8, hit);
            // A negative distance in the table means a miss; then hit is not looked at.
            EXPECT_EQ(found, row.distance >= 0.0f);
            if (found) {
                EXPECT_NEAR(hit.distance, row.distance, 1e-3f);
            }
            Run(1);
        }
        // The last row puts the holder under a new parent, so the topmost object has to go. A box
        // left behind would be hit by the next row's ray.
        engine.DestroyImmediate(holder->GetTransform().Root()->GetGameObject());
    }
}

}  // namespace
