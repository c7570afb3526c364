#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "ads/ads_manager.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/script.h"
#include "app/session_test_support.h"
#include "app/state_dump.h"
#include "engine/base/log.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/game_controller.h"
#include "presentation/currency_cloud_controller.h"
#include "store/store_controller.h"
#include "store/store_item_ui.h"
#include "store/store_page.h"
#include "store/store_ui_controller.h"
#include "test_support.h"

namespace {

constexpr int CAR_PRICE = 300;  // content/store_database.json
constexpr const char* PAGES_HOLDER = "StoreCanvas/StorePanel/PagesArea/PagesHolder";

// The shipped game on a 1080 x 1920 screen, played through pointer events, at its start screen.
class StoreScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::Clear();
        game = std::make_unique<GameSession>(Fresh(data));
        driver = std::make_unique<HeadlessDriver>(*game, -1);
        Run("wait 3");
    }
    void TearDown() override { EXPECT_EQ(ErrorLines(), 0); }

    void Run(const std::string& script) {
        for (const auto& command : ParseScript(script, "test")) ASSERT_TRUE(driver->Run(command, "test")) << script;
    }
    void Open() {
        Run("tap-object StoreButton\nwait 1");
        ASSERT_TRUE(StoreUIController::IsOpen());
    }
    nlohmann::json State() { return CaptureState(game->Engine()); }
    nlohmann::json Screen() { return State()["storeScreen"]; }
    // The tile of `productId` on the page on screen, or nullptr.
    StoreItemUI* Tile(int productId) const {
        const auto page = static_cast<std::size_t>(StoreUIController::currentPageIndex);
        if (page >= StoreUIController::pagesList.size()) return nullptr;
        for (StoreItemUI* tile : StoreUIController::pagesList[page]->StoreItemsList())
            if (tile->ProductRef() && tile->ProductRef()->ID() == productId) return tile;
        return nullptr;
    }
    // A sideways drag over the pages, `share` of the canvas width long; positive moves the finger left.
    void SwipePages(float share) {
        const auto area = driver->ObjectScreenPoint("PagesArea");
        ASSERT_TRUE(area);
        const float half = share * StoreUIController::canvasWidth * 0.5f;
        ASSERT_TRUE(driver->Drag(*area + glm::vec2(half, 0.0f), *area - glm::vec2(half, 0.0f), 0.3));
        Run("wait 0.3");
    }

    TempFolder data;
    std::unique_ptr<GameSession> game;
    std::unique_ptr<HeadlessDriver> driver;
};

struct SwipeCase {
    const char* name;
    int startPage;
    float share;  // of the canvas width; positive: the finger moves left, towards the next page
    int endPage;
};

std::ostream& operator<<(std::ostream& out, const SwipeCase& c) { return out << c.name; }

class StoreScreenSwipe : public StoreScreenTest, public ::testing::WithParamInterface<SwipeCase> {};

// Pages turn from a fifth of the canvas width on; shorter swipes and swipes past either end
// spring back, and the pages always come to rest on the page the screen says is current.
TEST_P(StoreScreenSwipe, TurnsFromTheThresholdOnAndSpringsBackOtherwise) {
    const SwipeCase& c = GetParam();
    if (c.startPage == 1) StoreController::UnlockProduct(7);  // a car skin on the second page
    Open();
    ASSERT_EQ(StoreUIController::currentPageIndex, c.startPage);
    SwipePages(c.share);
    EXPECT_EQ(StoreUIController::currentPageIndex, c.endPage);
    EXPECT_FLOAT_EQ(State()["ui"][PAGES_HOLDER]["anchoredPosition"][0].get<float>(),
                    -1080.0f * static_cast<float>(c.endPage));
    EXPECT_EQ(Screen()["unlockRandomShown"], !StoreUIController::closedSkinsOnCurrentPageIndexes.empty());
}

INSTANTIATE_TEST_SUITE_P(Threshold, StoreScreenSwipe,
                         ::testing::Values(SwipeCase{"JustShortSpringsBack", 0, 0.19f, 0},
                                           SwipeCase{"AtTheThresholdTurns", 0, 0.2f, 1},
                                           SwipeCase{"BackFromTheSecondPage", 1, -0.5f, 0},
                                           SwipeCase{"PastTheFirstPageSpringsBack", 0, -0.5f, 0},
                                           SwipeCase{"PastTheLastPageSpringsBack", 1, 0.5f, 1}),
                         [](const auto& test) { return test.param.name; });

// The store opens on the page of the selected skin, its dot lit and the other dimmed; the tiles
// show what is owned and selected.
TEST_F(StoreScreenTest, OpensOnThePageOfTheSelectedSkin) {
    StoreController::UnlockProduct(7);
    Open();
    EXPECT_EQ(StoreUIController::currentPageIndex, 1);
    ASSERT_EQ(StoreUIController::pageDotsImagesList.size(), 2u);
    EXPECT_FLOAT_EQ(StoreUIController::pageDotsImagesList[0]->GetColor().a, 0.4f);
    EXPECT_FLOAT_EQ(StoreUIController::pageDotsImagesList[1]->GetColor().a, 1.0f);
    const nlohmann::json screen = Screen();
    ASSERT_EQ(screen["pages"].size(), 2u);
    EXPECT_EQ(screen["pages"][0].size(), 6u);
    EXPECT_EQ(screen["pages"][1].size(), 4u);
    const nlohmann::json desert = screen["pages"][1][0];
    EXPECT_EQ(desert["productId"], 7);
    EXPECT_TRUE(desert["owned"]);
    EXPECT_TRUE(desert["selected"]);
    EXPECT_EQ(desert["picture"], "store/car_skin_7_unlocked");
    EXPECT_EQ(screen["previewSprite"], "store/car_skin_7_preview");
    // The second page's lockable tiles: Gold and Candy, not the placeholder.
    EXPECT_EQ(StoreUIController::closedSkinsOnCurrentPageIndexes, (std::vector<int>{1, 2}));
}

struct PriceCase {
    const char* name;
    int coins;
    bool unlocks;
};

std::ostream& operator<<(std::ostream& out, const PriceCase& c) { return out << c.name; }

class StoreScreenRandomUnlock : public StoreScreenTest, public ::testing::WithParamInterface<PriceCase> {};

// One press with exactly the price spends it all and starts the unlock; a coin less does nothing.
TEST_P(StoreScreenRandomUnlock, SpendsThePriceOnceOrNothing) {
    const PriceCase& c = GetParam();
    GameController::SetCoinsCount(c.coins);
    Open();
    const std::size_t owned = StoreController::SavedData().unlockedProductsIds.size();
    Run("tap-object UnlockRandomButton\nframes 2");
    EXPECT_EQ(StoreUIController::isAnimationRunning, c.unlocks);
    EXPECT_EQ(GameController::CoinsCount(), c.unlocks ? 0 : c.coins);
    EXPECT_EQ(Screen()["coinsText"], std::to_string(GameController::CoinsCount()));
    Run("wait 5");
    EXPECT_FALSE(StoreUIController::isAnimationRunning);
    EXPECT_EQ(StoreController::SavedData().unlockedProductsIds.size(), owned + (c.unlocks ? 1 : 0));
    EXPECT_EQ(GameController::CoinsCount(), c.unlocks ? 0 : c.coins);
}

INSTANTIATE_TEST_SUITE_P(Price, StoreScreenRandomUnlock,
                         ::testing::Values(PriceCase{"ExactPrice", CAR_PRICE, true},
                                           PriceCase{"OneCoinShort", CAR_PRICE - 1, false}),
                         [](const auto& test) { return test.param.name; });

// The highlight hops seventeen times, never twice on one tile, slows down, and the skin it stops
// on is bought about four seconds after the press: owned, selected, previewed and on the field.
TEST_F(StoreScreenTest, RandomUnlockHopsThenBuysTheSkinItStopsOn) {
    GameController::SetCoinsCount(CAR_PRICE + 5);
    Open();
    Run("tap-object UnlockRandomButton");
    const std::int32_t before = StoreController::SelectedCharacterSkinId();
    int hops = 0, lit = -1;
    double boughtAfter = 0.0;
    for (int frame = 1; frame <= 6 * 60 && boughtAfter == 0.0; ++frame) {
        Run("frames 1");
        int now = -1, litCount = 0;
        const auto& tiles = StoreUIController::pagesList[0]->StoreItemsList();
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i]->IsHighlighted()) now = static_cast<int>(i), ++litCount;
        if (StoreUIController::isAnimationRunning && litCount == 1 && now != lit) {
            ++hops;
            EXPECT_NE(now, 0) << "the owned tile is never lit";
            lit = now;
        }
        if (StoreController::SelectedCharacterSkinId() != before) boughtAfter = frame / 60.0;
    }
    EXPECT_EQ(hops, 17);
    // 4.01 s of waits, each ending on a whole frame.
    EXPECT_NEAR(boughtAfter, 4.0, 0.2);
    const std::int32_t won = StoreController::SelectedCharacterSkinId();
    EXPECT_TRUE(StoreController::IsProductUnlocked(won));
    EXPECT_EQ(GameController::CoinsCount(), 5);
    EXPECT_EQ(GameController::CarsSkinId(), won);
    Run("wait 1");
    EXPECT_EQ(Screen()["previewSprite"], "store/car_skin_" + std::to_string(won) + "_preview");
    EXPECT_TRUE(Screen()["CanInteract"]);
    EXPECT_EQ(State()["ui"]["HUD/Panel/SafeArea/Coins/CoinsText"]["text"], "5");
}

// With one lockable tile left on the page, the press buys it at once.
TEST_F(StoreScreenTest, OneLockableTileIsAwardedWithoutHops) {
    for (int id : {2, 3, 4, 5}) StoreController::UnlockProductFromCloud(id);
    GameController::SetCoinsCount(CAR_PRICE);
    Open();
    ASSERT_EQ(StoreUIController::closedSkinsOnCurrentPageIndexes, (std::vector<int>{5}));
    Run("tap-object UnlockRandomButton\nframes 2");
    EXPECT_TRUE(StoreController::IsProductUnlocked(6));
    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 6);
    EXPECT_FALSE(StoreUIController::isAnimationRunning);
    EXPECT_FALSE(Screen()["unlockRandomShown"]);
}

// A tap on another owned tile selects it and cross-fades the preview; the store cannot be closed
// until the fade is over, and then it closes.
TEST_F(StoreScreenTest, ClosingWaitsForThePreviewFade) {
    StoreController::UnlockProductFromCloud(3);
    Open();
    Run("tap-object StoreItem_3\nframes 2");
    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 3);
    EXPECT_FALSE(StoreUIController::CanInteract());
    Run("tap-object StoreCloseButton\nwait 1");
    EXPECT_TRUE(StoreUIController::IsOpen());
    EXPECT_EQ(Screen()["previewSprite"], "store/car_skin_3_preview");
    Run("tap-object StoreCloseButton\nwait 1");
    EXPECT_FALSE(StoreUIController::IsOpen());
}

// A locked tile does nothing; the tab on screen rebuilds nothing; another tab shows its own
// pages, and the coins tab its own content instead of the buttons.
TEST_F(StoreScreenTest, TabsAndTilesDoOnlyWhatTheyShould) {
    Open();
    const StorePage* firstPage = StoreUIController::pagesList.at(0);
    Run("tap-object StoreItem_2\nframes 2");
    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 1);
    Run("tap-object Tab_CharacterSkin\nframes 2");
    EXPECT_EQ(StoreUIController::pagesList.at(0), firstPage);
    EXPECT_EQ(StoreUIController::pagesList.at(0)->StoreItemsList().size(), 6u);

    Run("tap-object Tab_EnvironmentSkin\nwait 0.5");
    nlohmann::json screen = Screen();
    EXPECT_EQ(screen["CurrentProductType"], 1);
    ASSERT_EQ(screen["pages"].size(), 2u);
    EXPECT_EQ(screen["pages"][0][0]["productId"], 10);
    EXPECT_EQ(screen["pages"][1][0]["productId"], 16);
    EXPECT_EQ(screen["unlockRandomPrice"], "400");
    EXPECT_EQ(screen["previewSprite"], "store/environment_skin_10_preview");

    Run("tap-object Tab_CoinsTab\nwait 0.5");
    screen = Screen();
    EXPECT_EQ(screen["CurrentProductType"], 2);
    EXPECT_EQ(screen["pagesAmount"], 1);
    EXPECT_TRUE(StoreUIController::pageDotsImagesList.empty());
    EXPECT_TRUE(screen["tab3ContentShown"]);
    EXPECT_FALSE(screen["unlockRandomShown"]);
    SwipePages(0.5f);
    EXPECT_EQ(StoreUIController::currentPageIndex, 0);
}

struct VideoCase {
    const char* name;
    int num;  // the button's amount; 0: the catalogue's
    int paid;
};

std::ostream& operator<<(std::ostream& out, const VideoCase& c) { return out << c.name; }

class StoreScreenVideo : public StoreScreenTest, public ::testing::WithParamInterface<VideoCase> {};

// A video watched to its reward pays once, with "+N" over the coins flying into the store's own
// counter, which counts up to the new balance.
TEST_P(StoreScreenVideo, PaysTheAmountOnceThroughTheCoinCloud) {
    const VideoCase& c = GetParam();
    Open();
    int videos = 0;
    AdsManager::OnRewardedAdDisplayedEvent.Add([&] { ++videos; });
    if (c.num == 0) Run("tap-object GetCoinsButton\nwait 0.5");
    else StoreUIController::instance->GetCoinsForAds(c.num), Run("wait 0.5");
    EXPECT_EQ(videos, 1);
    Run("tap-object GetRewardButton\nframes 3");
    EXPECT_EQ(StoreUIController::instance->floatingText->GetText(), "+" + std::to_string(c.paid));
    Run("wait 3");
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(GameController::CoinsCount(), c.paid);
    EXPECT_EQ(Screen()["coinsText"], std::to_string(c.paid));
}

INSTANTIATE_TEST_SUITE_P(Amount, StoreScreenVideo,
                         ::testing::Values(VideoCase{"CatalogueAmount", 0, 100}, VideoCase{"ButtonAmount", 50, 50}),
                         [](const auto& test) { return test.param.name; });

// A screen wider than the canvas's reference shape matches the height; a phone's keeps the width.
TEST(StoreScreenRatio, AWideScreenMatchesTheHeight) {
    for (const auto& [width, height, match] : {std::tuple{1080, 1920, 0.0f}, std::tuple{1200, 1600, 1.0f}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TempFolder data;
        GameSession::Options options = Fresh(data);
        options.screenWidth = width;
        options.screenHeight = height;
        GameSession game(options);
        for (int frame = 0; frame < 60; ++frame) game.RunFrame(HeadlessDriver::FRAME);
        ASSERT_NE(StoreUIController::canvasScalerRef, nullptr);
        EXPECT_EQ(StoreUIController::canvasScalerRef->MatchWidthOrHeight(), match);
    }
}

}  // namespace

namespace {

// On a phone with a notch the store's close button and coins sit just under it, as the HUD's
// buttons do, at any screen size.
TEST(StoreScreenNotch, TheTopRowSitsUnderTheNotch) {
    for (const auto& [width, height, notch] :
         {std::tuple{540, 960, 0}, std::tuple{540, 960, 60}, std::tuple{1080, 1920, 120}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " notch " + std::to_string(notch));
        TempFolder data;
        GameSession::Options options = Fresh(data);
        options.screenWidth = width;
        options.screenHeight = height;
        options.notch = notch;
        GameSession game(options);
        HeadlessDriver driver(game, -1);
        for (const auto& command : ParseScript("wait 3\ntap-object StoreButton\nwait 1", "test"))
            ASSERT_TRUE(driver.Run(command, "test"));
        const float scale = static_cast<float>(width) / 1080.0f;
        for (const char* name : {"StoreCloseButton", "StoreButton"}) {
            engine::GameObject* button = game.Engine().Find(name);
            ASSERT_NE(button, nullptr) << name;
            // 40 (the store's close button) and 50 (the HUD's store button) canvas units under the safe
            // area's top edge.
            EXPECT_NEAR(
                button->GetComponent<engine::RectTransform>()->ScreenRect().Max().y,
                static_cast<float>(height - notch) - (std::string(name) == "StoreButton" ? 50.0f : 40.0f) * scale, 0.5f)
                << name;
        }
    }
}

}  // namespace
