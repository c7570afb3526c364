/*
 * Checks the settings column that unfolds from a gear button: which options get a place, how they
 * move and how bad content is reported. Tests describe the column as a list of entries, which is
 * turned into a panel through a template, then press the gear and run frames until the movement
 * ends. Stored settings and ads settings are shared state that the buttons read, so a test sets
 * them before it builds the panel. The content tests at the end stand apart and feed faulty text
 * straight to the loaders.
 */
#include "ui/settings_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ads_data.h"
#include "ads/ads_manager.h"
#include "ads/ads_manager_init_module.h"
#include "core/audio_controller.h"
#include "core/audio_settings.h"
#include "core/content_library.h"
#include "core/prefs_settings.h"
#include "engine/platform/content.h"
#include "engine/scene/template.h"
#include "engine/scene/time.h"
#include "ui/settings_fade_animation.h"
#include "ui/settings_gdpr_button.h"
#include "ui/settings_leaderboard_button.h"
#include "ui/settings_link_button.h"
#include "ui/settings_panel_config.h"
#include "ui/settings_position_animation.h"
#include "ui/settings_scale_animation.h"
#include "ui/settings_sound_toggle_button.h"
#include "ui/settings_vibration_toggle_button.h"
#include "ui/ui_content.h"
#include "ui/ui_controls_test_support.h"

using namespace Velnora;

namespace {

// The first place in the column is (X, Y), and each further one lies SPACE lower: -200, -340, -480
// and so on.
constexpr float X = -7.0f;
constexpr float Y = -200.0f;
constexpr float SPACE = 140.0f;

// A scale unfold: 0.1 s before the first button, 0.1 s between buttons, 0.2 s each.
std::shared_ptr<SettingsScaleAnimation> Quick() {
    auto animation = std::make_shared<SettingsScaleAnimation>();
    animation->initialDelay = 0.1f;
    animation->elementDelay = 0.1f;
    animation->elementMovementDuration = 0.2f;
    return animation;
}

// The settings column on a plain canvas: stored settings, the audio controller with a (silent)
// button sound, and a panel built from a list of buttons the way the screen template builds it.
class SettingsPanelTest : public UiControlsTest {
protected:
    // Settings are ready before a test body starts, so a test can store a volume or a vibration
    // switch and then start the audio.
    SettingsPanelTest() {
        prefs = PrefsSettings::FromContent(
            engine::ContentNode::LoadFile(std::string(LOTBREAK_TEST_CONTENT_DIR) + "/settings.json", "settings.json"));
        prefs->Init();
        audioSettings.sounds.buttonSound =
            std::make_shared<engine::AudioClip>("button", std::vector<float>(100), 1, 1000);
    }

    // Kept out of the constructor so that a test can first store the values the audio should start
    // from.
    void StartAudio() { audio.Init(&audioSettings, engine::GameObject::Create("Audio")); }

    // The ads settings as the start-up leaves them, asking for consent or not.
    static void StartAds(bool consentRequired) {
        // Must run before the panel is built, because the places in the column depend on whether
        // consent is required.
        auto settings = std::make_shared<AdsData>();
        settings->isGDPREnabled = consentRequired;
        AdsManagerInitModule module;
        module.settings = settings;
        AdsManager::Init(module, false);
    }

    // One entry of the panel's list: a button of kind T (set up by `setUp`), or a missing one.
    using Entry = std::function<SettingsButtonBase*(engine::Transform& column)>;

    // Returns a recipe, not a button: nothing is created until the panel's template calls it with
    // the column as parent. The name and the set-up function are therefore captured by value.
    template <class T>
    static Entry Button(const char* name, std::function<void(T&)> setUp = {}) {
        return [name, setUp](engine::Transform& column) -> SettingsButtonBase* {
            auto* rect = AddRect(name, &column, {1, 1}, {1, 1}, {1, 0.5f}, {0, 0}, {100, 100});
            auto* button = rect->GetGameObject().template AddComponent<T>();
            // Picks the set-up by type at compile time, so fields that a kind of button doesn't
            // have are not touched. Toggles and the leaderboard button get an image.
            if constexpr (std::is_base_of_v<SettingsToggleButton, T> || std::is_same_v<T, SettingsLeaderboardButton>)
                button->imageRef = rect->GetGameObject().template AddComponent<engine::Image>();
            if constexpr (std::is_base_of_v<SettingsToggleButton, T>) {
                // The sprite names come from the button's name, such as "Sound_on" and
                // "Sound_off", which is how the tests tell the two states apart.
                button->activeSprite = std::string(name) + "_on";
                button->disableSprite = std::string(name) + "_off";
            }
            // Runs last, so a test's own set-up can override the values above.
            if (setUp) setUp(*button);
            return button;
        };
    }
    // An inactive link stands for an option that does not apply and should take no place.
    static Entry Link(const char* name, bool isActive) {
        return Button<SettingsLinkButton>(name, [isActive](SettingsLinkButton& link) {
            link.isActive = isActive;
            link.url = "https://lotbreak.example/page";
        });
    }
    // Stands for a list entry whose button is gone; it holds a null pointer.
    static Entry Missing() {
        return [](engine::Transform&) -> SettingsButtonBase* { return nullptr; };
    }

    // Builds the panel from a template and places it under the canvas. The lambda captures by
    // reference, which works because the template is also instantiated within this call.
    SettingsPanel* Build(std::vector<Entry> entries, std::shared_ptr<SettingsAnimation> animation = Quick()) {
        auto recipe = engine::MakeTemplate("Settings", [&](engine::GameObject& root) {
            auto* rect = root.AddComponent<engine::RectTransform>();
            rect->SetAnchorMin({1, 1});
            rect->SetAnchorMax({1, 1});
            auto* built = root.AddComponent<SettingsPanel>();
            built->mainRect.rect = rect;
            built->settingsAnimation = animation;
            built->xPanelPosition = X;
            built->yPanelPosition = Y;
            built->elementSpace = SPACE;
            // The list keeps the order of the entries, so a test can use an entry's position as
            // the button's index.
            for (const Entry& entry : entries) built->settingsButtonsInfo.push_back({entry(root.GetTransform())});
        });
        // The panel under test is looked up on the instantiated object and not taken from the
        // pointer used inside the recipe.
        panel = engine::Instantiate(recipe, &canvas->GetTransform())->GetComponent<SettingsPanel>();
        return panel;
    }

    // Gives null for a missing entry, so Shown and Sprite must not be asked about one.
    SettingsButtonBase* ButtonAt(std::size_t i) const { return panel->SettingsButtonsInfo()[i].SettingsButton(); }
    bool Shown(std::size_t i) const { return ButtonAt(i)->GetGameObject().ActiveSelf(); }
    // Needs a button with an image, which a plain link does not have.
    std::string Sprite(std::size_t i) const { return ButtonAt(i)->GetComponent<engine::Image>()->SpriteName(); }
    // Frames until the column stops moving (at most `seconds`).
    void Settle(double seconds = 3.0) {
        // The time limit makes a column that won't stop end in a failed check instead of an
        // endless loop. Unscaled time keeps the limit working whatever the time scale is.
        const double until = engine::Time::UnscaledTime() + seconds;
        while (panel->isAnimationActive && engine::Time::UnscaledTime() < until) engine.RunFrame();
    }

    std::unique_ptr<PrefsSettings> prefs;
    AudioSettings audioSettings;
    // Declared after audioSettings, whose address it is given, so it is destroyed before them.
    AudioController audio;
    SettingsPanel* panel = nullptr;
};

struct ColumnCase {
    const char* name;
    bool consentRequired;
    // One element for each entry in the list, in the same order.
    std::vector<std::optional<glm::vec2>> places;  // nullopt: no place in the column
};

std::ostream& operator<<(std::ostream& out, const ColumnCase& c) { return out << c.name; }

class SettingsColumnTest : public SettingsPanelTest, public ::testing::WithParamInterface<ColumnCase> {};

// The options that do not apply take no place: the others close up under each other, and only
// they come out when the column unfolds.
TEST_P(SettingsColumnTest, LaysOutOnlyTheOptionsThatApply) {
    const ColumnCase& c = GetParam();
    StartAudio();
    StartAds(c.consentRequired);
    // Sound, leaderboard and privacy apply in both cases. The consent button depends on the ads
    // settings, and the hidden link is always left out.
    Build({Button<SettingsSoundToggleButton>("Sound"), Button<SettingsLeaderboardButton>("Leaderboard"),
           Button<SettingsGDPRButton>("Consent"), Link("Hidden", false), Link("Privacy", true)});

    ASSERT_EQ(panel->ButtonPositions().size(), c.places.size());
    for (std::size_t i = 0; i < c.places.size(); ++i) {
        SCOPED_TRACE(i);
        // The index counts all entries, including those without a place.
        EXPECT_EQ(ButtonAt(i)->index, static_cast<int>(i));
        EXPECT_FALSE(Shown(i));
        // An option without a place still has an entry in the list of positions, and it stays at
        // (0, 0).
        EXPECT_EQ(panel->ButtonPositions()[i], c.places[i].value_or(glm::vec2(0.0f)));
    }

    panel->SettingsButton();
    Settle();
    EXPECT_TRUE(panel->IsActiveSettingsButton());
    for (std::size_t i = 0; i < c.places.size(); ++i) {
        SCOPED_TRACE(i);
        // Being shown has to match having a place, so a hidden option that comes out fails just
        // like one that stays away.
        EXPECT_EQ(Shown(i), c.places[i].has_value());
        if (c.places[i]) {
            EXPECT_EQ(ButtonAt(i)->ButtonRect()->AnchoredPosition(), *c.places[i]);
        }
    }
}

// When consent isn't needed, the privacy link moves up to third place at -200 - 280 = -480. When
// it is, the consent button takes that place and the link goes to -620.
INSTANTIATE_TEST_SUITE_P(Consent, SettingsColumnTest,
                         ::testing::Values(ColumnCase{"NotRequired",
                                                      false,
                                                      {glm::vec2(X, Y), glm::vec2(X, Y - SPACE), std::nullopt,
                                                       std::nullopt, glm::vec2(X, Y - 2 * SPACE)}},
                                           ColumnCase{
                                               "Required",
                                               true,
                                               {glm::vec2(X, Y), glm::vec2(X, Y - SPACE), glm::vec2(X, Y - 2 * SPACE),
                                                std::nullopt, glm::vec2(X, Y - 3 * SPACE)}}),
                         [](const auto& test) { return test.param.name; });

// A missing button is named in the log; the buttons after it still get their places.
TEST_F(SettingsPanelTest, AMissingButtonIsLoggedAndTheRestIsLaidOut) {
    StartAudio();
    Build({Button<SettingsSoundToggleButton>("Sound"), Missing(), Link("Privacy", true)});
    EXPECT_EQ(engine::Log::Count(SettingsPanel::MISSING_BUTTON_LINE), 1);
    // The missing entry keeps its slot with (0, 0) but uses up no space, so the link comes
    // directly below the sound button at -340.
    EXPECT_EQ(panel->ButtonPositions(), (std::vector<glm::vec2>{{X, Y}, {0, 0}, {X, Y - SPACE}}));

    panel->SettingsButton();
    Settle();
    // Entry 1 is skipped because there is no button to ask.
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(2));
}

// Taps on the gear while the column moves change nothing; once it has settled the next tap folds
// it and the one after unfolds it again.
TEST_F(SettingsPanelTest, TheGearIgnoresTapsWhileTheColumnMoves) {
    StartAudio();
    Build({Button<SettingsSoundToggleButton>("Sound"), Button<SettingsVibrationToggleButton>("Vibration"),
           Link("Privacy", true)});

    panel->SettingsButton();
    EXPECT_TRUE(panel->isAnimationActive);
    // Twenty frames are 0.33 s. The first button moves from 0.1 to 0.3 s and the third is not due
    // in place until 0.5 s.
    engine.RunFrames(20);  // the first button is out, the others on their way
    ASSERT_TRUE(Shown(0));
    panel->SettingsButton();
    // Had the tap counted, the column would now be folding and this would be false.
    EXPECT_TRUE(panel->IsActiveSettingsButton());
    Settle();
    EXPECT_FALSE(panel->isAnimationActive);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(Shown(i)) << i;

    panel->SettingsButton();
    // The state flips as soon as the fold begins, while the buttons are still visible.
    EXPECT_FALSE(panel->IsActiveSettingsButton());
    engine.RunFrames(2);
    panel->SettingsButton();  // ignored: still folding
    Settle();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i)) << i;
    EXPECT_FALSE(panel->IsActiveSettingsButton());

    panel->SettingsButton();
    Settle();
    EXPECT_TRUE(panel->IsActiveSettingsButton());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(Shown(i)) << i;
}

// Hiding the backing rectangle folds the column at once, even on its way out, and leaves the gear
// free for the next unfold.
TEST_F(SettingsPanelTest, HidingThePanelFoldsTheColumnAtOnce) {
    StartAudio();
    Build({Button<SettingsSoundToggleButton>("Sound"), Link("Privacy", true)});
    EXPECT_TRUE(SettingsPanel::IsPanelActive());
    panel->SettingsButton();
    // Ten frames are 0.17 s, so the first button is out but still moving when the panel is hidden.
    engine.RunFrames(10);
    ASSERT_TRUE(Shown(0));

    SettingsPanel::HidePanel(true);
    // No frame is run before these checks: the flags and the scale must change within the call
    // itself.
    EXPECT_FALSE(SettingsPanel::IsPanelActive());
    EXPECT_FALSE(panel->isAnimationActive);
    EXPECT_FALSE(panel->IsActiveSettingsButton());
    EXPECT_EQ(panel->GetTransform().LocalScale().x, 0.0f);
    // One second is far longer than this column needs to unfold, so an animation still running
    // would have brought a button back by now.
    engine.RunFrames(60);
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));

    SettingsPanel::ShowPanel(true);
    EXPECT_EQ(panel->GetTransform().LocalScale().x, 1.0f);
    // This works only if hiding has cleared the moving state, since a gear tap is ignored while
    // the column moves.
    panel->SettingsButton();
    Settle();
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
}

// From a stored volume of 0.35 the sound starts on; off silences it, on again means full volume.
TEST_F(SettingsPanelTest, TheSoundToggleComesBackAtFullVolume) {
    // Stored before the audio starts. Any volume above zero should count as on, and 0.35 differs
    // from both values the toggle sets.
    PrefsSettings::SetFloat(Key::Volume, 0.35f);
    StartAudio();
    Build({Button<SettingsSoundToggleButton>("Sound")});
    panel->SettingsButton();
    Settle();
    auto* sound = static_cast<SettingsSoundToggleButton*>(ButtonAt(0));
    EXPECT_TRUE(sound->isActive);
    EXPECT_EQ(Sprite(0), "Sound_on");

    sound->OnClick();
    EXPECT_FALSE(sound->isActive);
    EXPECT_EQ(Sprite(0), "Sound_off");
    // The playing volume and the stored one are both checked, because the toggle has to change
    // them together.
    EXPECT_EQ(AudioController::GetVolume(), 0.0f);
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.0f);

    sound->OnClick();
    EXPECT_TRUE(sound->isActive);
    EXPECT_EQ(Sprite(0), "Sound_on");
    // The earlier 0.35 is not brought back.
    EXPECT_EQ(AudioController::GetVolume(), 1.0f);
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 1.0f);
}

// The vibration switch starts from the stored switch and stores every flip.
TEST_F(SettingsPanelTest, TheVibrationToggleFollowsTheStoredSwitch) {
    // Stored before the audio starts, so the button has to pick up this value and not a default.
    PrefsSettings::SetBool(Key::Vibration, false);
    StartAudio();
    Build({Button<SettingsVibrationToggleButton>("Vibration")});
    panel->SettingsButton();
    Settle();
    auto* vibration = static_cast<SettingsVibrationToggleButton*>(ButtonAt(0));
    EXPECT_FALSE(vibration->isActive);
    EXPECT_EQ(Sprite(0), "Vibration_off");

    vibration->OnClick();
    EXPECT_EQ(Sprite(0), "Vibration_on");
    // The running controller and the stored setting must agree after the flip.
    EXPECT_TRUE(AudioController::IsVibrationEnabled());
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
}

// Each animation asset: what a button looks like as it starts out and once it is in place, and
// when the column is done moving, both ways.
struct AnimationCase {
    const char* name;
    // A function and not a finished animation, so each test run gets an asset of its own.
    std::function<std::shared_ptr<SettingsAnimation>()> make;
    // The animated value of a button placed at `place`: a group's alpha, the distance from its
    // place, or its scale.
    std::function<float(SettingsButtonBase&, glm::vec2 place)> probe;
    // Also the value expected again after the fold, so both directions are checked against the
    // same pair.
    float out;  // the value off the column
    float in;   // the value in its place
};

std::ostream& operator<<(std::ostream& out, const AnimationCase& c) { return out << c.name; }

class SettingsAnimationTest : public SettingsPanelTest, public ::testing::WithParamInterface<AnimationCase> {};

// The hidden link sits between active ones on purpose: it must add no delay, or the last button
// would finish at 0.6 s and not at 0.5 s.
TEST_P(SettingsAnimationTest, UnfoldsButtonByButtonAndFoldsFromTheLast) {
    const AnimationCase& c = GetParam();
    StartAudio();
    Build(
        {Button<SettingsSoundToggleButton>("Sound"), Link("Hidden", false), Link("Privacy", true), Link("Terms", true)},
        c.make());
    // Positions in the list of the options that apply; 1 is the hidden link.
    const std::vector<std::size_t> active{0, 2, 3};
    auto probe = [&](std::size_t i) { return c.probe(*ButtonAt(i), panel->ButtonPositions()[i]); };

    // Counts the end calls, so one that comes twice is noticed as well as one that is missing.
    int done = 0;
    double doneAt = 0.0;
    auto callback = [&] {
        ++done;
        doneAt = engine::Time::UnscaledTime();
    };
    const double start = engine::Time::UnscaledTime();
    // The animation is started directly and not through the gear, so that the test can pass in its
    // own callback.
    panel->StartRoutine(panel->settingsAnimation->Show(callback));
    // Stops at the first frame that shows the button, and gives up after 20 frames, or 0.33 s.
    for (int frame = 0; frame < 20 && !Shown(0); ++frame) engine.RunFrame();
    ASSERT_TRUE(Shown(0));
    // The button can appear only on a frame, so the start delay of 0.1 s is allowed one and a half
    // frames either way.
    EXPECT_NEAR(engine::Time::UnscaledTime() - start, 0.1, 1.5 / 60.0);
    EXPECT_EQ(probe(0), c.out);  // it comes out where its tween starts
    // The second active button is not due before 0.2 s.
    EXPECT_FALSE(Shown(2));
    // The last button starts at 0.1 + 2 * 0.1 s and takes 0.2 s.
    engine.RunSeconds(1.0);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(doneAt - start, 0.5, 2.0 / 60.0);
    for (std::size_t i : active) EXPECT_NEAR(probe(i), c.in, 1e-4f) << i;
    // The hidden link stays away even after the whole column is out.
    EXPECT_FALSE(Shown(1));

    const double hideStart = engine::Time::UnscaledTime();
    panel->StartRoutine(panel->settingsAnimation->Hide(callback));
    // After 0.1 s of folding the first button must still be there, because it is the last to
    // leave.
    engine.RunFrames(6);
    EXPECT_TRUE(Shown(0));  // the last one goes first
    engine.RunSeconds(1.0);
    EXPECT_EQ(done, 2);
    // Folding takes as long as unfolding: 0.5 s for three active buttons.
    EXPECT_NEAR(doneAt - hideStart, 0.5, 2.0 / 60.0);
    for (std::size_t i : active) {
        EXPECT_FALSE(Shown(i)) << i;
        EXPECT_NEAR(probe(i), c.out, 1e-4f) << i;
    }
}

// All three assets use the same delays of 0.1 s and a movement of 0.2 s, so the times in the test
// hold for each of them.
INSTANTIATE_TEST_SUITE_P(Assets, SettingsAnimationTest,
                         ::testing::Values(AnimationCase{"Fade",
                                                         [] {
                                                             auto fade = std::make_shared<SettingsFadeAnimation>();
                                                             fade->initialDelay = fade->elementDelay = 0.1f;
                                                             fade->elementFadeDuration = 0.2f;
                                                             return fade;
                                                         },
                                                         [](SettingsButtonBase& button, glm::vec2) {
                                                             // The test's own button recipe adds no canvas group,
                                                             // so the probe relies on one being there by the time
                                                             // the column is built.
                                                             return button.GetComponent<engine::CanvasGroup>()->Alpha();
                                                         },
                                                         0.0f, 1.0f},
                                           AnimationCase{"Position",
                                                         [] {
                                                             auto slide = std::make_shared<SettingsPositionAnimation>();
                                                             slide->initialDelay = slide->elementDelay = 0.1f;
                                                             slide->elementMovementDuration = 0.2f;
                                                             // This is the distance to the right of its place at
                                                             // which a button starts, hence the expected 300 off
                                                             // the column and 0 in place.
                                                             slide->offsetPosition = 300.0f;
                                                             return slide;
                                                         },
                                                         [](SettingsButtonBase& button, glm::vec2 place) {
                                                             // Measured from the button's own place, so the
                                                             // result is the same for all buttons.
                                                             return button.ButtonRect()->AnchoredPosition().x - place.x;
                                                         },
                                                         300.0f, 0.0f},
                                           AnimationCase{"Scale",
                                                         [] { return std::shared_ptr<SettingsAnimation>(Quick()); },
                                                         [](SettingsButtonBase& button, glm::vec2) {
                                                             return button.GetTransform().LocalScale().x;
                                                         },
                                                         0.0f, 1.0f}),
                         [](const auto& test) { return test.param.name; });

// With no option to show, the column is done right after the start delay.
TEST_F(SettingsPanelTest, AColumnWithNothingToShowIsDoneAfterTheStartDelay) {
    StartAudio();
    Build({Link("Hidden", false)});
    panel->SettingsButton();
    // Five frames are 0.083 s, just short of the 0.1 s delay; two more make 0.117 s, just past it.
    engine.RunFrames(5);
    EXPECT_TRUE(panel->isAnimationActive);
    engine.RunFrames(2);
    EXPECT_FALSE(panel->isAnimationActive);
    EXPECT_FALSE(Shown(0));
}

// Content that cannot be used names its file and field.
struct ContentCase {
    const char* name;
    const char* kind;  // the asset kind the text is read as
    // The fields without the outer braces and without the kind, which the test puts around them.
    const char* text;
    // The path the error must name, with an index for list elements, as in "links[0].url".
    const char* field;
};

std::ostream& operator<<(std::ostream& out, const ContentCase& c) { return out << c.name; }

// Has no canvas or panel, so the test creates the engine itself.
class SettingsContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(SettingsContentTest, NamesTheField) {
    const ContentCase& c = GetParam();
    engine::Engine engine{TestConfig()};
    ContentLibrary library;
    RegisterUiContent(library);
    // Gives, for example, {"kind": "SettingsFadeAnimation", "initialDelay": 0, ...}.
    const std::string text = std::string("{\"kind\": \"") + c.kind + "\", " + c.text + "}";
    const engine::ContentNode node = engine::ContentNode::Parse(text, "settings_test.json");
    try {
        // Chooses the loader by kind. Whatever is neither the panel nor the fade is read as a
        // position animation, so a case of a new kind needs a branch of its own.
        if (std::string_view(c.kind) == SettingsPanelConfig::KIND) SettingsPanelConfig::FromContent(node, library);
        else if (std::string_view(c.kind) == SettingsFadeAnimation::KIND) SettingsFadeAnimation::FromContent(node);
        else SettingsPositionAnimation::FromContent(node);
        // Reached only when the loader accepts the faulty text. An exception of another type is
        // not caught here, and GoogleTest reports it as a failure.
        FAIL() << "no content error";
    } catch (const engine::ContentError& error) {
        EXPECT_EQ(error.File(), "settings_test.json");
        EXPECT_EQ(error.Field(), c.field) << error.what();
    }
}

// Each text has a single fault, so the field named in the error can't come from anything else. For
// two links of one name, the second is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Bad, SettingsContentTest,
    ::testing::Values(
        ContentCase{"AnimationOfAnotherKind", "SettingsPanelConfig",
                    R"("animation": "color_debug_settings.json", "links": [])", "animation"},
        ContentCase{"NoAnimation", "SettingsPanelConfig", R"("animation": null, "links": [])", "animation"},
        ContentCase{"AddressNotForTheBrowser", "SettingsPanelConfig",
                    R"("animation": "settings_animations/fade.json",
                        "links": [{"name": "A", "caption": "A", "url": "file:///etc/passwd"}])",
                    "links[0].url"},
        ContentCase{"LinkWithoutCaption", "SettingsPanelConfig",
                    R"("animation": "settings_animations/fade.json",
                        "links": [{"name": "A", "caption": "", "url": "https://a.example"}])",
                    "links[0].caption"},
        ContentCase{"TwoLinksOfOneName", "SettingsPanelConfig",
                    R"("animation": "settings_animations/fade.json",
                        "links": [{"name": "A", "caption": "A", "url": "https://a.example/p"},
                                  {"name": "A", "caption": "B", "url": "https://a.example/q"}])",
                    "links[1].name"},
        ContentCase{"NegativeDelay", "SettingsFadeAnimation",
                    R"("initialDelay": 0, "elementDelay": -0.1, "elementFadeDuration": 0.2)", "elementDelay"},
        ContentCase{"UnknownEasing", "SettingsFadeAnimation",
                    R"("initialDelay": 0, "elementDelay": 0, "elementFadeDuration": 0.2, "showEasing": "Wobbly")",
                    "showEasing"},
        ContentCase{"NoOffset", "SettingsPositionAnimation",
                    R"("initialDelay": 0, "elementDelay": 0, "elementMovementDuration": 0.2)", "offsetPosition"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
