#include "services/achievements_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "services/cloud_test_support.h"
#include "services/services_screen_test_support.h"

namespace {

AchievementsScreen* Screen(const Phone& phone) { return phone.Find<AchievementsScreen>(); }

// The rows shown on the screen now, as a player reads them.
int VisibleRows(const Phone& phone) {
    int rows = 0;
    for (auto* text : Screen(phone)->GetGameObject().GetComponentsInChildren<engine::Text>())
        rows += text->GetGameObject().Name() == "Title" && text->GetText() != "ACHIEVEMENTS";
    return rows;
}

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
    ASSERT_NE(Screen(phone), nullptr);
    EXPECT_TRUE(Screen(phone)->IsOpen());
    // In the order of the store's table, named after their products.
    EXPECT_EQ(Screen(phone)->Rows(), (std::vector<AchievementRow>{
                                         Row("TEST-ACHIEVEMENT-02", "Taxi skin", "Unlock the Taxi car skin", false),
                                         Row("TEST-ACHIEVEMENT-03", "Police skin", "Unlock the Police car skin", true),
                                         Row("TEST-ACHIEVEMENT-11", "Park skin", "Unlock the Park scenery", false)}));
    EXPECT_EQ(Phone::Shown(*Screen(phone), "CountText"), "1 / 3 unlocked");
    EXPECT_EQ(VisibleRows(phone), 3);

    // The dim backdrop takes a tap beside the panel; the game below never hears it.
    phone.Tap({540, 20});
    EXPECT_EQ(phone.gameTaps, 0);
    EXPECT_TRUE(Screen(phone)->IsOpen());

    // Opened again after another unlock: the same screen, with the account as it is now.
    account.Write("achievements", "TEST-ACHIEVEMENT-11", "100");
    phone.ui->ButtonShowAchievements();
    phone.run.engine->RunFrame();
    EXPECT_EQ(phone.Count<AchievementsScreen>(), 1);
    EXPECT_EQ(VisibleRows(phone), 3);
    EXPECT_TRUE(Screen(phone)->Rows()[2].unlocked);
    EXPECT_EQ(Phone::Shown(*Screen(phone), "CountText"), "2 / 3 unlocked");

    phone.TapClose(*Screen(phone));
    EXPECT_FALSE(Screen(phone)->IsOpen());
    phone.Tap({540, 20});
    EXPECT_EQ(phone.gameTaps, 1);
}

}  // namespace
