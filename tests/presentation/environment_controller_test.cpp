/*
 * Checks the scenery around a parking lot of w by h cells, then a few animated props beside it.
 * The first fixture writes the size into a shared level, lays the scenery out through Init and
 * reads transforms and material values back; transitions, fades and trigger contacts also need
 * frames to run. Kinematic probes stand in for cars to show which road trigger each edge leads to.
 * The second fixture builds a prop whose animator has one clip per trigger, so a tap is judged by
 * the clip that starts in the next frame.
 */
#include "presentation/environment_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/tween.h"
#include "engine/render/animation_clip.h"
#include "engine/render/animator.h"
#include "presentation/arrow_sign.h"
#include "presentation/building_sign.h"
#include "presentation/environment_test_support.h"
#include "presentation/rotate.h"
#include "presentation/traffic_light.h"

namespace {

constexpr float EPS = 1e-4f;

// Compares each axis separately with non-fatal checks, so one failure still reports the other
// axes, labelled with the piece's name.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, EPS) << what;
    EXPECT_NEAR(actual.y, expected.y, EPS) << what;
    EXPECT_NEAR(actual.z, expected.z, EPS) << what;
}

// World direction of a piece's local x axis: the axis the layout stretches kerbs along.
glm::vec3 StretchAxis(const engine::Transform& t) { return glm::abs(t.Right()); }

// A kinematic box of a car's footprint that records every trigger it enters.
class TriggerProbe : public engine::Component {
public:
    // Holds one entry per contact, in the order they happened, so front() is the first trigger
    // touched and a second entry into the same trigger is listed again.
    std::vector<engine::Transform*> entered;

protected:
    void OnTriggerEnter(engine::Collider& other) override { entered.push_back(&other.GetTransform()); }
};

// Lists the touched triggers for failure messages, separated by spaces.
std::string Names(const std::vector<engine::Transform*>& entered) {
    std::string names;
    for (const engine::Transform* t : entered) names += t->GetGameObject().Name() + " ";
    return names;
}

struct Sizes {
    int w, h;
};
// The heights fall on both sides of 10, where the middle strip changes its rule, and include 10
// itself. Widths 5 and 8 do not divide by 3, which exercises the rounding of the ground tiling.
const std::vector<Sizes> LOT_SIZES = {{6, 8}, {6, 12}, {5, 5}, {8, 6}, {15, 15}, {3, 10}};

}  // namespace

class EnvironmentControllerTest : public EnvironmentTest {
protected:
    // Changes the fixture's shared level, so the size stays in force for later calls that take the
    // level, until the next Lay.
    void Lay(int w, int h, bool clear = false) {
        level.size = {w, h};
        env->Init(level, clear);
    }

    // The body is kinematic and without gravity, so it moves just where the test puts it. With the
    // default size the box reaches 0.4 to each side and spans heights 0.1 to 0.9. The caller
    // destroys the probe's object when it is done with it.
    TriggerProbe* Probe(glm::vec3 position, glm::vec3 size = {0.8f, 0.8f, 0.8f}) {
        auto* object = engine::GameObject::Create("Probe");
        object->SetLayer(8);
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetCenter({0, 0.5f, 0});
        box->SetSize(size);
        object->GetTransform().SetPosition(position);
        return object->AddComponent<TriggerProbe>();
    }

    // Drives the probe from `from` by `step` per physics step for `steps` steps.
    void Drive(TriggerProbe& probe, glm::vec3 from, glm::vec3 step, int steps) {
        probe.GetTransform().SetPosition(from);
        // The first step stays at the start, so the last position is from + step * (steps - 1): 20
        // steps of 0.2 end 3.8 away.
        for (int i = 0; i < steps; ++i) {
            probe.GetTransform().SetPosition(from + step * static_cast<float>(i));
            engine.RunFrame(0.02);
        }
    }
};

TEST_F(EnvironmentControllerTest, LaysTheSceneryOutForTheLotSize) {
    for (const Sizes s : LOT_SIZES) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        // The same controller is laid out again for each size, so a piece that kept its place from
        // the size before would fail here.
        Lay(s.w, s.h);
        const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
        // For a lot of 6 by 8 the top block stands at z = 13, the right block at x = 11, and the
        // roads a quarter unit outside the lot's edges.
        ExpectNear(env->topEnvironment->Position(), {0, 0, h + 5}, "top block");
        ExpectNear(env->rightEnvironment->Position(), {w + 5, 0, h}, "right block");
        ExpectNear(env->bottomEnvironment->Position(), {w, 0, -5}, "bottom block");
        ExpectNear(env->topRoad->Position(), {-0.25f, 0, h + 0.25f}, "top road");
        ExpectNear(env->rightRoad->Position(), {w + 0.25f, 0, h + 0.25f}, "right road");
        ExpectNear(env->bottomRoad->Position(), {w + 0.25f, 0, -0.25f}, "bottom road");
        ExpectNear(env->bottomParking->Position(), {w + 0.25f, 0, 4.75f}, "bottom strip");
        ExpectNear(env->middleParking->Position(), {-0.25f, 0.01f, 4.73f}, "middle strip");
        ExpectNear(env->topParking->Position(), {-0.25f, 0, h - 5 + 0.25f}, "top strip");
        ExpectNear(env->bottomParking->LocalScale(), {w + 0.5f, 1, 5}, "bottom strip scale");
        // The outer strips leave a gap from 4.75 to h - 4.75, which is h - 9.5 long. The extra
        // 0.04, with the start at 4.73, overlaps both neighbours by 0.02. A height of 12 gives
        // 2.54; below 10 there is no gap to fill and the strip keeps a length of 0.04.
        ExpectNear(env->middleParking->LocalScale(), {w + 0.5f, 1, s.h < 10 ? 0.04f : h - 9.5f + 0.04f},
                   "middle strip scale");
        ExpectNear(env->topParking->LocalScale(), {w + 0.5f, 1, 5}, "top strip scale");

        // Each kerb runs along its edge, centred on it and stretched to the edge's length - 1.5.
        ExpectNear(env->leftBorder->Position(), {-0.25f, 0, h / 2}, "left kerb");
        ExpectNear(env->topBorder->Position(), {w / 2, 0, h + 0.25f}, "top kerb");
        ExpectNear(env->rightBorder->Position(), {w + 0.25f, 0, h / 2}, "right kerb");
        ExpectNear(env->bottomBorder->Position(), {w / 2, 0, -0.25f}, "bottom kerb");
        ExpectNear(StretchAxis(*env->leftBorder), {0, 0, 1}, "left kerb axis");
        ExpectNear(StretchAxis(*env->topBorder), {1, 0, 0}, "top kerb axis");
        ExpectNear(StretchAxis(*env->rightBorder), {0, 0, 1}, "right kerb axis");
        ExpectNear(StretchAxis(*env->bottomBorder), {1, 0, 0}, "bottom kerb axis");
        // Kerbs stretch along their local x, whichever way they are turned, so the x scale is the
        // length on all four sides. The world scale is read so that parent scaling counts too. A
        // lot of 6 by 8 gives 6.5 for the left kerb and 4.5 for the top one.
        EXPECT_NEAR(env->leftBorder->LossyScale().x, h - 1.5f, EPS);
        EXPECT_NEAR(env->topBorder->LossyScale().x, w - 1.5f, EPS);
        EXPECT_NEAR(env->rightBorder->LossyScale().x, h - 1.5f, EPS);
        EXPECT_NEAR(env->bottomBorder->LossyScale().x, w - 1.5f, EPS);

        // s.w / 3 is an integer division, so a width of 8 gives 2 and a width of 5 gives 1. The
        // tiling stays a whole number.
        EXPECT_EQ(ground->GetVector(EnvironmentController::TILING_ID), glm::vec4(s.w / 3, 1, 0, 0));
        EXPECT_EQ(Blend(), 0.0f);
    }
}

TEST_F(EnvironmentControllerTest, ClearInitShowsTheClearGroundAndSizesTheStartPanel) {
    Lay(8, 6, true);
    EXPECT_EQ(Blend(), 1.0f);
    // The panel gets 100 units per cell: 8 by 6 cells make 800 by 600.
    EXPECT_EQ(env->EnvironmentStartPanel()->startCanvasRect->SizeDelta(), glm::vec2(800, 600));
    // Laying out again without the clear flag must bring the blend back from 1 to 0 rather than
    // leave it as it was.
    Lay(8, 6, false);
    EXPECT_EQ(Blend(), 0.0f);
}

TEST_F(EnvironmentControllerTest, TransitionEasesToTheNewLayoutAndFadesToThePattern) {
    // Starting with the clear ground puts the blend at 1, so the transition has a fade to perform
    // as well as a move.
    Lay(6, 8, true);
    level.size = {6, 12};
    env->NewLevelTransition(level);
    engine.RunSeconds(0.25);
    // The top block travels from 8 + 5 = 13 to 12 + 5 = 17. Halfway the test asks just for a value
    // strictly between the two, which leaves the easing curve free.
    const float midway = env->topEnvironment->Position().z;
    EXPECT_GT(midway, 13.0f);
    EXPECT_LT(midway, 17.0f);
    EXPECT_GT(Blend(), 0.0f);
    EXPECT_LT(Blend(), 1.0f);
    // Brings the total to 0.6 s, by which time the pieces must rest on their final places and the
    // blend must be exactly 0.
    engine.RunSeconds(0.35);
    ExpectNear(env->topEnvironment->Position(), {0, 0, 17}, "top block");
    ExpectNear(env->topBorder->Position(), {3, 0, 12.25f}, "top kerb");
    ExpectNear(env->rightBorder->Position(), {6.25f, 0, 6}, "right kerb");
    EXPECT_NEAR(env->leftBorder->LossyScale().x, 10.5f, EPS);
    // The transition ends at 2.55, while Init gives 2.54 for the same height of 12. The tolerance
    // is far smaller than this difference, so bringing one formula into line with the other
    // changes what the tests expect.
    EXPECT_NEAR(env->middleParking->LocalScale().z, 2.55f, EPS);
    EXPECT_NEAR(env->topParking->Position().z, 7.25f, EPS);
    EXPECT_EQ(Blend(), 0.0f);
    EXPECT_EQ(ground->GetVector(EnvironmentController::TILING_ID).x, 2.0f);
}

TEST_F(EnvironmentControllerTest, GroundCrossFadesLinearlyOverTheBlendDuration) {
    struct Case {
        const char* name;
        bool toClear;
        float from, to;
    };
    for (const Case c : {Case{"to clear", true, 0, 1}, Case{"first tap", false, 1, 0}}) {
        SCOPED_TRACE(c.name);
        // Sets the start value by hand, so neither case depends on where the one before it ended.
        ground->SetFloat(EnvironmentController::BLEND_ID, c.from);
        if (c.toClear) env->BlendToClear();
        else env->FirstTap();
        engine.RunFrame(0.1);  // started between frames: its first wait ends with this frame
        // The fade lasts 0.5 s, so a frame of 0.1 s covers a fifth of it: 0.2 when going to clear,
        // 0.8 on the first tap. Three more frames reach four fifths.
        EXPECT_NEAR(Blend(), c.from + 0.2f * (c.to - c.from), EPS);
        engine.RunFrames(3, 0.1);
        EXPECT_NEAR(Blend(), c.from + 0.8f * (c.to - c.from), EPS);
        // This frame takes the total to 0.55 s, past the end of the fade. The value must be
        // clamped to the target, hence the exact comparison.
        engine.RunFrame(0.15);
        EXPECT_EQ(Blend(), c.to);
    }
}

TEST_F(EnvironmentControllerTest, FirstTapFadesTheStartPanelOut) {
    Lay(6, 8, true);
    auto* group = env->EnvironmentStartPanel()->startCanvasGroup;
    EXPECT_EQ(group->Alpha(), 1.0f);
    env->FirstTap();
    // Around the middle of the fade the bounds are wide, so the test does not fix the shape of the
    // curve. At 0.55 s the panel must be fully transparent.
    engine.RunSeconds(0.25);
    EXPECT_GT(group->Alpha(), 0.2f);
    EXPECT_LT(group->Alpha(), 0.8f);
    engine.RunSeconds(0.3);
    EXPECT_EQ(group->Alpha(), 0.0f);
}

// A car leaving the lot by any edge, from any cell along it, touches exactly the trigger of that
// edge; a car parked against an edge or driving inside the lot touches none.
TEST_F(EnvironmentControllerTest, EveryEdgeHasItsRoadTriggerAndNothingElseIsTouched) {
    for (const Sizes s : {Sizes{6, 8}, Sizes{3, 10}, Sizes{15, 15}}) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        Lay(s.w, s.h);
        const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
        // Pairs the trigger expected for an edge with the movement per physics step that carries
        // the probe out over that edge.
        struct Exit {
            engine::Transform* road;
            glm::vec3 step;
        };
        const std::vector<Exit> exits = {{env->topRoad, {0, 0, 0.2f}},
                                         {env->rightRoad, {0.2f, 0, 0}},
                                         {env->bottomRoad, {0, 0, -0.2f}},
                                         {env->leftOutRoad, {-0.2f, 0, 0}}};
        for (const Exit& exit : exits) {
            // A step without an x part leaves through the top or bottom, where the cells are
            // counted along the width. For the other two edges they are counted along the height.
            const bool vertical = exit.step.x == 0;
            const int cells = vertical ? s.w : s.h;
            // Tries both ends and the middle of the edge: a width of 3 gives cells 0, 1 and 2. The
            // corner cells matter most, since the trigger of the neighbouring edge is near.
            for (int cell : {0, cells / 2, cells - 1}) {
                const float along = static_cast<float>(cell) + 0.5f;
                // Parked against the edge: the car's box ends 0.1 short of it.
                const glm::vec3 parked = vertical ? glm::vec3(along, 0, exit.step.z > 0 ? h - 0.5f : 0.5f)
                                                  : glm::vec3(exit.step.x > 0 ? w - 0.5f : 0.5f, 0, along);
                // Each cell gets a new probe, so its list starts empty and contacts from earlier
                // exits cannot be mistaken for this one.
                TriggerProbe* probe = Probe(parked);
                // Any overlap at the parked position has to be reported before the drive begins,
                // otherwise it would be taken for part of the exit.
                engine.RunFrames(2, 0.02);
                EXPECT_TRUE(probe->entered.empty()) << "parked at cell " << cell << ": " << Names(probe->entered);
                Drive(*probe, parked, exit.step, 20);
                ASSERT_FALSE(probe->entered.empty()) << "left by cell " << cell;
                // Compares the first contact alone. The drive goes on until the centre is 3.3
                // beyond the edge, and triggers met later on that way do not affect the result.
                EXPECT_EQ(probe->entered.front(), exit.road) << "left by cell " << cell;
                engine::Destroy(&probe->GetGameObject());
                engine.RunFrame(0.02);
            }
        }
        TriggerProbe* inside = Probe({0.5f, 0, 0.5f});
        // Crosses the lot diagonally between the centres of opposite corner cells. The 41 steps
        // make 40 moves, so a lot of 6 by 8 is crossed in steps of 0.125 and 0.175 and ends at
        // (5.5, 7.5).
        Drive(*inside, {0.5f, 0, 0.5f}, {(w - 1) / 40, 0, (h - 1) / 40}, 41);
        EXPECT_TRUE(inside->entered.empty()) << Names(inside->entered);
        engine::Destroy(&inside->GetGameObject());
        engine.RunFrame(0.02);
    }
}

TEST_F(EnvironmentControllerTest, FinishPositionsLieAheadOfTheTurnedCarAndOffScreen) {
    auto* cam = camera->GetComponent<engine::Camera>();
    cam->SetFieldOfView(50);
    const float aspect = 540.0f / 960.0f;
    // Turns the vertical field of view into the horizontal one. The tangent is scaled, not the
    // angle: 50 degrees at an aspect of 0.5625 become about 29.4 degrees.
    const float hfov = 2 * std::atan(std::tan(glm::radians(50.0f) / 2) * aspect);
    for (const Sizes s : LOT_SIZES) {
        Lay(s.w, s.h);
        const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        const glm::vec3 top = env->GetFinishPosition(env->topRoad);
        const glm::vec3 right = env->GetFinishPosition(env->rightRoad);
        const glm::vec3 bottom = env->GetFinishPosition(env->bottomRoad);
        const glm::vec3 left = env->GetFinishPosition(env->leftOutRoad);
        // With no road given, the position for the left exit is the fallback.
        EXPECT_EQ(env->GetFinishPosition(nullptr), left);
        // Cars leave clockwise: after the right turn the end point is straight down their lane.
        EXPECT_NEAR(top.z, h + 2.5f, EPS);
        EXPECT_GT(top.x, w);
        EXPECT_NEAR(right.x, w + 2.5f, EPS);
        EXPECT_LT(right.z, 0.0f);
        EXPECT_NEAR(bottom.z, -2.5f, EPS);
        EXPECT_LT(bottom.x, 0.0f);
        EXPECT_NEAR(left.x, -2.5f, EPS);
        EXPECT_GT(left.z, h);

        // Off screen in the menu view (yaw 0, W + 5 wide) and the game view (yaw -15, diagonal + 1),
        // for a steep and a shallow camera pitch.
        const glm::vec3 centre{w / 2, 0, h / 2};
        for (float pitch : {90.0f, 55.0f}) {
            // Both views are described by the width that must fit across the screen. For a lot of
            // 6 by 8 the menu needs 6 + 5 = 11, and the game view also needs 11, from a diagonal
            // of 10 plus 1.
            for (auto [yaw, width] : {std::pair{0.0f, w + 5}, {-15.0f, std::sqrt(w * w + h * h) + 1}}) {
                camera->GetTransform().SetEulerAngles({pitch, yaw, 0});
                const glm::vec3 forward = camera->GetTransform().Forward();
                // Moves back from the lot's centre along the view direction until the width
                // exactly fills the horizontal field; a width of 11 needs about 21 units. The
                // rotation has to be set first, because the forward vector is read from it.
                camera->GetTransform().SetPosition(centre - forward * (width / (2 * std::tan(hfov / 2))));
                for (const glm::vec3& end : {top, right, bottom, left}) {
                    const glm::vec3 screen = cam->WorldToScreenPoint(end + glm::vec3(0, 0.5f, 0));
                    // A point behind the camera has a z of 0 or less and counts as off screen. The
                    // 50 pixel margin round the 540 by 960 screen keeps a car from showing when
                    // its middle is just outside.
                    const bool inside =
                        screen.z > 0 && screen.x >= -50 && screen.x <= 590 && screen.y >= -50 && screen.y <= 1010;
                    EXPECT_FALSE(inside) << "pitch " << pitch << " yaw " << yaw << " end " << end.x << ", " << end.z;
                }
            }
        }
    }
}

TEST_F(EnvironmentControllerTest, ReplacementTakesOverTheLayoutAndTheWinScreen) {
    Lay(6, 12);
    // A blend halfway through a fade differs from both values that a plain layout sets, so finding
    // 0.3 later shows that it was carried over.
    ground->SetFloat(EnvironmentController::BLEND_ID, 0.3f);
    env->winAmountOfCoins = 14;
    env->collectedAmount = 9;
    env->additionalCoinsAnimation = true;
    // The replacement gets its own material. With a shared one, the blend and tiling checks would
    // pass without anything being copied.
    auto otherGround = std::make_shared<engine::Material>("other");
    auto* root = engine::GameObject::Create("Replacement");
    environment_test::BuildEnvironment(*root, otherGround);
    auto* replacement = root->GetComponent<EnvironmentController>();
    // This overload takes the layout from the old controller instead of a level.
    replacement->Init(*env);
    ExpectNear(replacement->topEnvironment->Position(), {0, 0, 17}, "top block");
    ExpectNear(replacement->bottomRoad->Position(), {6.25f, 0, -0.25f}, "bottom road");
    ExpectNear(replacement->topBorder->LocalPosition(), env->topBorder->LocalPosition(), "top kerb");
    ExpectNear(replacement->middleParking->LocalScale(), {6.5f, 1, 2.54f}, "middle strip");
    EXPECT_EQ(otherGround->GetFloat(EnvironmentController::BLEND_ID), 0.3f);
    EXPECT_EQ(otherGround->GetVector(EnvironmentController::TILING_ID).x, 2.0f);
    // End points depend on the lot size, so equal results show that the size was taken over along
    // with the positions.
    EXPECT_EQ(replacement->GetFinishPosition(replacement->topRoad), env->GetFinishPosition(env->topRoad));
    EXPECT_EQ(replacement->winAmountOfCoins, 14);
    EXPECT_EQ(replacement->collectedAmount, 9);
    EXPECT_TRUE(replacement->additionalCoinsAnimation);
}

TEST_F(EnvironmentControllerTest, ShowsAndHidesTheTownBlocks) {
    env->DisableAll();
    for (auto* block : {env->topEnvironment, env->rightEnvironment, env->bottomEnvironment, env->leftEnvironment})
        EXPECT_FALSE(block->GetGameObject().ActiveSelf());
    // The calls build on each other: the top block must still be hidden after this one, and
    // appears just when EnableTop is called.
    env->EnableBottomLeftAndRight();
    EXPECT_FALSE(env->topEnvironment->GetGameObject().ActiveSelf());
    EXPECT_TRUE(env->leftEnvironment->GetGameObject().ActiveSelf());
    env->EnableTop();
    EXPECT_TRUE(env->topEnvironment->GetGameObject().ActiveSelf());
    env->DisableTop();
    EXPECT_FALSE(env->topEnvironment->GetGameObject().ActiveSelf());
}

// ---- tappable props and the spinner ---------------------------------------------------------

class EnvironmentControllerPropsTest : public ::testing::Test {
protected:
    EnvironmentControllerPropsTest() {
        engine::GameObject::Create("Tween")->AddComponent<Velnora::Tween>()->Init(300, 30, 50, false);
    }

    // A prop on an object whose animator has a 1-second clip per trigger, named after it.
    template <class Prop>
    Prop* Make(const std::vector<const char*>& triggers) {
        // The object is inactive until its clips and the prop are attached, so the prop starts
        // with a complete animator. The animator member is replaced on each call, so Fired follows
        // the prop made last.
        auto* object = engine::GameObject::Create("Prop");
        object->SetActive(false);
        animator = object->AddComponent<engine::Animator>();
        for (const char* trigger : triggers)
            animator->AddTransition(
                trigger, std::make_shared<engine::AnimationClip>(engine::AnimationClip{trigger, 1.0f, false, {}}));
        auto* prop = object->AddComponent<Prop>();
        object->SetActive(true);
        return prop;
    }

    // The clip a trigger started this frame, or "" when none started.
    std::string Fired() {
        // Runs a frame itself, so each call also costs 1/60 s of the waits being tested. A clip
        // counts as new if its time is at most one frame, with a little slack for rounding; one
        // left over from an earlier trigger has run longer and gives an empty name.
        engine.RunFrame();
        const engine::AnimationClip* clip = animator->CurrentClip();
        return clip && animator->StateTime() <= 1.0f / 60 + 1e-4f ? clip->name : "";
    }

    engine::Engine engine{TestConfig(7)};
    engine::Animator* animator = nullptr;
};

TEST_F(EnvironmentControllerPropsTest, ArrowSignLightsTheTopArrowsInTurnAtTheirPace) {
    auto* sign = Make<ArrowSign>(
        {"Top Arrow First Trigger", "Top Arrow Second Trigger", "Top Arrow Third Trigger", "Top Arrow Fourth Trigger"});
    struct Step {
        double wait;
        const char* fired;
    };
    // The first and the last arrow wait 2 s after the tap before, the middle two 1 s.
    for (const Step step :
         {Step{1.5, ""}, Step{0.6, "Top Arrow First Trigger"}, Step{1.5, "Top Arrow Second Trigger"}, Step{0.5, ""},
          Step{0.6, "Top Arrow Third Trigger"}, Step{1.1, ""}, Step{1.0, "Top Arrow Fourth Trigger"}, Step{1.5, ""},
          Step{0.6, "Top Arrow First Trigger"}}) {
        // A refused tap does not restart the wait. After the second arrow, 0.5 s is too early, but
        // 0.6 s more makes 1.1 s and lights the third. The fourth needs 2 s, so it is refused at
        // 1.1 s and lit after 1.0 s more.
        engine.RunSeconds(step.wait);
        sign->Tap();
        EXPECT_EQ(Fired(), step.fired) << "after " << step.wait;
    }
    // The turn wraps round after the fourth arrow, so lighting the first again leaves the state at
    // 1.
    EXPECT_EQ(sign->arrowState, 1);
}

TEST_F(EnvironmentControllerPropsTest, ArrowSignLightsALowerArrowNowAndThen) {
    Make<ArrowSign>({"Bottom Arrow Trigger", "Middle Arrow Trigger"});
    int fires = 0;
    // Fired advances the engine by one frame, so the loop covers 600 s without running frames of
    // its own. Twenty checks in that time means one about each 30 s.
    for (int frame = 0; frame < 60 * 600; ++frame) {
        const std::string fired = Fired();
        if (fired.empty()) continue;
        ++fires;
        EXPECT_TRUE(fired == "Bottom Arrow Trigger" || fired == "Middle Arrow Trigger") << fired;
    }
    EXPECT_GE(fires, 3);  // 20 checks, each fires half the time
    EXPECT_LE(fires, 17);
}

TEST_F(EnvironmentControllerPropsTest, BuildingSignFallsOnce) {
    auto* sign = Make<BuildingSign>({"Has Fallen Trigger"});
    sign->Tap();
    EXPECT_EQ(Fired(), "Has Fallen Trigger");
    // Outlasts the 1-second clip, so the empty result of the second tap comes from the prop
    // refusing to fall again, not from a clip still playing.
    engine.RunSeconds(2);
    sign->Tap();
    EXPECT_EQ(Fired(), "");
    EXPECT_TRUE(sign->hasFallen);
}

TEST_F(EnvironmentControllerPropsTest, TrafficLightRocksOnTapsTwoSecondsApartAndFlickersALamp) {
    auto* light = Make<TrafficLight>({"Tap Rotation Trigger", "Slight Rotation Trigger"});
    std::vector<engine::GameObject*> colored, gray;
    for (const char* name : {"Top", "Middle", "Bottom"}) {
        colored.push_back(engine::GameObject::Create(name));
        gray.push_back(engine::GameObject::Create(name));
        gray.back()->SetActive(false);
    }
    // The lamps are attached after Make has switched the prop on, but before the first frame runs
    // in Fired.
    light->topColoredLight = colored[0], light->middleColoredLight = colored[1], light->bottomColoredLight = colored[2];
    light->topGrayLight = gray[0], light->middleGrayLight = gray[1], light->bottomGrayLight = gray[2];
    light->Tap();
    // The wait counts from the start as well: a tap on a light that has just appeared is refused,
    // and the one 2 s later is accepted.
    EXPECT_EQ(Fired(), "");
    engine.RunSeconds(2);
    light->Tap();
    EXPECT_EQ(Fired(), "Tap Rotation Trigger");
    engine.RunSeconds(1);
    light->Tap();
    EXPECT_EQ(Fired(), "");

    int flickerFrames = 0;
    // Watches 60 s on each frame. A coloured lamp and its grey twin must never be shown or hidden
    // together, and at most one of the three may be out at a time.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        engine.RunFrame();
        int off = 0;
        for (int lamp = 0; lamp < 3; ++lamp) {
            EXPECT_NE(colored[lamp]->ActiveSelf(), gray[lamp]->ActiveSelf());
            off += colored[lamp]->ActiveSelf() ? 0 : 1;
        }
        EXPECT_LE(off, 1);
        flickerFrames += off;
    }
    EXPECT_GT(flickerFrames, 0);
    // Gives a flicker still running when the loop ends time to finish before all lamps have to be
    // lit.
    engine.RunSeconds(1.1);
    for (engine::GameObject* lamp : colored) EXPECT_TRUE(lamp->ActiveSelf());
}

TEST_F(EnvironmentControllerPropsTest, RotateSpinsAHundredDegreesASecondAboutTheVertical) {
    auto* object = engine::GameObject::Create("Spinner");
    // The tilt of 10 degrees tells the axes apart: turning about the world's vertical leaves it
    // unchanged, while turning about the object's own tilted axis would alter it.
    object->GetTransform().SetEulerAngles({10, 20, 0});
    object->AddComponent<Rotate>();
    engine.RunFrame();
    const float start = object->GetTransform().EulerAngles().y;
    engine.RunFrames(30);
    const glm::vec3 euler = object->GetTransform().EulerAngles();
    EXPECT_NEAR(euler.x, 10, 1e-3f);
    // Thirty frames at 60 a second are half a second, so 100 degrees a second give 50. Starting
    // near 20 keeps the angle well short of the wrap at 360, so the plain difference is valid.
    EXPECT_NEAR(euler.y - start, 50, 1e-2f);
}
