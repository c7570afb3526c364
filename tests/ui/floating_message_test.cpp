/*
 * Checks the toast message from its installation to its disappearance. The fixture installs it
 * through an initialiser module, then the tests show messages, step the engine and read the
 * window's scale, alpha and active state. A message pops up from scale 0, holds, fades and is then
 * hidden, and the tests measure these stages in unscaled time. Installation has to come first,
 * since a message without the module ends up in the log alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "core/content_library.h"
#include "core/initialiser.h"
#include "core/project_init_settings.h"
#include "engine/base/log.h"
#include "engine/platform/content.h"
#include "engine/scene/time.h"
#include "test_support.h"
#include "ui/floating_message.h"
#include "ui/ui_content.h"
#include "ui/ui_controls_test_support.h"

using namespace Velnora;

namespace {

constexpr const char* NETWORK_ERROR = "Network error. Please try again later";

// The toast installed the way the game does it: an initialiser running the module read from
// content, on a phone-sized screen.
class FloatingMessageTest : public UiControlsTest {
protected:
    // Registers the UI content before the module is created from it, and looks up the message
    // after the construction scope has closed. It returns void because ASSERT_NE can't be used in
    // a function that returns a value.
    void Install() {
        engine::Screen::SetSize(1080, 1920);
        RegisterUiContent(library);
        auto settings = std::make_shared<ProjectInitSettings>();
        settings->initModules.push_back(library.CreateModule(engine::ContentNode::Parse(
            R"({"type": "FloatingMessageInitModule", "canvas": "FloatingMessageCanvas"})", "init.json")));
        {
            engine::Engine::ConstructionScope scope(engine);
            engine::GameObject::Create("Initialiser")->AddComponent<Initialiser>()->initSettings = settings;
        }
        message = FloatingMessage::Instance();
        ASSERT_NE(message, nullptr);
        engine.RunFrame();
    }
    bool Shown() const { return message->windowRect->GetGameObject().ActiveInHierarchy(); }
    float WindowScale() const { return message->windowRect->GetTransform().LocalScale().x; }
    float Alpha() const { return message->windowCanvasGroup->Alpha(); }

    ContentLibrary library;
    FloatingMessage* message = nullptr;
};

TEST_F(FloatingMessageTest, WithoutTheModuleOnlyLogs) {
    // Announced beforehand, or the error line provoked here would fail the test when it ends.
    ExpectErrorLines("[Floating Message]: ShowMessage() method has called, but module isn't initialized!");
    FloatingMessage::ShowMessage(NETWORK_ERROR, 1.0f);
    engine.RunSeconds(0.5);
    const auto lines = engine::Log::Lines();
    // The message itself is logged first and the error second; the half second shows that nothing
    // more follows.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].text, "[Floating Message]: Network error. Please try again later");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[1].text,
              "[Floating Message]: ShowMessage() method has called, but module isn't initialized! Add Floating "
              "Message module to Project Init Settings.");
}

TEST_F(FloatingMessageTest, TheModuleInstallsAHiddenToastUnderTheInitialiser) {
    Install();
    engine::GameObject& overlay = message->GetGameObject();
    EXPECT_EQ(overlay.GetTransform().Parent(), &Initialiser::InitialiserObject()->GetTransform());
    EXPECT_EQ(overlay.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(Shown());
    auto module = library.CreateModule(
        engine::ContentNode::Parse(R"({"type": "FloatingMessageInitModule", "canvas": "FloatingMessageCanvas"})", "x"));
    EXPECT_EQ(module->moduleName, "Floating Message");
}

// When the stages of a message end, in unscaled seconds from the call.
struct TimingCase {
    const char* name;
    float multiplier;
    float timeScale;
    // With multiplier 1 the pop ends at 0.2 s, the hold lasts until 0.65 s and the fade takes
    // another 0.5 s, to 1.15 s.
    double popEnd, fadeStart, goneAfter;
};

std::ostream& operator<<(std::ostream& out, const TimingCase& c) { return out << c.name; }

class FloatingMessageTimingTest : public FloatingMessageTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(FloatingMessageTimingTest, PopsHoldsFadesAndGoes) {
    const TimingCase& c = GetParam();
    Install();
    engine::Time::SetTimeScale(c.timeScale);
    FloatingMessage::ShowMessage(NETWORK_ERROR, c.multiplier);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(WindowScale(), 0.0f);
    EXPECT_EQ(message->floatingText->GetText(), NETWORK_ERROR);

    // Unscaled time is used because game time stands still in the case with time scale 0.
    const double start = engine::Time::UnscaledTime();
    float peak = 0.0f;
    double peakAt = 0.0, fadeAt = 0.0, goneAt = 0.0;
    // The 5 s limit keeps a toast that stays up from hanging the test; goneAt would then be near 5
    // and fail its check.
    while (Shown() && engine::Time::UnscaledTime() - start < 5.0) {
        engine.RunFrame();
        const double now = engine::Time::UnscaledTime() - start;
        // A strict comparison keeps the first frame that reached the peak, so peakAt marks the end
        // of the pop and not a later frame.
        if (WindowScale() > peak) {
            peak = WindowScale();
            peakAt = now;
        }
        // Zero means that no fade has been seen yet, so only the first frame below full alpha is
        // noted.
        if (fadeAt == 0.0 && Alpha() < 1.0f) fadeAt = now;
        goneAt = now;
    }
    constexpr double FRAMES = 2.0 / 60.0;
    // The pop overshoots full size to 1.1. The small tolerance allows for a peak that falls
    // between two frames.
    EXPECT_NEAR(peak, 1.1f, 0.002f);
    EXPECT_NEAR(peakAt, c.popEnd, FRAMES);
    EXPECT_NEAR(fadeAt, c.fadeStart, FRAMES);
    EXPECT_NEAR(goneAt, c.goneAfter, FRAMES);
}

// The multiplier stretches every stage, so 2 turns 0.65 s into 1.3 s. A paused game changes
// nothing.
INSTANTIATE_TEST_SUITE_P(FloatingMessage, FloatingMessageTimingTest,
                         ::testing::Values(TimingCase{"Normal", 1.0f, 1.0f, 0.2, 0.65, 1.15},
                                           TimingCase{"Doubled", 2.0f, 1.0f, 0.4, 1.3, 2.3},
                                           TimingCase{"GamePaused", 1.0f, 0.0f, 0.2, 0.65, 1.15}),
                         [](const auto& test) { return test.param.name; });

TEST_F(FloatingMessageTest, ThePanelFramesTheTextAFrameLater) {
    Install();
    FloatingMessage::ShowMessage(NETWORK_ERROR, 1.0f);
    engine.RunFrame();
    const engine::Text& text = *message->floatingText;
    const engine::RectTransform& panel = *message->panelImage->GetRectTransform();
    ASSERT_GT(text.PreferredWidth(), 0.0f);
    // The panel is 30 wider and 25 higher than the text and shares its position.
    EXPECT_FLOAT_EQ(panel.SizeDelta().x, text.PreferredWidth() + 30.0f);
    EXPECT_FLOAT_EQ(panel.SizeDelta().y, text.PreferredHeight() + 25.0f);
    EXPECT_EQ(panel.AnchoredPosition(), text.GetRectTransform()->AnchoredPosition());
}

TEST_F(FloatingMessageTest, ATapFadesItAwayAtOnce) {
    Install();
    FloatingMessage::ShowMessage(NETWORK_ERROR, 1.0f);
    // At 0.3 s the message is still holding, as its own fade would start at 0.65 s.
    engine.RunSeconds(0.3);
    Tap(CentreOf(*message->floatingText));
    EXPECT_LT(Alpha(), 1.0f);
    // The fade after a tap is shorter than the usual 0.5 s: it is still running after 0.25 s and
    // over after 0.35 s, well before the untouched end at 1.15 s.
    engine.RunSeconds(0.25);
    EXPECT_TRUE(Shown());
    engine.RunSeconds(0.1);
    EXPECT_FALSE(Shown());
}

TEST_F(FloatingMessageTest, ANewMessageReplacesTheOneShowing) {
    Install();
    FloatingMessage::ShowMessage("first", 1.0f);
    engine.RunSeconds(0.9);  // fading
    FloatingMessage::ShowMessage("second", 1.0f);
    EXPECT_EQ(message->floatingText->GetText(), "second");
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(WindowScale(), 0.0f);
    // The first message would have gone at 1.15 s, and this is 1.95 s after its call. The second
    // has its own 1.15 s, so it still shows at 1.05 s and is gone at 1.2 s.
    engine.RunSeconds(1.05);  // the first message's end has passed
    EXPECT_TRUE(Shown());
    engine.RunSeconds(0.15);
    EXPECT_FALSE(Shown());
}

}  // namespace
