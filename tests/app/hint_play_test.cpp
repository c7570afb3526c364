#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "ads/ads_dummy_canvas.h"
#include "ads/ads_manager.h"
#include "ads/local_admob_screen.h"
#include "ads/local_admob_sdk.h"
#include "app/bot.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/session_test_support.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/lot_view.h"
#include "gameplay/movable_controller.h"
#include "level/level.h"
#include "level/level_database.h"
#include "level/swipe_solver.h"
#include "presentation/hint_controller.h"
#include "test_support.h"

namespace {

using Stage = HintController::Stage;

// Starts the game at `level` (counting from 1), as --level does.
void JumpToLevel(HeadlessDriver& driver, int level) {
    driver.Frames(1);
    GameController::SetActualLevelId(level - 1);
    GameController::SetCurrentLevelId(level - 1);
    GameController::StartLevel(level - 1, true);
}

// Frames until `done`, at most `frames`; whether it came.
bool RunUntil(HeadlessDriver& driver, const std::function<bool()>& done, int frames = 1200) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        if (!driver.Frames(1)) return false;
    }
    return done();
}

// The lot on the field as it stands.
Lot::State Observed(const Lot& lot) {
    Lot::State state;
    LotView::Observe(lot, *LevelController::CurrentLevel(), state);
    return state;
}

// The proven shortest number of swipes that clears the lot from `state`.
int ShortestLeft(const Lot& lot, const Lot::State& state) {
    SwipeSolverOptions options;
    options.maxStates = 1LL << 40;
    const SwipeSolution solution = SolveSwipes(lot, state, options);
    EXPECT_TRUE(solution.solved && solution.shortest);
    return static_cast<int>(solution.swipes.size());
}

int ListIndexOf(const MovableController* car) {
    const auto& cars = LevelObjectsSpawner::Movables();
    const auto found = std::find(cars.begin(), cars.end(), car);
    return found == cars.end() ? -1 : static_cast<int>(found - cars.begin());
}

float GlowOf(const MovableController& car) {
    return car.movableRenderer->PropertyBlock().GetColor(MovableController::ALBEDO_ID).a;
}

// Whether the HUD's object `name` (the hint's arrow or bulb) is on screen.
bool Shown(engine::Engine& engine, const char* name) {
    engine::GameObject* object = engine.Find(name);
    return object && object->ActiveInHierarchy();
}

bool ArrowShown(engine::Engine& engine) { return Shown(engine, HintController::ARROW_NAME); }
bool BulbShown(engine::Engine& engine) { return Shown(engine, HintController::BUTTON_NAME); }

bool Settled() { return !LotView::Busy(); }

float ArrowAlpha(engine::Engine& engine) {
    engine::GameObject* arrow = engine.Find(HintController::ARROW_NAME);
    auto* image = arrow ? arrow->GetComponent<engine::Image>() : nullptr;
    return image ? image->GetColor().a : -1.0f;
}

// Swipes the hinted car as a player would, waiting first for the barrier the hint's swipe needs
// to have just opened (or shut): until then the arrow is faint, then at full strength.
void FollowHint(HeadlessDriver& driver, engine::Engine& engine, const HintController::Hint& hint,
                MovableController& car) {
    if (hint.swipe.barrier >= 0) {
        const Velnora::Level& level = *LevelController::CurrentLevel();
        const bool wanted = !hint.swipe.barrierOpen;  // the arm blocks when it is to stop the car
        ASSERT_TRUE(RunUntil(driver, [&] { return LotView::ArmShut(level, hint.swipe.barrier) != wanted; }));
        driver.Frames(1);
        EXPECT_FALSE(HintController::ReadyToSwipe());
        EXPECT_LT(ArrowAlpha(engine), 0.5f)
            << "the arrow is full while the swipe must wait for barrier " << hint.swipe.barrier;
        ASSERT_TRUE(RunUntil(driver, [&] { return LotView::ArmShut(level, hint.swipe.barrier) == wanted; }));
        driver.Frames(1);
    }
    EXPECT_TRUE(HintController::ReadyToSwipe());
    EXPECT_EQ(ArrowAlpha(engine), 1.0f);
    const auto start = driver.CarScreenPoint(ListIndexOf(&car));
    ASSERT_TRUE(start);
    driver.Drag(*start, *start + hint.screenDirection * HeadlessDriver::SWIPE_LENGTH, HeadlessDriver::SWIPE_SECONDS);
}

// Frames until the hint shows. Headless frames run far faster than a screen's, so each waits a
// moment: the search takes wall-clock time (much more of it in this sanitised build).
bool WaitForHint(HeadlessDriver& driver) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HintController::Current() && HintController::CurrentStage() != Stage::None &&
           std::chrono::steady_clock::now() < until) {
        if (!driver.Frames(1)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return HintController::Current() != nullptr;
}

ScriptCommand HintCommand() {
    ScriptCommand command;
    command.kind = ScriptCommand::Kind::Hint;
    return command;
}

struct MidLevelCase {
    int level;
    int botSwipes;  // swipes the bot makes on the level before the hints take over
    int hints;      // hints followed (0: until the lot is clear)
    // What the hints must have shown on the way, so the case covers what it is for.
    int slides;         // swipes that leave the car in the lot
    int barrierSwipes;  // swipes timed to a barrier's arm
};

class HintFromMidLevel : public ::testing::TestWithParam<MidLevelCase> {};

// From where the bot left the lot, each hint is the first swipe of a proven shortest clearing
// order: the car glows and the arrow shows; once the car is swiped both are gone and the shortest
// clearing left is exactly one swipe shorter.
TEST_P(HintFromMidLevel, FollowingEachHintMakesTheShortestClearingOneSwipeShorter) {
    const MidLevelCase param = GetParam();
    TempFolder data;
    GameSession game(Fresh(data));
    HeadlessDriver driver(game, 60000);
    JumpToLevel(driver, param.level);
    const Velnora::Level* level = GameController::LevelDatabase()->GetLevel(param.level - 1);
    const Lot lot(*level);
    const int cars = lot.CarsCount();

    Bot bot(driver);
    bot.Play([&] {
        return LevelController::CurrentLevel() == level && Settled() && HintController::Available() &&
               Lot::CarsLeft(Observed(lot)) <= cars - param.botSwipes;
    });
    ASSERT_EQ(LevelController::CurrentLevel(), level);

    int slides = 0;
    int barrierSwipes = 0;
    for (int followed = 0; param.hints == 0 || followed < param.hints; ++followed) {
        const Lot::State before = Observed(lot);
        if (Lot::CarsLeft(before) == 0) break;
        const int shortest = ShortestLeft(lot, before);
        ASSERT_TRUE(driver.Run(HintCommand(), "test"));
        ASSERT_TRUE(WaitForHint(driver)) << "hint " << followed + 1 << ": "
                                         << HintController::StageName(HintController::CurrentStage());
        const HintController::Hint hint = *HintController::Current();
        slides += hint.swipe.leaves ? 0 : 1;
        barrierSwipes += hint.swipe.barrier >= 0 ? 1 : 0;
        MovableController* car = HintController::HintedCar();
        ASSERT_TRUE(car);
        EXPECT_TRUE(hint.shortest);
        EXPECT_EQ(hint.swipesLeft, shortest);
        EXPECT_EQ(hint.swipe.car, car->Data() - level->MovableObjects().data());
        EXPECT_GT(GlowOf(*car), 0.0f);
        EXPECT_TRUE(ArrowShown(game.Engine()));
        EXPECT_FALSE(BulbShown(game.Engine())) << "the bulb stays up while its hint shows";

        FollowHint(driver, game.Engine(), hint, *car);
        ASSERT_TRUE(RunUntil(driver, Settled));
        EXPECT_EQ(HintController::CurrentStage(), Stage::None);
        EXPECT_FALSE(ArrowShown(game.Engine()));
        driver.Frames(60);  // the swiped car's own shine fades out
        EXPECT_EQ(GlowOf(*car), 0.0f);
        const Lot::State after = Observed(lot);
        ASSERT_NE(after, before) << "hint " << followed + 1 << ": the swipe moved nothing";
        EXPECT_EQ(ShortestLeft(lot, after), shortest - 1) << "hint " << followed + 1;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GE(slides, param.slides);
    EXPECT_GE(barrierSwipes, param.barrierSwipes);
    EXPECT_EQ(ErrorLines(), 0);
}

// A small lot; the barriers' chapter (five hinted swipes wait for an arm); the last level, one of the
// largest lots, with its slide and barriers.
INSTANTIATE_TEST_SUITE_P(Levels, HintFromMidLevel,
                         ::testing::Values(MidLevelCase{20, 4, 0, 0, 0}, MidLevelCase{95, 4, 0, 0, 5},
                                           MidLevelCase{152, 3, 0, 1, 2}),
                         [](const auto& test) { return "Level" + std::to_string(test.param.level); });

// The game in play at level 3 (no tutorial), on `network`.
struct InPlay {
    TempFolder data;
    std::unique_ptr<GameSession> game;
    std::unique_ptr<HeadlessDriver> driver;
    LocalAdMobSdk* sdk = nullptr;

    explicit InPlay(AdvertisingModules network) {
        GameSession::Options options = Fresh(data);
        options.adNetwork = network;
        LocalAdMobSdk::Options admob;
        admob.latency = std::chrono::milliseconds(1);
        options.adMobSdk = admob;
        game = std::make_unique<GameSession>(options);
        driver = std::make_unique<HeadlessDriver>(*game, 20000);
        if (network == AdvertisingModules::AdMob) sdk = &static_cast<LocalAdMobSdk&>(AdMobSdk::Current());
        JumpToLevel(*driver, 3);
        // The bot taps the start screen; it stops before its first swipe.
        Bot(*driver).Play(
            [] { return HintController::Available() && Settled() && AdsManager::IsRewardBasedVideoLoaded(); });
        EXPECT_TRUE(HintController::Available());
    }
    bool PressHint() {
        auto button = driver->ObjectScreenPoint(HintController::BUTTON_NAME);
        return button && driver->Tap(*button);
    }
    bool TapObject(const char* name) {
        auto point = driver->ObjectScreenPoint(name);
        return point && driver->Tap(*point);
    }
};

struct FlowCase {
    const char* name;
    AdvertisingModules network;
    bool showFails;  // the network fails to show the video
    bool watched;    // the player watches to the reward (else closes it first)
};

class HintButtonFlow : public ::testing::TestWithParam<FlowCase> {};

// Only a video watched to its reward gives the hint; a video closed early or one that fails to
// show gives none and takes nothing: the coins and the interstitial count stay as they were.
TEST_P(HintButtonFlow, OnlyARewardedVideoGivesTheHint) {
    const FlowCase param = GetParam();
    InPlay play(param.network);
    if (play.sdk && param.showFails) play.sdk->QueueShowResults(LocalAdMobSdk::AdFormat::Rewarded, {false});
    const int coins = GameController::CoinsCount();
    const int turns = GameController::TurnsAfterRewardVideo();
    const int answers = AdsManager::RewardedVideoAnswers();

    ASSERT_TRUE(play.PressHint());
    HeadlessDriver& driver = *play.driver;
    if (!param.showFails) {
        EXPECT_EQ(HintController::CurrentStage(), Stage::WaitingForVideo);
        // A second press while the video is asked for asks for nothing more.
        HintController::Request();
        const char* reward = param.network == AdvertisingModules::Dummy ? AdsDummyCanvas::REWARD_BUTTON_NAME
                                                                        : LocalAdMobScreen::REWARD_EARNED_NAME;
        const char* close = param.network == AdvertisingModules::Dummy ? AdsDummyCanvas::CLOSE_BUTTON_NAME
                                                                       : LocalAdMobScreen::CLOSE_BUTTON_NAME;
        ASSERT_TRUE(RunUntil(driver, [&] { return driver.ObjectScreenPoint(close).has_value(); }));
        if (param.watched) {
            if (param.network == AdvertisingModules::Dummy) ASSERT_TRUE(play.TapObject(reward));
            else
                ASSERT_TRUE(RunUntil(
                    driver, [&] { return driver.ObjectScreenPoint(reward).has_value(); }, 600));
            if (driver.ObjectScreenPoint(close)) {
                ASSERT_TRUE(play.TapObject(close));
            }
        } else {
            ASSERT_TRUE(play.TapObject(close));
        }
    }
    ASSERT_TRUE(RunUntil(driver, [] { return HintController::CurrentStage() != Stage::WaitingForVideo; }));
    WaitForHint(driver);

    EXPECT_EQ(AdsManager::RewardedVideoAnswers(), answers + 1);
    EXPECT_EQ(GameController::CoinsCount(), coins);
    if (param.watched && !param.showFails) {
        ASSERT_EQ(HintController::CurrentStage(), Stage::Showing);
        EXPECT_TRUE(HintController::HintedCar());
        EXPECT_EQ(GameController::TurnsAfterRewardVideo(), 0);
    } else {
        EXPECT_EQ(HintController::CurrentStage(), Stage::None);
        EXPECT_FALSE(ArrowShown(play.game->Engine()));
        EXPECT_EQ(GameController::TurnsAfterRewardVideo(), turns);
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, HintButtonFlow,
                         ::testing::Values(FlowCase{"DummyWatched", AdvertisingModules::Dummy, false, true},
                                           FlowCase{"DummyClosed", AdvertisingModules::Dummy, false, false},
                                           FlowCase{"AdMobWatched", AdvertisingModules::AdMob, false, true},
                                           FlowCase{"AdMobClosedEarly", AdvertisingModules::AdMob, false, false},
                                           FlowCase{"AdMobShowFails", AdvertisingModules::AdMob, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A hint nobody follows goes away by itself, glow and arrow with it.
TEST(HintPlay, AHintLeftAloneTimesOut) {
    InPlay play(AdvertisingModules::Dummy);
    HeadlessDriver& driver = *play.driver;
    ASSERT_TRUE(driver.Run(HintCommand(), "test"));
    ASSERT_TRUE(WaitForHint(driver));
    MovableController* car = HintController::HintedCar();
    ASSERT_TRUE(car);
    EXPECT_TRUE(ArrowShown(play.game->Engine()));
    driver.Frames(static_cast<long long>((HintController::SHOW_SECONDS - 1.0f) * 60.0f));
    EXPECT_EQ(HintController::CurrentStage(), Stage::Showing);
    driver.Frames(120);
    EXPECT_EQ(HintController::CurrentStage(), Stage::None);
    EXPECT_FALSE(ArrowShown(play.game->Engine()));
    EXPECT_EQ(GlowOf(*car), 0.0f);
    driver.Frames(1);
    EXPECT_TRUE(BulbShown(play.game->Engine())) << "the bulb comes back once the hint has gone";
}

// The bot clears levels with nothing but the game's hints.
TEST(HintPlay, TheBotClearsLevelsOnHintsAlone) {
    TempFolder data;
    GameSession game(Fresh(data));
    HeadlessDriver driver(game, 15000);
    Bot bot(driver);
    bot.SetHintsOnly(true);
    bot.Play([] { return GameController::CurrentLevelId() >= 5; });
    EXPECT_GE(GameController::CurrentLevelId(), 5);
    EXPECT_GE(bot.HintsAsked(), 10);
    EXPECT_EQ(AdsManager::RewardedVideoRequests(), AdsManager::RewardedVideoAnswers());
    EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
