/*
 * Runs the tween shortcuts for transforms, rects, images, texts and canvas groups against a live
 * engine and reads the results back from the components. The fixture builds the engine, then the
 * targets, then the tween host; a test starts its tweens and calls RunFrames, which is what
 * advances them. Frame counts stand for time: 60 frames make one second, so 30 frames are half of
 * a 1 s tween. One parameterised test covers the plain shortcuts, while separate tests cover start
 * values, the two-leg scale, colours changed during a fade and destroyed targets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include <glm/vec4.hpp>

#include "core/tween.h"
#include "core/tween_extensions.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "test_support.h"

using namespace Velnora;

namespace {

// A UI element with every kind of target on it, under a parent away from the origin so world and
// local positions differ.
struct Targets {
    // Members are initialised in declaration order: object needs parent, and the members below
    // need object, so the order of these lines matters.
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::GameObject* object = engine::GameObject::Create("Target", &parent->GetTransform());
    engine::Transform& transform = object->GetTransform();
    engine::RectTransform* rect = object->AddComponent<engine::RectTransform>();
    engine::Image* image = object->AddComponent<engine::Image>();              // white
    engine::Text* text = object->AddComponent<engine::Text>();                 // black
    engine::CanvasGroup* group = object->AddComponent<engine::CanvasGroup>();  // alpha 1

    // The body runs after the initialisers, when the target is already a child. Moving the parent
    // carries it along: its world position becomes (10, 0, 0) while its local position stays (0,
    // 0, 0).
    Targets() { parent->GetTransform().SetPosition({10, 0, 0}); }
};

class TweenExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::Clear();
        // The loops run only with an initialised host; without it RunFrames would leave every
        // tween at its start.
        engine::GameObject::Create("Initialiser")->AddComponent<Tween>()->Init(300, 30, 0, false);
    }

    // Must stay above targets, whose initialisers create game objects and so need a living engine.
    engine::Engine engine{TestConfig()};
    Targets targets;
};

glm::vec4 Vec(engine::Color color) { return color.ToVec4(); }

// One target tween over 1 s: what it starts, how its value is read, and the value half-way and
// at the end.
struct TargetCase {
    // Also becomes the suffix of the generated test name, so it must be unique and use only
    // letters and digits.
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and reach the objects
    // through their argument. They spell out TweenHandle<> as return type to turn whatever handle
    // a shortcut gives into this common one.
    TweenHandle<> (*start)(Targets&);
    glm::vec4 (*read)(Targets&);
    glm::vec4 half;
    glm::vec4 end;
};

// GoogleTest prints the parameter with this in failure messages; without it the struct would show
// up as raw bytes.
std::ostream& operator<<(std::ostream& out, const TargetCase& c) { return out << c.name; }

class TweenTargetTest : public TweenExtensionsTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TweenTargetTest, DrivesItsValueFromTheCurrentOneToTheResult) {
    const TargetCase& c = GetParam();
    const glm::vec4 before = c.read(targets);
    auto tween = c.start(targets);
    EXPECT_EQ(tween.Get()->ParentObject(), targets.object);
    EXPECT_EQ(c.read(targets), before);  // nothing moves before the first pass

    engine.RunFrames(30);
    const glm::vec4 half = c.read(targets);
    // Frame times add up with rounding, so the half-way value gets a tolerance. Components a case
    // doesn't use are 0 on both sides.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(half[i], c.half[i], 1e-4f) << i;

    // 70 frames in all, ten more than the 1 s tween needs. The end is compared without tolerance
    // because a tween has to land on its result, not near it.
    engine.RunFrames(40);
    EXPECT_EQ(c.read(targets), c.end);
    EXPECT_FALSE(tween);  // removed
}

using namespace TweenExtensions;

INSTANTIATE_TEST_SUITE_P(
    TweenTargetKinds, TweenTargetTest,
    ::testing::Values(TargetCase{"DOMove",
                                 [](Targets& on) -> TweenHandle<> {
                                     // World x goes from the parent's 10 to 12, so half-way is 11.
                                     return DOMove(on.transform, {12, 4, 6}, 1);
                                 },
                                 [](Targets& on) { return glm::vec4(on.transform.Position(), 0); },
                                 {11, 2, 3, 0},
                                 {12, 4, 6, 0}},
                      TargetCase{"DOLocalMove",
                                 [](Targets& on) -> TweenHandle<> {
                                     // The local position starts at 0, so half-way is simply half
                                     // of the target.
                                     return DOLocalMove(on.transform, {2, 4, 6}, 1);
                                 },
                                 [](Targets& on) { return glm::vec4(on.transform.LocalPosition(), 0); },
                                 {1, 2, 3, 0},
                                 {2, 4, 6, 0}},
                      TargetCase{"DOScaleVector",
                                 [](Targets& on) -> TweenHandle<> {
                                     // x goes from 1 to 3 and passes 2; z starts and ends at 1 and
                                     // must not move.
                                     return DOScale(on.transform, {3, 5, 1}, 1);
                                 },
                                 [](Targets& on) { return glm::vec4(on.transform.LocalScale(), 0); },
                                 {2, 3, 1, 0},
                                 {3, 5, 1, 0}},
                      TargetCase{"DOScaleFloat",
                                 [](Targets& on) -> TweenHandle<> { return DOScale(on.transform, 3, 1); },
                                 [](Targets& on) { return glm::vec4(on.transform.LocalScale(), 0); },
                                 {2, 2, 2, 0},
                                 {3, 3, 3, 0}},
                      TargetCase{"DOAnchoredPosition",
                                 [](Targets& on) -> TweenHandle<> {
                                     // The anchored position has two components, so the z of 99
                                     // must have no effect.
                                     return DOAnchoredPosition(*on.rect, {10, 20, 99}, 1);
                                 },
                                 [](Targets& on) { return glm::vec4(on.rect->AnchoredPosition(), 0, 0); },
                                 {5, 10, 0, 0},
                                 {10, 20, 0, 0}},
                      TargetCase{"DOColor",
                                 [](Targets& on) -> TweenHandle<> {
                                     // From white, red falls from 1 to 0 and passes 0.5, green
                                     // falls to 0.5 and passes 0.75, and blue stays at 1.
                                     return DOColor(*on.image, {0, 0.5f, 1, 0}, 1);
                                 },
                                 [](Targets& on) { return Vec(on.image->GetColor()); },
                                 {0.5f, 0.75f, 1, 0.5f},
                                 {0, 0.5f, 1, 0}},
                      TargetCase{"DOFadeImage",
                                 [](Targets& on) -> TweenHandle<> { return DOFade(*on.image, 0, 1); },
                                 [](Targets& on) { return Vec(on.image->GetColor()); },
                                 {1, 1, 1, 0.5f},
                                 {1, 1, 1, 0}},
                      TargetCase{"DOFadeText",
                                 [](Targets& on) -> TweenHandle<> { return DOFade(*on.text, 0.5f, 1); },
                                 [](Targets& on) { return Vec(on.text->GetColor()); },
                                 {0, 0, 0, 0.75f},
                                 {0, 0, 0, 0.5f}},
                      TargetCase{"DOFadeCanvasGroup",
                                 [](Targets& on) -> TweenHandle<> { return DOFade(*on.group, 0, 1); },
                                 [](Targets& on) { return glm::vec4(on.group->Alpha(), 0, 0, 0); },
                                 {0.5f, 0, 0, 0},
                                 {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<TargetCase>& test) { return std::string(test.param.name); });

TEST_F(TweenExtensionsTest, StartValueIsTheOneAtCreation) {
    DOMove(targets.transform, {12, 0, 0}, 1);
    targets.transform.SetPosition({0, 0, 0});  // moved before the tween first runs
    engine.RunFrames(30);
    // Half-way from 10 to 12. Had the start been read at the first pass, it would be 0 and this
    // would give 6.
    EXPECT_NEAR(targets.transform.Position().x, 11.0f, 1e-4f);
}

TEST_F(TweenExtensionsTest, PushScaleReachesTheFirstScaleThenEndsExactlyOnTheSecond) {
    auto tween = DOPushScale(targets.transform, glm::vec3(1.2f), glm::vec3(1.0f), 0.1f, 0.2f);
    tween.SetEasing(Ease::Type::BackOut);  // the legs use their own curves
    // The tween's length is the sum of both legs, 0.1 + 0.2.
    EXPECT_FLOAT_EQ(tween.Get()->delay, 0.3f);
    engine.RunFrames(3);  // 0.05 s: half of the first leg
    EXPECT_NEAR(targets.transform.LocalScale().x, 1.1f, 1e-4f);
    engine.RunFrames(3);  // 0.1 s
    EXPECT_NEAR(targets.transform.LocalScale().y, 1.2f, 1e-4f);
    engine.RunFrames(6);  // 0.2 s: half of the second leg
    EXPECT_NEAR(targets.transform.LocalScale().z, 1.1f, 1e-4f);
    engine.RunFrames(6);  // 0.3 s
    EXPECT_NEAR(targets.transform.LocalScale().x, 1.0f, 1e-4f);
    // After 18 frames the summed time can sit a rounding error short of 0.3 s, so one more pass is
    // run before the exact comparison.
    engine.RunFrame();
    EXPECT_EQ(targets.transform.LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenExtensionsTest, PushScaleLegsUseTheirOwnCurves) {
    DOPushScale(targets.transform, glm::vec3(2.0f), glm::vec3(1.0f), 0.5f, 0.5f, Ease::Type::QuadIn,
                Ease::Type::QuadOut);
    engine.RunFrames(15);  // a quarter: half of the first leg, eased in
    // QuadIn at half is 0.25, so the scale is 1 + 0.25 * (2 - 1).
    EXPECT_NEAR(targets.transform.LocalScale().x, 1.25f, 1e-4f);
    engine.RunFrames(30);  // three quarters: half of the second leg, eased out
    // QuadOut at half is 0.75, so the scale is 2 - 0.75 * (2 - 1). A linear leg would give 1.5 at
    // both points, and swapped curves 1.75.
    EXPECT_NEAR(targets.transform.LocalScale().x, 1.25f, 1e-4f);
}

TEST_F(TweenExtensionsTest, FadeKeepsTheColourSetElsewhere) {
    DOFade(*targets.image, 0, 1);
    DOFade(*targets.text, 0, 1);
    engine.RunFrames(15);
    targets.image->SetColor({1, 0, 0, targets.image->GetColor().a});
    // Alpha is put back to 1 in mid-fade. The fade owns alpha and computes it from its own start,
    // so the next passes overwrite this, while red, green and blue are kept.
    targets.text->SetColor({0, 0, 1, 1});
    engine.RunFrames(15);
    const engine::Color image = targets.image->GetColor();
    EXPECT_EQ(image.r, 1);
    EXPECT_EQ(image.g, 0);
    EXPECT_NEAR(image.a, 0.5f, 1e-4f);
    EXPECT_EQ(targets.text->GetColor().b, 1);
    EXPECT_NEAR(targets.text->GetColor().a, 0.5f, 1e-4f);
    engine.RunFrames(40);
    EXPECT_EQ(targets.image->GetColor(), (engine::Color{1, 0, 0, 0}));
    EXPECT_EQ(targets.text->GetColor(), (engine::Color{0, 0, 1, 0}));
}

// Once the target is gone the tween is dropped at its next pass, without final value or
// callbacks, also while paused; a UI component can go while its object stays.
TEST_F(TweenExtensionsTest, ATweenWhoseTargetIsDestroyedIsKilledSilently) {
    int completed = 0;
    auto move = DOMove(targets.transform, {0, 0, 0}, 0.5f);
    auto paused = DOScale(targets.transform, 2, 0.5f);
    auto fade = DOFade(*targets.image, 0, 0.5f);
    // The handles differ in type, so they are converted to the common one for the loop. The copies
    // refer to the same tweens, so the callback lands on the originals.
    for (const TweenHandle<>& tween : {TweenHandle<>(move), TweenHandle<>(paused), TweenHandle<>(fade)})
        tween.OnComplete([&] { ++completed; });
    paused.Pause();
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto fadeGroup = DOFade(*other->AddComponent<engine::CanvasGroup>(), 0, 0.5f);
    fadeGroup.OnComplete([&] { ++completed; });

    engine.RunFrame();
    engine::Destroy(targets.object);
    // Only the component goes here and its object stays alive, so the tween has to follow the
    // component itself.
    engine::Destroy(other->GetComponent<engine::CanvasGroup>());
    // 1 s, twice the tweens' length: a tween that had survived would have completed and raised the
    // count.
    engine.RunFrames(60);

    EXPECT_EQ(completed, 0);
    for (const TweenHandle<>& tween :
         {TweenHandle<>(move), TweenHandle<>(paused), TweenHandle<>(fade), TweenHandle<>(fadeGroup)}) {
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(tween);  // removed
        tween.Kill();         // still safe
    }
}

}  // namespace
