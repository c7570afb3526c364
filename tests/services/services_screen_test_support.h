#pragma once
#include <filesystem>
#include <string>

#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/game_services.h"
#include "services/gpgs_ui_controller.h"
#include "services/local_game_services.h"
#include "services/play_games_controller.h"
#include "store/store_test_support.h"

// The store and the game services of the game scene on one phone, signed in to `account` when it
// has a folder; a button of the game covers the whole screen below everything the services show.
struct Phone {
    explicit Phone(const std::filesystem::path& account) : run(data.Path()) {
        engine::Screen::SetSize(1080, 1920);
        run.CreateStore();
        services = &GameServices::UseAccount(account);
        engine::GameObject* object = engine::GameObject::Create("PlayGames");
        ui = object->AddComponent<GPGSUIController>();
        object->AddComponent<PlayGamesController>();

        engine::GameObject* hud = engine::GameObject::Create("Hud");
        hud->AddComponent<engine::RectTransform>();
        hud->AddComponent<engine::Canvas>();
        engine::GameObject* surface = engine::GameObject::Create("Surface", &hud->GetTransform());
        auto* rect = surface->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        surface->AddComponent<engine::Image>();
        surface->AddComponent<engine::Button>()->OnClick().Add([this] { ++gameTaps; });
        run.engine->RunFrames(3);  // the silent sign-in is answered
    }

    template <class Screen>
    Screen* Find() const {
        return run.engine->FindObjectOfType<Screen>(true);
    }
    template <class Screen>
    int Count() const {
        return static_cast<int>(run.engine->FindObjectsOfType<Screen>(true).size());
    }
    // The texts a player reads on `screen` now, by the names of their objects.
    static std::string Shown(const engine::Component& screen, const std::string& name) {
        for (auto* text : screen.GetGameObject().GetComponentsInChildren<engine::Text>())
            if (text->GetGameObject().Name() == name) return text->GetText();
        return "";
    }
    void Tap(glm::vec2 point) {
        PressFrame(*run.engine, point);
        ReleaseFrame(*run.engine, point);
    }
    void TapClose(const GameServicesScreen& screen) {
        Tap(screen.CloseButton()->GetComponent<engine::RectTransform>()->ScreenRect().Center());
    }

    TempFolder data;
    GameRun run;
    LocalGameServices* services = nullptr;
    GPGSUIController* ui = nullptr;
    int gameTaps = 0;
};
