#include "services/achievements_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/cloud_test_support.h"
#include "services/game_services.h"
#include "services/gpgs_ui_controller.h"
#include "services/local_game_services.h"
#include "services/play_games_controller.h"
#include "store/store_test_support.h"

namespace {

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

    AchievementsScreen* Screen() const { return run.engine->FindObjectOfType<AchievementsScreen>(true); }
    int ScreensCount() const {
        return static_cast<int>(run.engine->FindObjectsOfType<AchievementsScreen>(true).size());
    }
    // The rows shown on the screen now, as a player reads them.
    int VisibleRows() const {
        int rows = 0;
        for (auto* text : Screen()->GetGameObject().GetComponentsInChildren<engine::Text>())
            rows += text->GetGameObject().Name() == "Title" && text->GetText() != "ACHIEVEMENTS";
        return rows;
    }
    std::string ShownCount() const {
        for (auto* text : Screen()->GetGameObject().GetComponentsInChildren<engine::Text>(true))
            if (text->GetGameObject().Name() == "CountText") return text->GetText();
        return "";
    }
    void Tap(glm::vec2 point) {
        PressFrame(*run.engine, point);
        ReleaseFrame(*run.engine, point);
    }

    TempFolder data;
    GameRun run;
    LocalGameServices* services = nullptr;
    GPGSUIController* ui = nullptr;
    int gameTaps = 0;
};

// The test catalogue names no pictures.
AchievementRow Row(const char* id, const char* title, const char* description, bool unlocked) {
    return {id, title, description, "", "", unlocked};
}

TEST(AchievementsScreen, ListsTheAccountAsItOpensTakesNoTouchOfTheGameAndClosesOnItsButton) {
    CloudAccount account;
    account.Write("achievements", "TEST-ACHIEVEMENT-03", "100");
    account.Write("achievements", "TEST-ACHIEVEMENT-02", "50");           // on its way, not unlocked
    account.Write("achievements", "ACHIEVEMENT-OF-ANOTHER-GAME", "100");  // not one the game defines
    Phone phone(account.folder.Path());
    ASSERT_TRUE(phone.services->IsSignedIn());

    phone.ui->ButtonShowAchievements();
    EXPECT_TRUE(engine::Log::Contains("Showing Achievements"));
    phone.run.engine->RunFrame();
    ASSERT_NE(phone.Screen(), nullptr);
    EXPECT_TRUE(phone.Screen()->IsOpen());
    // In the order of the store's table, named after their products.
    EXPECT_EQ(phone.Screen()->Rows(), (std::vector<AchievementRow>{
                                          Row("TEST-ACHIEVEMENT-02", "Taxi skin", "Unlock the Taxi car skin", false),
                                          Row("TEST-ACHIEVEMENT-03", "Police skin", "Unlock the Police car skin", true),
                                          Row("TEST-ACHIEVEMENT-11", "Park skin", "Unlock the Park scenery", false)}));
    EXPECT_EQ(phone.ShownCount(), "1 / 3 unlocked");
    EXPECT_EQ(phone.VisibleRows(), 3);

    // The dim backdrop takes a tap beside the panel; the game below never hears it.
    phone.Tap({540, 20});
    EXPECT_EQ(phone.gameTaps, 0);
    EXPECT_TRUE(phone.Screen()->IsOpen());

    // Opened again after another unlock: the same screen, with the account as it is now.
    account.Write("achievements", "TEST-ACHIEVEMENT-11", "100");
    phone.ui->ButtonShowAchievements();
    phone.run.engine->RunFrame();
    EXPECT_EQ(phone.ScreensCount(), 1);
    EXPECT_EQ(phone.VisibleRows(), 3);
    EXPECT_TRUE(phone.Screen()->Rows()[2].unlocked);
    EXPECT_EQ(phone.ShownCount(), "2 / 3 unlocked");

    phone.Tap(phone.Screen()->CloseButton()->GetComponent<engine::RectTransform>()->ScreenRect().Center());
    EXPECT_FALSE(phone.Screen()->IsOpen());
    phone.Tap({540, 20});
    EXPECT_EQ(phone.gameTaps, 1);
}

TEST(AchievementsScreen, TheBackKeyClosesItInsteadOfQuittingTheGame) {
    CloudAccount account;
    Phone phone(account.folder.Path());
    phone.ui->ButtonShowAchievements();
    phone.run.engine->RunFrame();
    ASSERT_TRUE(phone.Screen()->IsOpen());

    engine::Application::SetBackKeyPressed(true);
    phone.run.engine->RunFrame();
    EXPECT_FALSE(phone.Screen()->IsOpen());
    EXPECT_FALSE(engine::Application::IsQuitRequested());

    engine::Application::SetBackKeyPressed(true);
    phone.run.engine->RunFrame();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST(AchievementsScreen, SignedOutNothingOpens) {
    Phone phone({});
    ASSERT_FALSE(phone.services->IsSignedIn());
    phone.ui->ButtonShowAchievements();
    GameServices::Sdk().ShowAchievements();  // even asked for directly
    phone.run.engine->RunFrame();
    EXPECT_TRUE(engine::Log::Contains("Not Signed in Achievements"));
    EXPECT_EQ(phone.Screen(), nullptr);
    phone.Tap({540, 960});
    EXPECT_EQ(phone.gameTaps, 1);
}

}  // namespace
