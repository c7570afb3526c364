#include <gtest/gtest.h>

#include "app/bot.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/session_test_support.h"
#include "store/store_controller.h"
#include "test_support.h"

namespace {

// A shopping bot from a fresh start plays, watches the store's videos and wins every skin the
// store sells, each purchase rebuilding the lot's cars or the whole town, without an error line.
TEST(BotShop, BuysEveryBuyableSkinWithNoErrorLine) {
    TempFolder data;
    engine::Log::Clear();
    GameSession game(Fresh(data));
    HeadlessDriver driver(game, 60000);
    Bot bot(driver);
    bot.SetShopping(true);
    bot.Play([] { return StoreController::IsInitialized() && !StoreController::GetRandomLockedProduct(); });
    EXPECT_EQ(StoreController::GetRandomLockedProduct(), nullptr);
    ASSERT_NE(bot.Shopper(), nullptr);
    EXPECT_EQ(bot.Shopper()->Bought(), 16);
    EXPECT_EQ(bot.Replans(), 0);
    EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
