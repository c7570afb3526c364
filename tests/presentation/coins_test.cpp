/*
 * Runs the coin effects frame by frame and checks what the player would see. Physical coins rained
 * on the lot fall, touch the floor, are pulled to a gather trigger and counted by the environment
 * controller. The first fixture reads those coins straight from the static rain pool, so it can
 * check each one before and after its flight. The second fixture builds its own canvas and sends
 * flat pictures to a counter, watching the arrival callback. In both, a spawn takes effect in the
 * call itself, while movement and counting need engine frames to run.
 */
#include "presentation/coins_rain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/pool.h"
#include "presentation/coin.h"
#include "presentation/currency_cloud_controller.h"
#include "presentation/environment_test_support.h"

namespace {

// Returns the inactive coins as well as the active ones, in pool order, and skips empty
// references. Callers use an index or front() to pick a coin, so the order matters.
std::vector<Coin*> PooledCoins() {
    std::vector<Coin*> coins;
    for (const auto& ref : CoinsRain::coinsPool->PooledObjects())
        if (ref) coins.push_back(ref->GetComponent<Coin>());
    return coins;
}

int ActiveCoins() {
    int active = 0;
    for (Coin* coin : PooledCoins()) active += coin->GetGameObject().ActiveSelf() ? 1 : 0;
    return active;
}

}  // namespace

class CoinsTest : public EnvironmentTest {
protected:
    // The expected ranges follow from this position: heights of 15 to 35 are 25 plus or minus 10,
    // x from -3 to 9 is centred on 3, and z from -3 to 11 is centred on 4.
    CoinsTest() { camera->GetTransform().SetPosition({3, 25, 4}); }

    // Tests the condition before each frame and once more after the last, so a condition met by
    // the final frame still counts. The budget assumes 60 frames a second: 8 seconds allow 480
    // frames. A condition with side effects runs once per frame, which the landing test uses.
    template <class Condition>
    bool RunUntil(Condition condition, double seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (condition()) return true;
            engine.RunFrame();
        }
        return condition();
    }
};

TEST_F(CoinsTest, RainTakesTurnsRoundTheLotFromBelowTheCamera) {
    CoinsRain::RainCoins(14);
    const std::vector<Coin*> coins = PooledCoins();
    ASSERT_GE(coins.size(), 14u);
    // No frame has run since the rain, so these are spawn positions and velocities. The check by
    // index needs the pool to list the coins in the order they were rained.
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 p = coins[i]->GetTransform().Position();
        EXPECT_TRUE(coins[i]->GetGameObject().ActiveSelf());
        EXPECT_GE(p.y, 15.0f);
        EXPECT_LE(p.y, 35.0f);
        const float vy = coins[i]->coinBody->Velocity().y;
        EXPECT_GE(-vy, 20.0f);
        EXPECT_LE(-vy, 40.0f);
        EXPECT_NEAR(glm::length(coins[i]->GetTransform().Rotation()), 1.0f, 1e-5f);
        // The index modulo 4 picks the side: coin 5 gives 1 and must lie at z 6 to 11.
        // Neighbouring strips overlap at the corners, so a position alone does not tell which side
        // a coin belongs to.
        switch (i % 4) {
            case 0: EXPECT_TRUE(p.x >= -3 && p.x <= 2 && p.z >= -3 && p.z <= 11) << p.x << ", " << p.z; break;
            case 1: EXPECT_TRUE(p.x >= -3 && p.x <= 9 && p.z >= 6 && p.z <= 11) << p.x << ", " << p.z; break;
            case 2: EXPECT_TRUE(p.x >= 4 && p.x <= 9 && p.z >= -3 && p.z <= 11) << p.x << ", " << p.z; break;
            case 3: EXPECT_TRUE(p.x >= -3 && p.x <= 9 && p.z >= -3 && p.z <= 2) << p.x << ", " << p.z; break;
        }
    }
    EXPECT_EQ(ActiveCoins(), 14);
    // Zero and negative counts must neither add coins nor take back the 14 already falling.
    CoinsRain::RainCoins(0);
    CoinsRain::RainCoins(-3);
    EXPECT_EQ(ActiveCoins(), 14);
    // 7 matches none of the four sides, and the result must be the zero vector rather than a
    // random point.
    EXPECT_EQ(CoinsRain::GetRandomRoadPosition(static_cast<CoinsRain::Road>(7), 10), glm::vec3(0));
}

// The whole win-screen count: every rained coin lands, is pulled into the coin icon and counted once;
// the last one offers the bonus and nothing is credited yet.
TEST_F(CoinsTest, EveryRainedCoinLandsAndIsCountedOnce) {
    const int coinsBefore = GameController::CoinsCount();
    env->ShowWinPanel(level, 14);
    EXPECT_FALSE(UITouchHandler::Enabled());
    EXPECT_EQ(ActiveCoins(), 14);
    int landed = 0;
    // The condition also samples the landing flag on each frame, because the flag is cleared once
    // a coin is back in the pool. landed is therefore 0 or 1, not a number of coins.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (Coin* coin : PooledCoins()) landed = std::max<int>(landed, coin->collided ? 1 : 0);
            return env->collectedAmount == 14;
        },
        8));
    EXPECT_EQ(landed, 1);
    // Running on after the fourteenth coin would push the total past 14 if a coin were counted
    // twice.
    engine.RunSeconds(3);
    EXPECT_EQ(env->collectedAmount, 14);
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_EQ(env->EnvironmentWinPanel()->coinsText->GetText(), "+14");
    EXPECT_TRUE(env->EnvironmentWinPanel()->getX3Button->GetGameObject().ActiveSelf());
    EXPECT_EQ(GameController::CoinsCount(), coinsBefore);
    // Pooled coins are reset for the next rain.
    for (Coin* coin : PooledCoins()) {
        EXPECT_FALSE(coin->collided || coin->forceEnabled || coin->triggerable);
        EXPECT_EQ(coin->GetTransform().LocalScale(), glm::vec3(1));
    }
}

TEST_F(CoinsTest, CoinsThatMissTheIconAreCollectedAfterTheirPullTimesOut) {
    env->ShowWinPanel(level, 8);
    // Lifts the trigger out of reach after the rain has started, so the coins can be counted
    // through the timeout alone.
    env->coinsGatherTrigger->GetTransform().SetPosition({0, 100, 0});
    // Even without the fall, 0.7 + 2 + 0.15 = 2.85 s must pass before a coin times out, so the
    // count cannot be complete after 2 s.
    engine.RunSeconds(2.0);
    EXPECT_LT(env->collectedAmount, 8);
    // Fall (under a second) + 0.7 s before the pull + 2 s of pull + 0.15 s of shrinking.
    ASSERT_TRUE(RunUntil([&] { return env->collectedAmount == 8; }, 3));
    engine.RunSeconds(1);
    EXPECT_EQ(env->collectedAmount, 8);
}

TEST_F(CoinsTest, OnlyTheFloorStartsThePull) {
    // The shelf stands between the coin's start at height 5 and the floor, giving the coin
    // something to land on that must not count as landing.
    auto* shelf = engine::GameObject::Create("Shelf");
    shelf->GetTransform().SetPosition({20, 1, 20});
    shelf->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
    Coin* coin = PooledCoins().front();
    coin->Init({0, -20, 0}, {20, 5, 20}, glm::quat(1, 0, 0, 0));
    // Longer than the 0.7 s wait before a pull, so a pull wrongly started by the shelf would show
    // up here.
    engine.RunSeconds(1.5);
    EXPECT_FALSE(coin->collided);
    EXPECT_FALSE(coin->forceEnabled);
    EXPECT_TRUE(CoinPitches().empty());
    engine::Destroy(shelf);
    ASSERT_TRUE(RunUntil([&] { return coin->collided; }, 2));
    // One floor hit gives exactly one sound, at the base pitch of 0.75. The pull has not begun
    // yet, as it waits for its delay.
    EXPECT_EQ(CoinPitches(), std::vector<float>{0.75f});
    EXPECT_FALSE(coin->forceEnabled);
    engine.RunSeconds(0.75);
    EXPECT_TRUE(coin->forceEnabled);
    EXPECT_TRUE(coin->triggerable);
}

TEST_F(CoinsTest, ACoinReenteringTheGatherPointWhileShrinkingIsCountedOnce) {
    env->ShowWinPanel(level, 3);
    // Takes the rained coins out of play, so the total can come from the one coin steered by hand
    // below.
    for (Coin* coin : PooledCoins()) coin->GetGameObject().SetActive(false);
    Coin* coin = PooledCoins().front();
    const glm::vec3 gather = env->coinsGatherTrigger->GetTransform().Position();
    coin->Init({0, 0, 0}, gather + glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    // With zero velocity and no gravity the coin stays 5 units from the gather point until the
    // test moves it. Setting triggerable by hand replaces the landing and the wait.
    coin->coinBody->SetUseGravity(false);
    coin->triggerable = true;
    engine.RunFrame();
    coin->GetTransform().SetPosition(gather);
    engine.RunFrames(2);
    // Leaves and returns within four frames, about 0.07 s, which is less than the 0.15 s of
    // shrinking. The second entry thus meets a coin that is already being collected.
    coin->GetTransform().SetPosition(gather + glm::vec3(5, 0, 0));
    engine.RunFrames(2);
    coin->GetTransform().SetPosition(gather);
    engine.RunSeconds(0.5);
    EXPECT_EQ(env->collectedAmount, 1);
}

TEST_F(CoinsTest, CountedCoinsRaiseThePitchFromThreeQuartersToOneAndAQuarter) {
    // Sets the counters directly, without showing the panel or raining coins, so CollectCoin is
    // tested by itself.
    env->winAmountOfCoins = 4;
    env->collectedAmount = 0;
    engine.RunSeconds(0.1);
    for (int i = 0; i < 4; ++i) {
        env->CollectCoin();
        engine.RunSeconds(0.1);  // past the cue's burst cooldown
    }
    std::vector<float> pitches = CoinPitches();
    std::sort(pitches.begin(), pitches.end());
    // The pitches fit 0.75 + 0.5 * collected / total: with 4 coins the first gives 0.875 and the
    // last 1.25. These values are exact in binary, which is why comparing floats with == works.
    // Sorting makes the check independent of the order in which CoinPitches lists them.
    EXPECT_EQ(pitches, (std::vector<float>{0.875f, 1.0f, 1.125f, 1.25f}));
    EXPECT_EQ(env->EnvironmentWinPanel()->coinsText->GetText(), "+4");
}

// ---- the screen-space coin cloud ------------------------------------------------------------

class CoinsCurrencyCloudTest : public ::testing::Test {
protected:
    CoinsCurrencyCloudTest() {
        engine::Screen::SetSize(540, 960);
        engine::GameObject::Create("Tween")->AddComponent<Velnora::Tween>()->Init(300, 30, 50, false);
        engine::GameObject::Create("PoolManager")->AddComponent<Velnora::PoolManager>();
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        auto* mainCanvas = canvas->AddComponent<engine::Canvas>();
        engine::Transform* root = &canvas->GetTransform();
        source = environment_test::UiChild<engine::Image>("Source", root)->GetRectTransform();
        source->SetAnchoredPosition({0, -300});
        target = environment_test::UiChild<engine::Image>("Counter", root)->GetRectTransform();
        target->SetAnchoredPosition({200, 400});
        auto* label = environment_test::UiChild<engine::Text>("Label", root);
        label->GetGameObject().SetActive(false);

        // The object stays inactive while the controller's references are filled in and is
        // switched on afterwards, so the component starts with its target, label, sprites and
        // template in place.
        auto* object = engine::GameObject::Create("Cloud");
        object->SetActive(false);
        cloud = object->AddComponent<Velnora::CurrencyCloudController>();
        cloud->mainCanvas = mainCanvas;
        cloud->coinsTargetRect = target;
        cloud->floatingText = label;
        cloud->coinSprites = {"coin_a", "coin_b"};
        cloud->coinsTemplate = engine::MakeTemplate("CoinPicture", [](engine::GameObject& picture) {
            picture.AddComponent<engine::RectTransform>();
            picture.AddComponent<engine::Image>();
        });
        object->SetActive(true);
        engine.RunFrame();
    }

    // Counts the active pictures in the pool. A picture that has landed is hidden but remains
    // pooled, so the size of the pool would not do.
    int Flying() const {
        int flying = 0;
        for (const auto& ref : cloud->coinsPool->PooledObjects()) flying += ref && ref->ActiveSelf() ? 1 : 0;
        return flying;
    }

    // Members are initialised before the constructor body runs, so the engine exists by the time
    // the scene objects are created there.
    engine::Engine engine{TestConfig()};
    Velnora::CurrencyCloudController* cloud = nullptr;
    engine::RectTransform* source = nullptr;
    engine::RectTransform* target = nullptr;
};

TEST_F(CoinsCurrencyCloudTest, BurstsPicturesIntoTheCounterAndReportsTheFirstArrival) {
    int hits = 0, flyingAtFirstHit = -1;
    Velnora::CurrencyCloudController::SpawnCurrency(*source, 15, "+50", [&] {
        ++hits;
        flyingAtFirstHit = Flying();
    });
    EXPECT_EQ(Flying(), 15);
    engine::Text* label = cloud->floatingText;
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
    EXPECT_EQ(label->GetText(), "+50");
    const float startY = label->GetTransform().Position().y;
    engine.RunSeconds(0.5);
    EXPECT_GT(label->GetTransform().Position().y, startY);
    float largestPulse = 1.0f;
    // The counter swells and shrinks back, so its largest scale has to be sampled on each frame.
    // With the half second before, these 90 frames bring the run to 2 s.
    for (int frame = 0; frame < 90; ++frame) {
        engine.RunFrame();
        largestPulse = std::max(largestPulse, target->GetTransform().LocalScale().x);
    }
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(flyingAtFirstHit, 15);  // reported as the first picture lands, before it is hidden
    EXPECT_EQ(Flying(), 0);
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
    EXPECT_GT(largestPulse, 1.1f);
    EXPECT_NEAR(target->GetTransform().LocalScale().x, 1.0f, 1e-5f);
}

// The earlier cloud's pictures go to the new one; what it was bringing (a reward) arrives at once
// rather than never.
TEST_F(CoinsCurrencyCloudTest, ANewCloudTakesThePicturesOfOneStillInFlight) {
    int firstHits = 0, secondHits = 0;
    Velnora::CurrencyCloudController::SpawnCurrency(*source, 10, "", [&] { ++firstHits; });
    EXPECT_FALSE(cloud->floatingText->GetGameObject().ActiveSelf());
    engine.RunSeconds(0.3);
    Velnora::CurrencyCloudController::SpawnCurrency(*source, 4, "", [&] { ++secondHits; });
    // No frame runs between the second spawn and this check: the earlier reward has to be paid
    // inside the call. Likewise 4 pictures are flying, not 14, since the first ten were taken
    // back.
    EXPECT_EQ(firstHits, 1);
    EXPECT_EQ(Flying(), 4);
    engine.RunSeconds(0.2);
    EXPECT_EQ(Flying(), 4);  // the earlier cloud's tweens no longer hide them
    engine.RunSeconds(1.5);
    EXPECT_EQ(firstHits, 1);
    EXPECT_EQ(secondHits, 1);
    EXPECT_EQ(Flying(), 0);
}

// Without a cloud on the scene the reward is paid at once; with one, FlyTo sends the pictures to
// another counter and back.
TEST_F(CoinsCurrencyCloudTest, WithoutACloudTheRewardArrivesAtOnceAndFlyToRetargets) {
    engine::RectTransform* other =
        environment_test::UiChild<engine::Image>("OtherCounter", &target->GetTransform())->GetRectTransform();
    Velnora::CurrencyCloudController::FlyTo(other, nullptr);
    EXPECT_EQ(cloud->coinsTargetRect, other);
    EXPECT_NE(cloud->floatingText, nullptr);  // the HUD's label stays when none is given
    // A null target restores the counter the cloud was set up with, not the last one passed in.
    Velnora::CurrencyCloudController::FlyTo(nullptr, nullptr);
    EXPECT_EQ(cloud->coinsTargetRect, target);

    // Clearing the static pointer stands in for a scene without a cloud. The callback must then
    // run inside SpawnCurrency, as no frame follows.
    Velnora::CurrencyCloudController::currencyCloud = nullptr;
    int hits = 0;
    Velnora::CurrencyCloudController::SpawnCurrency(*source, 10, "+10", [&] { ++hits; });
    EXPECT_EQ(hits, 1);
    // The pointer is static and outlives this test body, so it is put back to match the live
    // component before teardown.
    Velnora::CurrencyCloudController::currencyCloud = cloud;
}
