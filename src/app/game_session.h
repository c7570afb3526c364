#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/advertising_modules.h"
#include "ads/local_admob_sdk.h"
#include "app/game_boot.h"
#include "core/content_library.h"
#include "engine/audio/audio_backend.h"
#include "engine/scene/engine.h"

// One run of the game: the engine, the content library, the start-up scene and, after the first
// frame (when the initialiser has started its services), the game scene. The windowless app, the
// bot and the end-to-end tests all play through it.
class GameSession {
public:
    struct Options {
        std::filesystem::path dataFolder;     // empty: the default data folder
        std::filesystem::path contentFolder;  // empty: the default content folder
        std::optional<std::uint32_t> seed;
        int screenWidth = 1080;
        int screenHeight = 1920;
        int notch = 0;                  // rows of pixels at the top outside the safe area, like a phone's notch
        std::filesystem::path account;  // empty: not signed in to game services
        int accountLatency = 1;         // frames the account takes to answer a request
        bool persistentPrefs = true;
        bool devPanel = false;  // show the HUD's developer panel (level jumps)
        // Ask for the ads consent at the first start whatever the ads settings say, as where the
        // law requires it (their isGDPREnabled).
        bool askConsent = false;
        // The network serving every ad format the ads settings switch on; none: as the settings say.
        std::optional<AdvertisingModules> adNetwork;
        // How the local AdMob SDK behaves; none: its defaults.
        std::optional<LocalAdMobSdk::Options> adMobSdk;
        // Where sounds play; empty: silent (headless).
        std::function<std::unique_ptr<engine::AudioBackend>()> audioBackend;
    };

    // Loads the start-up scene; a content error is thrown from here.
    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& Engine() { return *engine_; }
    Velnora::ContentLibrary& Library() { return *library_; }

    // One frame of `seconds`; the first one is followed by loading the game scene.
    void RunFrame(double seconds);
    // The application is about to end: components hear OnApplicationQuit once.
    void Quit();

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Velnora::ContentLibrary> library_;
    std::unique_ptr<GameBoot> boot_;
};
