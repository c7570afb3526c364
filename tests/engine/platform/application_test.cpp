/*
 * Exercises the static Application calls: opening web addresses, the back key, focus with pausing,
 * and the state a new engine begins with. The fixture holds an Engine, and tests that need to see
 * a frame from inside attach a Listener, whose recorded values are compared after the frames have
 * run. Application is reached through static calls, so a setting is not tied to the test that made
 * it. The fixture therefore takes the URL opener away at the end, and the last test checks that
 * building an Engine resets the frame settings and focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/scene/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

// Records OnApplicationFocus and whether the back key reads as pressed in each Update.
class Listener : public Component {
public:
    std::vector<bool> focus;
    std::vector<bool> backInUpdate;

protected:
    void Update() override { backInUpdate.push_back(Application::BackKeyPressed()); }
    void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
};

class ApplicationTest : public ::testing::Test {
protected:
    // An opener may capture locals of its test by reference, as the first test's does, so it must
    // not stay installed for a later OpenURL. This body runs before the engine member is
    // destroyed.
    ~ApplicationTest() override { Application::SetUrlOpener(nullptr); }
    Engine engine{TestConfig()};
};

TEST_F(ApplicationTest, OpensOnlyWebAddresses) {
    // Covers other schemes, an empty host with and without a path, a space and a line break inside
    // the address, empty text and a missing scheme.
    const char* refused[] = {"file:///etc/passwd",
                             "javascript:alert(1)",
                             "ftp://example.com/file",
                             "https://",
                             "http:///etc/passwd",
                             "https://example.com/a b",
                             "https://example.com/\n--rm",
                             "mailto:someone@example.com",
                             "",
                             "example.com"};
    std::vector<std::string> handedOver;
    Application::SetUrlOpener([&](const std::string& url) {
        handedOver.push_back(url);
        return true;
    });
    for (const char* url : refused) {
        // Cleared for each address, or the warning left by the one before would satisfy the check.
        Log::Clear();
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_TRUE(Log::Contains("OpenURL: only http and https addresses are opened")) << url;
    }
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(Application::LastOpenedUrl(), "");

    EXPECT_TRUE(Application::OpenURL("https://example.com/privacy?lang=en"));
    // The scheme is matched without regard to case, and the address is handed over as written, not
    // lowercased.
    EXPECT_TRUE(Application::OpenURL("HTTP://example.com/terms"));
    EXPECT_EQ(handedOver,
              (std::vector<std::string>{"https://example.com/privacy?lang=en", "HTTP://example.com/terms"}));
    EXPECT_EQ(Application::LastOpenedUrl(), "HTTP://example.com/terms");
}

TEST_F(ApplicationTest, HeadlessRecordsTheAddressAndAFailingOpenerWarns) {
    // No opener is installed here, yet the call succeeds and keeps the address.
    EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
    EXPECT_EQ(Application::LastOpenedUrl(), "https://example.com/privacy");
    Application::SetUrlOpener([](const std::string&) { return false; });
    Log::Clear();
    EXPECT_FALSE(Application::OpenURL("https://example.com/terms"));
    EXPECT_TRUE(Log::Contains("OpenURL: the browser could not be started"));
}

TEST_F(ApplicationTest, BackKeyReadsPressedForOneFrame) {
    auto* listener = GameObject::Create("Listener")->AddComponent<Listener>();
    engine.RunFrame();
    Application::SetBackKeyPressed(true);  // between frames: it is for the next one
    engine.RunFrames(2);
    // The first frame ran before the press, the second sees it, and the third finds it cleared
    // though nothing called SetBackKeyPressed(false).
    EXPECT_EQ(listener->backInUpdate, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(Application::BackKeyPressed());
}

// A screen the platform shows over the game takes the back key while it is up; then the game has
// it again.
TEST_F(ApplicationTest, ABackKeyTakerGetsTheKeyInsteadOfTheGame) {
    auto* listener = GameObject::Create("Listener")->AddComponent<Listener>();
    int taken = 0;
    // The taker replaces itself while it is being called, so its caller has to cope with that. The
    // first press raises taken to 1 and the frame reads false; the second finds no taker and the
    // frame reads true.
    Application::SetBackKeyTaker([&taken] {
        ++taken;
        Application::SetBackKeyTaker({});  // its screen closes
    });
    Application::SetBackKeyPressed(true);
    engine.RunFrame();
    Application::SetBackKeyPressed(true);
    engine.RunFrame();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(listener->backInUpdate, (std::vector<bool>{false, true}));
}

TEST_F(ApplicationTest, FocusReachesComponentsAndPausesUnlessRunningInBackground) {
    auto* listener = GameObject::Create("Listener")->AddComponent<Listener>();
    engine.RunFrame();
    EXPECT_TRUE(Application::IsFocused());
    Application::SetFocused(false);
    Application::SetFocused(false);  // no change, no call
    // Pausing follows from focus and the background setting together: lost focus alone pauses, and
    // allowing background running lifts the pause while focus is still lost.
    EXPECT_TRUE(Application::IsPaused());
    Application::SetRunInBackground(true);
    EXPECT_FALSE(Application::IsPaused());
    Application::SetFocused(true);
    // No frame runs between the focus changes and this check, so the callbacks must have arrived
    // by the time SetFocused returns.
    EXPECT_EQ(listener->focus, (std::vector<bool>{false, true}));
}

// A plain TEST, because the fixture would keep its own engine alive throughout, while here the
// first engine must be gone before the second is built.
TEST(ApplicationStateTest, StartsFreshWithEachEngine) {
    {
        Engine engine(TestConfig());
        Application::SetVSyncCount(1);
        Application::SetTargetFrameRate(30);
        Application::SetFocused(false);
        // Shows that the setting took hold, so the 0 below comes from a reset.
        EXPECT_EQ(Application::VSyncCount(), 1);
    }
    Engine engine(TestConfig());
    EXPECT_EQ(Application::VSyncCount(), 0);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_TRUE(Application::IsFocused());
}

}  // namespace
