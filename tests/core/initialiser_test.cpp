/*
 * Checks how a project starts up from JSON settings: the fixture writes content files to a
 * temporary folder, a ContentLibrary turns them into a list of modules, and a scene puts those
 * settings on an Initialiser. Loading the scene runs the create phase for the whole list, and the
 * first frame after it runs the start phase. The test modules report through the global `calls`,
 * while most other results are read from the log or from static state such as Initialiser, Screen
 * and Tween, so the fixture empties the list and the log first. The tests of the core extensions
 * and the timestamp do without the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/color_debug_settings.h"
#include "core/content_library.h"
#include "core/core_extensions.h"
#include "core/frame_rate_init_module.h"
#include "core/initialiser.h"
#include "core/service_init_modules.h"
#include "core/time_utils.h"
#include "core/tween.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/scene/engine.h"
#include "test_support.h"

using namespace Velnora;

namespace {

// Shared record of module calls, in the order they happen. It is global because the library's
// factories create the modules, so a test never holds one it could ask.
std::vector<std::string> calls;

// A module that records its two calls.
class RecordingModule : public InitModule {
public:
    void CreateComponent(Initialiser&) override { calls.push_back(moduleName + ".Create"); }
    void StartInit(Initialiser&) override { calls.push_back(moduleName + ".Start"); }
};

// Each test gets its own folder, engine and library. RecordingModule has to be registered before a
// test loads settings, because an unknown module type makes the load throw a ContentError.
class InitialiserTest : public ::testing::Test {
protected:
    InitialiserTest() : engine(MakeConfig()) {
        calls.clear();
        engine::Log::Clear();
        library.RegisterModuleKind("RecordingModule", [](const engine::ContentNode& entry, ContentLibrary&) {
            auto module = std::make_unique<RecordingModule>();
            module->moduleName = entry.Get<std::string>("moduleName");
            return module;
        });
    }
    engine::EngineConfig MakeConfig() {
        auto config = TestConfig();
        config.contentFolder = content.Path();
        return config;
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before anything loads it. Writing the same name again replaces the old
    // text.
    void Write(const std::string& name, const std::string& text) { std::ofstream(content.Path() / name) << text; }

    // A scene holding one initialiser with the module list of `settingsFile`.
    engine::Scene SceneWith(const std::string& name, const std::string& settingsFile) {
        // The settings are loaded when the Scene value is built, not when the engine loads it, so
        // bad content throws here. The lambda captures them by value because it runs after this
        // function has returned.
        auto settings = library.LoadAsset<ProjectInitSettings>(settingsFile);
        return engine::Scene{name, [settings] {
                                 auto* initialiser =
                                     engine::GameObject::Create("Initialiser")->AddComponent<Initialiser>();
                                 // This assignment comes after AddComponent has returned, so the
                                 // tests rely on the modules being created later in the scene load
                                 // and not inside AddComponent.
                                 initialiser->initSettings = settings;
                             }};
    }

    // Must stay declared before `engine`: members are constructed in declaration order, and
    // MakeConfig reads content.Path() while the engine is being initialised.
    TempFolder content;
    engine::Engine engine;
    ContentLibrary library;
};

TEST_F(InitialiserTest, ModulesRunInListOrderInTwoPhases) {
    Write("init.json", R"({"kind": "ProjectInitSettings", "initModules": [
        {"type": "RecordingModule", "moduleName": "first"},
        {"type": "RecordingModule", "moduleName": "second"}]})");
    engine.LoadScene(SceneWith("start", "init.json"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Create", "second.Create"}));
    EXPECT_TRUE(Initialiser::IsInititalized());
    EXPECT_FALSE(Initialiser::IsStartInitialized());
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NEVER_SLEEP);
    ASSERT_NE(Initialiser::InitialiserObject(), nullptr);

    bool firstAdsRequested = false;
    // The flag was just seen to be false, so a loader called at once would fail the expectation
    // inside it. It has to run during the next frame, after the start phase is marked as done. It
    // captures a local by reference and so is valid only while this test body runs.
    Initialiser::SetFirstAdsLoader([&] {
        EXPECT_TRUE(Initialiser::IsStartInitialized());
        firstAdsRequested = true;
    });
    engine.RunFrame();
    // Both creates come before the first start. Handling one module completely before the next
    // would give first.Create, first.Start instead.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Create", "second.Create", "first.Start", "second.Start"}));
    EXPECT_TRUE(Initialiser::IsStartInitialized());
    EXPECT_TRUE(firstAdsRequested);
}

TEST_F(InitialiserTest, ASecondSceneWithItsOwnInitialiserLeavesOne) {
    Write("init.json",
          R"({"kind": "ProjectInitSettings", "initModules": [{"type": "RecordingModule", "moduleName": "m"}]})");
    engine.LoadScene(SceneWith("start", "init.json"));
    engine.RunFrame();
    // Kept to compare identity later: the first scene's object must outlive the scene change, and
    // the newcomer must be the one that goes.
    engine::GameObject* first = Initialiser::InitialiserObject();
    calls.clear();

    engine.LoadScene(SceneWith("game", "init.json"));
    // Start calls come in a frame, not in the load, so frames must run before an empty list proves
    // that the duplicate started nothing.
    engine.RunFrames(2);
    EXPECT_TRUE(calls.empty());
    // The log is not cleared between scenes, so the count adds up: 1 after the second scene, 2
    // after the third.
    EXPECT_EQ(engine::Log::Count("[Initialiser]: Game is already initialized!"), 1);
    EXPECT_EQ(engine.FindObjectsOfType<Initialiser>().size(), 1u);
    EXPECT_EQ(Initialiser::InitialiserObject(), first);
    // The duplicate going away leaves the game initialised: a third scene is refused too.
    EXPECT_TRUE(Initialiser::IsInititalized());
    engine.LoadScene(SceneWith("third", "init.json"));
    engine.RunFrame();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(engine::Log::Count("[Initialiser]: Game is already initialized!"), 2);
}

// With the automatic flag a 90 Hz display gives 90. Without it the same display gives the default
// of 60, and an explicit default of 30 holds on a 120 Hz display, with the battery-save value of
// 60 not applied.
TEST_F(InitialiserTest, FrameRateFollowsTheDisplayOnlyWhenAsked) {
    struct Case {
        std::string module;
        int refreshRate;
        int expected;
    };
    for (const Case& c :
         {Case{R"({"type": "FrameRateInitModule", "setFrameRateAutomatically": true})", 90, 90},
          Case{R"({"type": "FrameRateInitModule"})", 90, 60},
          Case{R"({"type": "FrameRateInitModule", "defaultFrameRate": 30, "batterySaveFrameRate": 60})", 120, 30}}) {
        SCOPED_TRACE(c.module);
        // Set before Init, which picks the target. The target is static and carries over between
        // cases, but neighbouring cases expect different values (90, 60, 30), so a module that
        // left it untouched would be noticed.
        engine::Screen::SetCurrentRefreshRate(c.refreshRate);
        ContentLibrary fresh;
        Write("rate.json", R"({"kind": "ProjectInitSettings", "initModules": [)" + c.module + "]}");
        auto settings = fresh.LoadAsset<ProjectInitSettings>("rate.json");
        auto* initialiser = engine::GameObject::Create("probe")->AddComponent<Initialiser>();
        // Called directly, with no scene load or frame before the check, so the target must be set
        // within Init itself.
        settings->Init(*initialiser);
        EXPECT_EQ(engine::Application::TargetFrameRate(), c.expected);
    }
}

// In both lists the bad entries come before the good one, so finding the colours and the Overlay
// at the end proves that an error skips one entry and stops neither the list nor the next module.
TEST_F(InitialiserTest, DataAssetsAndTemplatesReportMissingEntriesAndGoOn) {
    ExpectErrorLines("[Initialiser]: Custom prefab can't be null!");
    ExpectErrorLines("[Initialiser]: Object plain should implement IInitialized interface!");
    ExpectErrorLines("[Initialiser]: Scriptable object can't be null!");
    Write("colors.json", R"({"kind": "ColorDebugSettings", "colorInfos": [
        {"colorEnum": "WarmOrange", "colorValue": "#F5A04A"}, {"colorEnum": "VeryLightYellow", "colorValue": "#FFFEB7"},
        {"colorEnum": "Turquoise", "colorValue": "#40E0D0"}, {"colorEnum": "DirtyViollet", "colorValue": "#7A5C8A"}]})");
    Write("plain.json", R"({"kind": "GameSettings"})");
    // Template names are resolved while the settings load, so Overlay must be registered before
    // SceneWith reads init.json; otherwise the load throws.
    library.RegisterTemplate(engine::MakeTemplate("Overlay", nullptr));
    Write("init.json", R"({"kind": "ProjectInitSettings", "initModules": [
        {"type": "DataAssetInitModule", "initObjects": [null, "plain.json", "colors.json"]},
        {"type": "TemplateInitModule", "templates": [null, "Overlay"]}]})");
    engine.LoadScene(SceneWith("start", "init.json"));

    EXPECT_TRUE(engine::Log::Contains("[Initialiser]: Scriptable object can't be null!"));
    EXPECT_TRUE(engine::Log::Contains("[Initialiser]: Object plain should implement IInitialized interface!"));
    ASSERT_NE(ColorDebugSettings::instance, nullptr);
    // #FFFEB7 splits into FF, FE and B7, that is 255, 254 and 183, each divided by 255.
    EXPECT_EQ(ColorDebugSettings::instance->GetColorByEnum(ColorDebugSettings::CustomColor::VeryLightYellow),
              engine::Color(1.0f, 254 / 255.0f, 183 / 255.0f));
    auto lines = engine::Log::Lines();
    auto inited =
        std::find_if(lines.begin(), lines.end(), [](auto& line) { return line.text == "ColorDebug => Inited"; });
    // Stops the test here if the line is absent, since the checks below dereference the iterator.
    ASSERT_NE(inited, lines.end());
    EXPECT_TRUE(inited->style.bold);
    EXPECT_EQ(inited->style.color, "#FFFEB7");

    EXPECT_TRUE(engine::Log::Contains("[Initialiser]: Custom prefab can't be null!"));
    EXPECT_NE(Initialiser::InitialiserObject()->GetTransform().Find("Overlay"), nullptr);
}

TEST_F(InitialiserTest, TweenModulePutsTheHostOnTheInitialiser) {
    Write("init.json", R"({"kind": "ProjectInitSettings", "initModules": [
        {"type": "TweenInitModule", "tweensUpdateCount": 12, "tweensPhysicsUpdateCount": 3}]})");
    engine.LoadScene(SceneWith("start", "init.json"));
    auto* host = Initialiser::InitialiserObject()->GetComponent<Tween>();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->UpdateTweens().size(), 12u);
    EXPECT_EQ(host->FixedTweens().size(), 3u);
    // The settings give no count for late tweens, and the pool is then empty.
    EXPECT_EQ(host->LateTweens().size(), 0u);
}

// A module after the tween module starts a routine while the scene has not yet woken the host.
engine::RoutineHandle startedRoutine;
class RoutineModule : public InitModule {
public:
    void CreateComponent(Initialiser&) override {
        // The lambda is called at once and captures nothing. A capture would live in the temporary
        // lambda, which is gone by the time the suspended routine resumes.
        startedRoutine = Tween::InvokeRoutine([]() -> engine::Routine {
            calls.push_back("routine.begin");
            co_await engine::NextFrame{};
            calls.push_back("routine.end");
        }());
    }
};

// TweenInitModule is listed first so that its host exists when the second module asks for a
// routine. The routine runs up to its co_await during the load, and the rest follows once frames
// run.
TEST_F(InitialiserTest, ARoutineStartedByAModuleBeforeTheHostWakesRuns) {
    library.RegisterModuleKind(
        "RoutineModule", [](const engine::ContentNode&, ContentLibrary&) { return std::make_unique<RoutineModule>(); });
    Write("init.json", R"({"kind": "ProjectInitSettings", "initModules": [
        {"type": "TweenInitModule"}, {"type": "RoutineModule"}]})");
    // Cleared so that a valid handle afterwards can only come from this load.
    startedRoutine = {};
    engine.LoadScene(SceneWith("start", "init.json"));
    EXPECT_TRUE(startedRoutine);
    EXPECT_EQ(calls, std::vector<std::string>{"routine.begin"});
    engine.RunFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"routine.begin", "routine.end"}));
    EXPECT_EQ(Tween::Instance(), Initialiser::InitialiserObject()->GetComponent<Tween>());
    EXPECT_FALSE(engine::Log::Contains("[Tween]"));
}

// The field path counts entries from zero: in the last case the audio module is second in the
// list, so the error names initModules[1].
TEST_F(InitialiserTest, ContentErrorsNameTheFileAndTheField) {
    struct Case {
        std::string file;
        std::string message;
    };
    for (
        const Case& c : {
            Case{R"({"kind": "ProjectInitSettings", "initModules": [{"type": "Nope"}]})",
                 "content error in bad.json, field \"initModules[0].type\": unknown module type \"Nope\""},
            Case{
                R"({"kind": "ProjectInitSettings", "initModules": [{"type": "TemplateInitModule", "templates": ["Ghost"]}]})",
                "content error in bad.json, field \"initModules[0].templates[0]\": no template is called \"Ghost\""},
            Case{
                R"({"kind": "ProjectInitSettings", "initModules": [{"type": "FrameRateInitModule", "defaultFrameRate": 75}]})",
                "content error in bad.json, field \"initModules[0].defaultFrameRate\": must be 30, 60, 90 or 120"},
            Case{R"({"kind": "Mystery"})", "content error in bad.json, field \"kind\": unknown asset kind \"Mystery\""},
            // The audio controller reads the settings as it is made: the settings must be loaded first.
            Case{R"({"kind": "ProjectInitSettings", "initModules": [{"type": "TweenInitModule"},
                    {"type": "AudioControllerInitModule", "audioSettings": null}]})",
                 "content error in bad.json, field \"initModules[1].type\": comes before the PrefsInitModule, but the "
                 "audio controller reads the volume and vibration settings as it is made"},
        }) {
        // A new library holds nothing from the previous bad.json, which had the same name. It
        // lacks the fixture's RecordingModule, so the cases use built-in module types.
        ContentLibrary fresh;
        Write("bad.json", c.file);
        try {
            fresh.LoadAsset("bad.json");
            // Reached only if the load did not throw. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << "accepted: " << c.file;
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST_F(InitialiserTest, DisabledServiceModulesOnlyLog) {
    Write("init.json", R"({"kind": "ProjectInitSettings", "initModules": [
        {"type": "AppsFlyerInitModule", "developerKey": "", "appleID": ""}, {"type": "FacebookInitModule"},
        {"type": "FirebaseInitModule"}, {"type": "FirebaseDynamicLinksInitModule"},
        {"type": "FirebaseMessagesInitModule"}, {"type": "OneSignalInitModule", "androidAppID": "x"}]})");
    engine.LoadScene(SceneWith("start", "init.json"));
    engine.RunFrame();
    EXPECT_TRUE(engine::Log::Contains("MODULE_FIREBASE define is disabled"));
    EXPECT_TRUE(engine::Log::Contains("MODULE_FIREBASE_DYNAMIC_LINKS or MODULE_FIREBASE"));
    EXPECT_TRUE(engine::Log::Contains("MODULE_FIREBASE_MESSAGES or MODULE_FIREBASE"));
    // The manager component is added even though the service modules here do no more than log.
    EXPECT_NE(Initialiser::InitialiserObject()->GetComponent<FacebookManager>(), nullptr);
}

TEST(CoreExtensions, RangesAlphaAndComponents) {
    std::vector<int> three{1, 2, 3};
    EXPECT_TRUE(CoreExtensions::IsInRange(three, 2));
    EXPECT_FALSE(CoreExtensions::IsInRange(three, 3));
    EXPECT_FALSE(CoreExtensions::IsInRange(three, -1));
    // The element type is spelled out because it cannot be deduced from nullptr.
    EXPECT_TRUE(CoreExtensions::IsNullOrEmpty<int>(nullptr));
    EXPECT_TRUE(CoreExtensions::IsNullOrEmpty(std::vector<int>{}));
    // The argument's type picks the scale: the integer 51 is a byte, 51 / 255 = 0.2, while the
    // float 0.5 below is taken as it is.
    EXPECT_FLOAT_EQ(CoreExtensions::SetAlpha(engine::Color::White(), 51).a, 0.2f);
    EXPECT_FLOAT_EQ(CoreExtensions::SetAlpha(engine::Color::White(), 0.5f).a, 0.5f);
    EXPECT_EQ(CoreExtensions::SetY(glm::vec3(1, 2, 3), 9.0f), glm::vec3(1, 9, 3));
    EXPECT_EQ(CoreExtensions::AddToY(glm::vec3(1, 2, 3), 1.0f), glm::vec3(1, 3, 3));
    EXPECT_EQ(CoreExtensions::AddToX(glm::vec2(1, 2), 1.0f), glm::vec2(2, 2));

    engine::Engine engine(TestConfig(5));
    auto* object = engine::GameObject::Create("o");
    auto* canvas = CoreExtensions::GetOrSetComponent<engine::Canvas>(*object);
    EXPECT_EQ(CoreExtensions::GetOrSetComponent<engine::Canvas>(*object), canvas);
    // The items are 1 to 3, so subtracting 1 turns a drawn value into its index, 0 to 2. Repeated
    // draws give a stray pick more chances to show.
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(CoreExtensions::IsInRange(three, CoreExtensions::GetRandomItem(three) - 1));
}

TEST(TimeUtils, TimestampIsTheLocalWallClock) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The expected value is shifted by the zone's offset: two hours east of UTC it is now + 7200.
    // The tolerance of 2 seconds covers the clock moving on between the two readings.
    double expected = static_cast<double>(now + local.tm_gmtoff);
    EXPECT_NEAR(TimeUtils::GetCurrentUnixTimestamp(), expected, 2.0);
}

}  // namespace
