#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "ads/admob_handler.h"
#include "ads/ads_content.h"
#include "ads/ads_data.h"
#include "ads/ads_dummy_canvas.h"
#include "ads/ads_dummy_controller.h"
#include "ads/ads_manager.h"
#include "ads/ads_manager_init_module.h"
#include "ads/local_admob_screen.h"
#include "ads/local_admob_sdk.h"
#include "core/content_library.h"
#include "core/initialiser.h"
#include "core/project_init_settings.h"
#include "core/tween_init_module.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/ui/rect_transform.h"
#include "test_support.h"

// Settings with every format on the dummy network, the information lines on and a 30 s interval.
inline std::shared_ptr<AdsData> DummySettings() {
    auto settings = std::make_shared<AdsData>();
    settings->bannerType = AdvertisingModules::Dummy;
    settings->interstitialType = AdvertisingModules::Dummy;
    settings->rewardedVideoType = AdvertisingModules::Dummy;
    settings->systemLogs = true;
    settings->interstitialShowingDelay = 30.0f;
    return settings;
}

// The game's start-up with the ads module: the initialiser with the tween host and the ads manager,
// created and started (one frame run).
class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        RegisterAdsContent(library);
        Restart();
    }
    ~AdsTest() override { game.reset(); }

    // A fresh engine: a fresh game with nothing set up.
    void Restart() {
        game.reset();
        auto config = TestConfig();
        config.dataFolder = data.Path();
        game = std::make_unique<engine::Engine>(config);
        engine::Log::Clear();
    }

    void StartUp(std::shared_ptr<AdsData> settings, bool loadAdOnStart = true, bool withCanvas = true) {
        auto init = std::make_shared<Velnora::ProjectInitSettings>();
        init->initModules.push_back(std::make_unique<Velnora::TweenInitModule>());
        auto ads = std::make_unique<AdsManagerInitModule>();
        ads->settings = std::move(settings);
        if (withCanvas) ads->dummyCanvasTemplate = library.FindTemplate(AdsDummyCanvas::TEMPLATE_NAME);
        ads->loadAdOnStart = loadAdOnStart;
        module = ads.get();
        init->initModules.push_back(std::move(ads));
        game->LoadScene(engine::Scene{
            "Startup", [init] {
                engine::GameObject::Create("Initialiser")->AddComponent<Velnora::Initialiser>()->initSettings = init;
            }});
        game->RunFrame();
    }

    AdsDummyController* Controller() const { return game->FindObjectOfType<AdsDummyController>(true); }
    static bool Active(const engine::Ref<engine::GameObject>& panel) { return panel && panel->ActiveSelf(); }

    TempFolder data;
    Velnora::ContentLibrary library;
    std::unique_ptr<engine::Engine> game;
    AdsManagerInitModule* module = nullptr;  // owned by the initialiser's module list
};

// Settings with every format on the AdMob network, the information lines on and no interval
// between interstitials.
inline std::shared_ptr<AdsData> AdMobSettings() {
    auto settings = DummySettings();
    settings->bannerType = settings->interstitialType = settings->rewardedVideoType = AdvertisingModules::AdMob;
    settings->interstitialShowingDelay = 0.0f;
    return settings;
}

// The local advertising SDK, quick: it answers at once on its thread, its interstitial can be
// closed after half a second and its video pays after one.
inline LocalAdMobSdk::Options QuickSdk() {
    LocalAdMobSdk::Options options;
    options.latency = std::chrono::milliseconds(0);
    options.interstitialCloseDelay = 0.5f;
    options.rewardedVideoLength = 1.0f;
    return options;
}

// The game's start-up with every format on the AdMob network over the local SDK. Each Frame()
// waits, after the frame, until the SDK has sent every report it owes, so the reports reach the
// main-loop queue before the next frame, as they would on a quick network.
class AdMobTest : public AdsTest {
protected:
    void StartAdMob(LocalAdMobSdk::Options options = QuickSdk(), std::shared_ptr<AdsData> settings = AdMobSettings()) {
        auto local = std::make_unique<LocalAdMobSdk>(options);
        sdk = local.get();
        AdMobSdk::Install(std::move(local));
        StartUp(std::move(settings));
        sdk->WaitIdle();
    }

    void Frame() {
        game->RunFrame();
        sdk->WaitIdle();
    }
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += engine::Engine::DEFAULT_FRAME) Frame();
    }

    static AdMobHandler& Handler() {
        return static_cast<AdMobHandler&>(*AdsManager::GetActiveHandler(AdvertisingModules::AdMob));
    }

    // Loads of `format` asked for from the `from`-th on.
    std::vector<LocalAdMobSdk::LoadRecord> Loads(LocalAdMobSdk::AdFormat format, std::size_t from = 0) const {
        std::vector<LocalAdMobSdk::LoadRecord> loads;
        std::vector<LocalAdMobSdk::LoadRecord> all = sdk->Loads();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].format == format) loads.push_back(all[i]);
        return loads;
    }

    // Whether an active object of that name is on the screen.
    bool Shown(const char* name) const { return game->Find(name) != nullptr; }

    // Taps the active UI element of that name as a finger does.
    void Tap(const char* name) {
        engine::GameObject* object = game->Find(name);
        ASSERT_NE(object, nullptr) << name;
        glm::vec2 centre = object->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        engine::Input::QueuePointerPressed(0, centre);
        engine::Input::QueuePointerReleased(0, centre);
        Frame();
    }

    LocalAdMobSdk* sdk = nullptr;  // installed, owned by AdMobSdk
};

// What a show's caller receives, in order.
struct Results {
    std::vector<bool> received;
    auto Callback() {
        return [this](bool result) { received.push_back(result); };
    }
};
