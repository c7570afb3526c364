/*
 * Turns a set of options into a running game and takes it down again. The constructor creates the
 * engine first, then applies the options held in static state (screen, account, developer panel,
 * ad network and SDK), and lets GameBoot load the start-up scene last, so that scene finds them
 * all set. RunFrame then passes time to the engine and reports to the boot.
 */
#include "app/game_session.h"

#include "ads/ads_manager.h"
#include "ads/ads_manager_init_module.h"
#include "core/project_init_settings.h"
#include "engine/platform/files.h"
#include "engine/platform/screen.h"
#include "presentation/game_ui_controller.h"
#include "scenes/startup_scene.h"
#include "services/game_services.h"
#include "services/local_game_services.h"

namespace {

// The ads settings of the start-up modules require consent from now on, for this session's library.
void RequireAdsConsent(Velnora::ContentLibrary& library) {
    auto init = library.LoadAsset<Velnora::ProjectInitSettings>(StartupScene::INIT_SETTINGS_FILE);
    // Modules of another type, and ads modules without settings, are passed over.
    for (const auto& module : init->InitModules())
        if (auto* ads = dynamic_cast<AdsManagerInitModule*>(module.get()); ads && ads->settings)
            ads->settings->isGDPREnabled = true;
}

}  // namespace

GameSession::GameSession(const Options& options) {
    engine::EngineConfig config;
    config.seed = options.seed;
    config.dataFolder = options.dataFolder.empty() ? engine::files::DefaultDataFolder() : options.dataFolder;
    config.contentFolder = options.contentFolder;
    config.persistentPrefs = options.persistentPrefs;
    // A run that keeps no preferences leaves the folder uncreated here.
    if (options.persistentPrefs) engine::files::EnsurePrivateFolder(config.dataFolder);
    engine_ = std::make_unique<engine::Engine>(config);
    if (options.audioBackend) engine_->SetAudioBackend(options.audioBackend());
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    engine::Screen::SetTopInset(options.notch);
    if (!options.account.empty()) GameServices::UseAccount(options.account).SetDelay(options.accountLatency);
    GameUIController::devPanelEnabled = options.devPanel;
    if (options.adNetwork) AdsManager::UseNetwork(*options.adNetwork);
    if (options.adMobSdk) AdMobSdk::Install(std::make_unique<LocalAdMobSdk>(*options.adMobSdk));

    library_ = std::make_unique<Velnora::ContentLibrary>();
    // Stays empty unless consent is asked for, and GameBoot skips an empty function.
    std::function<void(Velnora::ContentLibrary&)> adjust;
    if (options.askConsent) adjust = RequireAdsConsent;
    boot_ = std::make_unique<GameBoot>(*engine_, *library_, adjust);
}

GameSession::~GameSession() {
    // The scene's objects go before the assets their templates point into.
    engine_.reset();
    library_.reset();
}

void GameSession::RunFrame(double seconds) {
    engine_->RunFrame(seconds);
    // Follows the engine's frame, so the start-up scene gets one whole frame before the game scene
    // loads.
    boot_->FrameDone();
}

void GameSession::Quit() { engine_->SendApplicationQuit(); }
