#include "ads/gdpr_panel.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "ads/ads_test_support.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"
#include "scenes/consent_template.h"

namespace {

constexpr const char* PRIVACY = "https://lotbreak.example/privacy";
constexpr const char* TERMS = "https://lotbreak.example/terms";

std::shared_ptr<AdsData> ConsentSettings(bool required) {
    auto settings = DummySettings();
    settings->isGDPREnabled = required;
    settings->privacyLink = PRIVACY;
    settings->termsOfUseLink = TERMS;
    return settings;
}

// The ads manager started with the settings, then the game scene's consent window.
class ConsentWindow : public AdsTest {
protected:
    void Start(bool required) {
        StartUp(ConsentSettings(required));
        engine::Instantiate(ConsentTemplate::Create());
        game->RunFrame();
    }
    // A finger on the middle of the named button of the window.
    void Tap(const char* name) {
        engine::GameObject* button = game->Find(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->ActiveInHierarchy()) << name;
        const glm::vec2 point = button->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        PressFrame(*game, point);
        ReleaseFrame(*game, point);
    }
    static std::optional<int> StoredChoice() {
        if (!engine::Prefs::HasKey(AdsManager::GDPR_PREFS_KEY)) return std::nullopt;
        return engine::Prefs::GetInt(AdsManager::GDPR_PREFS_KEY, -1);
    }
};

struct StartCase {
    const char* name;
    bool required;
    std::optional<engine::PrefsStore::Value> stored;  // what the preferences hold at start
    bool asked;                                       // the window is up and the networks wait
    bool damaged = false;                             // the stored value is no choice
};

std::ostream& operator<<(std::ostream& out, const StartCase& c) { return out << c.name; }

class ConsentAtStart : public ConsentWindow, public ::testing::WithParamInterface<StartCase> {};

// The window asks only where consent is required and the player has not chosen; a stored value
// that is no choice (not the 0 or 1 a choice writes) is dropped with one warning and asked again.
TEST_P(ConsentAtStart, AsksOnlyWhileRequiredAndNotChosen) {
    const StartCase& c = GetParam();
    if (c.stored) {
        if (const int* value = std::get_if<int>(&*c.stored)) engine::Prefs::SetInt(AdsManager::GDPR_PREFS_KEY, *value);
        if (const float* value = std::get_if<float>(&*c.stored))
            engine::Prefs::SetFloat(AdsManager::GDPR_PREFS_KEY, *value);
        if (const auto* value = std::get_if<std::string>(&*c.stored))
            engine::Prefs::SetString(AdsManager::GDPR_PREFS_KEY, *value);
    }
    Start(c.required);
    EXPECT_EQ(GDPRPanel::IsPanelOpened(), c.asked);
    EXPECT_EQ(AdsManager::IsModuleInititalized(AdvertisingModules::Dummy), !c.asked);
    EXPECT_EQ(engine::Log::Count("[AdsManager]: Ignoring the stored GDPR_STATE, which is not 0 or 1"),
              c.damaged ? 1 : 0);
    EXPECT_EQ(AdsManager::IsGDPRStateExist(), c.stored && !c.damaged);
    game->RunSeconds(1.1);
    EXPECT_EQ(AdsManager::IsFirstAdLoaded(), !c.asked);
}

INSTANTIATE_TEST_SUITE_P(ConsentWindow, ConsentAtStart,
                         ::testing::Values(StartCase{"RequiredFirstStart", true, std::nullopt, true},
                                           StartCase{"RequiredAccepted", true, 1, false},
                                           StartCase{"RequiredDeclined", true, 0, false},
                                           StartCase{"NotRequired", false, std::nullopt, false},
                                           StartCase{"RequiredOutOfRange", true, 7, true, true},
                                           StartCase{"RequiredNegative", true, -1, true, true},
                                           StartCase{"RequiredText", true, std::string("yes"), true, true},
                                           StartCase{"RequiredFloat", true, 1.0f, true, true},
                                           StartCase{"NotRequiredDamaged", false, 2, false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

struct ChoiceCase {
    const char* button;
    int stored;
    bool state;
};

// Either choice is stored, closes the window and lets the waiting network start at once; the
// first ads follow at the next attempt of the first load.
TEST_F(ConsentWindow, EitherChoiceIsStoredClosesTheWindowAndStartsTheNetworks) {
    for (const ChoiceCase& c : {ChoiceCase{ConsentTemplate::ACCEPT_BUTTON_NAME, 0, false},
                                ChoiceCase{ConsentTemplate::DECLINE_BUTTON_NAME, 1, true}}) {
        SCOPED_TRACE(c.button);
        Restart();
        Start(true);
        game->RunSeconds(1.1);  // the first attempt found no consent
        EXPECT_EQ(AdsManager::InitAttemps(), 1);
        Tap(c.button);
        EXPECT_FALSE(GDPRPanel::IsPanelOpened());
        EXPECT_EQ(StoredChoice(), c.stored);
        EXPECT_EQ(AdsManager::GetGDPRState(), c.state);
        EXPECT_TRUE(AdsManager::IsModuleInititalized(AdvertisingModules::Dummy));
        EXPECT_FALSE(AdsManager::IsFirstAdLoaded());
        game->RunSeconds(2.0);  // the attempt 2 s after the first
        EXPECT_TRUE(AdsManager::IsFirstAdLoaded());
    }
}

TEST_F(ConsentWindow, TheLinksOpenTheSettingsAddressesAndKeepTheWindowUp) {
    Start(true);
    Tap(ConsentTemplate::PRIVACY_BUTTON_NAME);
    EXPECT_EQ(engine::Application::LastOpenedUrl(), PRIVACY);
    Tap(ConsentTemplate::TERMS_BUTTON_NAME);
    EXPECT_EQ(engine::Application::LastOpenedUrl(), TERMS);
    EXPECT_TRUE(GDPRPanel::IsPanelOpened());
    EXPECT_EQ(StoredChoice(), std::nullopt);
    EXPECT_FALSE(AdsManager::IsModuleInititalized(AdvertisingModules::Dummy));
}

// The settings' consent button reopens the window: a new choice replaces the stored one; closing
// it without a choice keeps the one there is.
TEST_F(ConsentWindow, ReopenedItTakesANewChoice) {
    engine::Prefs::SetInt(AdsManager::GDPR_PREFS_KEY, 0);
    Start(true);
    ASSERT_FALSE(GDPRPanel::IsPanelOpened());

    GDPRPanel::OpenWindow();
    EXPECT_TRUE(GDPRPanel::IsPanelOpened());
    Tap(ConsentTemplate::DECLINE_BUTTON_NAME);
    EXPECT_FALSE(GDPRPanel::IsPanelOpened());
    EXPECT_EQ(StoredChoice(), 1);

    GDPRPanel::OpenWindow();
    GDPRPanel::CloseWindow();
    EXPECT_FALSE(GDPRPanel::IsPanelOpened());
    EXPECT_EQ(StoredChoice(), 1);
}

// Whatever the phone, the dialog lies whole inside the safe area, below a notch.
TEST_F(ConsentWindow, TheDialogStaysInsideTheSafeArea) {
    struct Case {
        int width, height, notch;
    };
    for (const Case& c : {Case{1080, 1920, 0}, Case{1080, 1920, 200}, Case{540, 960, 100}, Case{1080, 2400, 150},
                          Case{1080, 1600, 150}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " notch " + std::to_string(c.notch));
        Restart();
        engine::Screen::SetSize(c.width, c.height);
        engine::Screen::SetTopInset(c.notch);
        Start(true);
        engine::GameObject* dialog = game->Find("Dialog");
        ASSERT_NE(dialog, nullptr);
        const engine::Rect rect = dialog->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(rect.x, 0.0f);
        EXPECT_GE(rect.y, 0.0f);
        EXPECT_LE(rect.x + rect.width, static_cast<float>(c.width));
        EXPECT_LE(rect.y + rect.height, static_cast<float>(c.height - c.notch));
        engine::Screen::SetTopInset(0);
    }
}

TEST_F(ConsentWindow, WithoutAWindowOpeningAndClosingDoNothing) {
    StartUp(ConsentSettings(true));
    ASSERT_EQ(GDPRPanel::Instance(), nullptr);
    GDPRPanel::OpenWindow();
    EXPECT_FALSE(GDPRPanel::IsPanelOpened());
    GDPRPanel::CloseWindow();
    EXPECT_FALSE(AdsManager::IsModuleInititalized(AdvertisingModules::Dummy));
}

}  // namespace
