#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "ads/ads_content.h"
#include "ads/ads_data.h"
#include "ads/ads_dummy_canvas.h"
#include "ads/ads_dummy_controller.h"
#include "ads/ads_manager.h"
#include "ads/ads_manager_init_module.h"
#include "core/content_library.h"
#include "core/initialiser.h"
#include "core/project_init_settings.h"
#include "core/tween_init_module.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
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

// What a show's caller receives, in order.
struct Results {
    std::vector<bool> received;
    auto Callback() {
        return [this](bool result) { received.push_back(result); };
    }
};
