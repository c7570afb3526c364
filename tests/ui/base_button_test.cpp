/*
 * Drives on-screen buttons with a simulated finger and checks how they look and when they click.
 * The fixture puts buttons on a canvas, and each click handler appends its button's name to one
 * shared string, so a test reads both the number and the order of clicks from it. Presses and
 * releases run the engine on by a frame, which is why the expected scales and delays count from
 * there. The click comes at the end of the release stage, so time has to pass between lifting the
 * finger and checking for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "engine/render/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "ui/ui_controls_test_support.h"
#include "ui/ux_button.h"
#include "ui/ux_button_animator.h"

using namespace Velnora;

namespace {

constexpr engine::Color NORMAL{0.2f, 0.6f, 1.0f, 1.0f};
// The alpha of 0.4 is checked twice: as part of the graphic's colour and as the alpha of the
// canvas group.
constexpr engine::Color DISABLED{0.5f, 0.5f, 0.5f, 0.4f};

// Two 200 x 200 buttons side by side: A at (100, 100), B at (600, 100).
class BaseButtonTest : public UiControlsTest {
protected:
    // Builds a square button whose x and 100 give its corner, so A covers 100 to 300 both ways.
    // The fields are filled while the construction scope is open; it closes on return.
    template <class Button = UXButton>
    Button* MakeButton(const std::string& name, float x,
                       BaseButton::AnimationType type = BaseButton::AnimationType::Tween) {
        engine::Engine::ConstructionScope scope(engine);
        engine::Image* image = AddImage(name, &canvas->GetTransform(), x, 100, 200, 200);
        auto* button = image->GetGameObject().AddComponent<Button>();
        button->graphic = image;
        button->canvasGroup = image->GetGameObject().AddComponent<engine::CanvasGroup>();
        button->normalColor = NORMAL;
        button->disabledColor = DISABLED;
        button->animationType = type;
        // The name is captured by value because the parameter is gone when the click comes.
        button->onClick.Add([this, name] { clicks += name; });
        return button;
    }
    float Scale(const BaseButton& button) const { return button.graphic->GetTransform().LocalScale().x; }

    std::string clicks;  // the names of the buttons that clicked, in order
};

// Where the finger is lifted after pressing A decides the click.
struct ReleaseCase {
    const char* name;
    glm::vec2 releasePoint;
    std::string clicks;
};

// Lets GoogleTest print the case by name when it reports a failure.
std::ostream& operator<<(std::ostream& out, const ReleaseCase& c) { return out << c.name; }

class BaseButtonReleaseTest : public BaseButtonTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(BaseButtonReleaseTest, SquashesAndClicksOnlyWhenReleasedOverThePressedButton) {
    UXButton* a = MakeButton("A", 100);
    MakeButton("B", 600);

    Press({200, 200});
    engine.RunSeconds(0.1);
    EXPECT_FLOAT_EQ(Scale(*a), 0.9f);

    Release(GetParam().releasePoint);
    // The release has run one frame, about 0.017 s of its 0.04 s, so the scale must lie strictly
    // between squashed and full size.
    EXPECT_GT(Scale(*a), 0.9f);
    EXPECT_LT(Scale(*a), 1.0f);
    EXPECT_EQ(clicks, "");  // the click waits for the end of the release animation
    engine.RunSeconds(0.1);
    EXPECT_FLOAT_EQ(Scale(*a), 1.0f);
    EXPECT_EQ(clicks, GetParam().clicks);
}

// A is pressed in each case. (250, 150) is still inside A, (700, 200) is inside B, which covers x
// from 600 to 800, and (500, 800) is inside neither.
INSTANTIATE_TEST_SUITE_P(BaseButton, BaseButtonReleaseTest,
                         ::testing::Values(ReleaseCase{"SameButton", {250, 150}, "A"},
                                           ReleaseCase{"OtherButton", {700, 200}, ""},
                                           ReleaseCase{"NothingThere", {500, 800}, ""}),
                         [](const auto& test) { return test.param.name; });

TEST_F(BaseButtonTest, NotInteractableNeitherAnimatesNorClicks) {
    UXButton* a = MakeButton("A", 100);
    a->SetInteractable(false);
    Press({200, 200});
    // Six frames make 0.1 s, the time a squash needs to reach 0.9; checking each frame also
    // catches a brief twitch.
    for (int i = 0; i < 6; ++i) {
        engine.RunFrame();
        EXPECT_FLOAT_EQ(Scale(*a), 1.0f);
    }
    Release({200, 200});
    engine.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(Scale(*a), 1.0f);
    EXPECT_EQ(clicks, "");
}

TEST_F(BaseButtonTest, PressDuringTheReleaseAnimationCompletesItAtOnce) {
    UXButton* a = MakeButton("A", 100);
    Press({200, 200});
    engine.RunSeconds(0.1);
    Release({200, 200});
    EXPECT_EQ(clicks, "");

    Press({200, 200});  // one frame into the 0.04 s release
    // The second press finishes the running release, so its click arrives now and not at the end
    // of the 0.04 s.
    EXPECT_EQ(clicks, "A");
    engine.RunSeconds(0.1);
    EXPECT_FLOAT_EQ(Scale(*a), 0.9f);  // and the new squash has played out
}

TEST_F(BaseButtonTest, InteractableSetsColourAndGroupAlpha) {
    UXButton* a = MakeButton("A", 100);
    a->SetInteractable(false);
    EXPECT_FALSE(a->Interactable());
    EXPECT_EQ(a->graphic->GetColor(), DISABLED);
    EXPECT_FLOAT_EQ(a->canvasGroup->Alpha(), 0.4f);

    a->SetInteractable(true);
    EXPECT_EQ(a->graphic->GetColor(), NORMAL);
    EXPECT_FLOAT_EQ(a->canvasGroup->Alpha(), 1.0f);

    // The field is written directly here, so the colour has to come from the explicit change call.
    a->interactable = false;
    a->OnInteractableChange();
    EXPECT_EQ(a->graphic->GetColor(), DISABLED);

    // Without its canvas group the button can't apply the state, and it throws.
    a->canvasGroup.Reset();
    EXPECT_THROW(a->SetInteractable(true), std::logic_error);
}

// Both keys hold scale 1, so the clip moves nothing; the test needs it just for its name.
engine::Animator::ClipRef ScaleClip(const char* name) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->duration = 0.5f;
    clip->tracks.push_back(
        {"", engine::AnimatedProperty::LocalScale, {{0.0f, glm::vec3(1.0f)}, {0.5f, glm::vec3(1.0f)}}});
    return clip;
}

TEST_F(BaseButtonTest, AnimatorModeFiresTriggersAndClicksAfterItsDelay) {
    auto* a = MakeButton<UXButtonAnimator>("A", 100, BaseButton::AnimationType::Animator);
    auto* animator = a->GetGameObject().AddComponent<engine::Animator>();
    animator->AddTransition("PointerDown", ScaleClip("Down"));
    animator->AddTransition("PointerUp", ScaleClip("Up"));
    a->animator = animator;
    EXPECT_EQ(a->pointerDownTriggerParameter, engine::Animator::StringToHash("PointerDown"));
    EXPECT_EQ(a->pointerUpTriggerParameter, engine::Animator::StringToHash("PointerUp"));

    Press({200, 200});
    EXPECT_EQ(animator->CurrentClip()->name, "Down");
    Release({200, 200});
    EXPECT_EQ(animator->CurrentClip()->name, "Up");
    engine.RunFrames(3);  // 0.067 s after the release
    EXPECT_EQ(clicks, "");
    engine.RunFrame();  // 0.083 s
    EXPECT_EQ(clicks, "A");
    EXPECT_EQ(a->tween, nullptr);  // no tween in this mode

    Press({200, 200});  // released elsewhere: the trigger still plays, no click
    Release({500, 800});
    EXPECT_EQ(animator->CurrentClip()->name, "Up");
    engine.RunSeconds(0.2);
    EXPECT_EQ(clicks, "A");

    // A tap, then within the click's delay a press released elsewhere: the later release cancels
    // the click still waiting.
    Tap({200, 200});
    Press({200, 200});
    Release({500, 800});
    engine.RunSeconds(0.2);
    EXPECT_EQ(clicks, "A");

    a->SetEnableAnimator(false);
    EXPECT_FALSE(a->EnableAnimator());
    EXPECT_TRUE(engine::Log::Contains("Enable property: False"));
}

}  // namespace
