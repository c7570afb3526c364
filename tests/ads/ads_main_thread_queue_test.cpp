// Network reports arrive on the networks' own threads; the ads manager must hand every one of them
// to the main loop exactly once, in the order each thread sent them. This file also runs on its own
// under ThreadSanitizer (lotbreak_tsan_tests).
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "ads/ad_event_executor.h"
#include "ads/ads_manager.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "test_support.h"

namespace {

class AdsMainThreadQueueTest : public ::testing::Test {
protected:
    AdsMainThreadQueueTest() : game(TestConfig()) {
        engine::GameObject::Create("Ads")->AddComponent<AdEventExecutor>();
    }
    engine::Engine game;
};

TEST_F(AdsMainThreadQueueTest, ReportsFromManyThreadsRunOnceOnTheMainLoopInArrivalOrder) {
    constexpr int THREADS = 8;
    constexpr int POSTS = 1000;
    struct Run {
        int thread;
        int sequence;
        std::thread::id runner;
    };
    std::vector<Run> runs;  // touched by the main loop only
    const std::thread::id mainThread = std::this_thread::get_id();

    std::latch go(THREADS);
    std::atomic<int> finished = 0;
    std::vector<std::thread> networks;
    for (int t = 0; t < THREADS; ++t)
        networks.emplace_back([&, t] {
            go.arrive_and_wait();
            for (int i = 0; i < POSTS; ++i)
                AdsManager::CallEventInMainThread([&runs, t, i] {
                    runs.push_back({t, i, std::this_thread::get_id()});
                });
            ++finished;
        });
    // The main loop keeps draining while the networks post.
    while (finished < THREADS) game.RunFrame();
    for (auto& network : networks) network.join();
    game.RunFrame();

    ASSERT_EQ(runs.size(), static_cast<std::size_t>(THREADS * POSTS));
    std::vector<int> next(THREADS, 0);
    for (const Run& run : runs) {
        EXPECT_EQ(run.runner, mainThread);
        ASSERT_EQ(run.sequence, next[run.thread]) << "thread " << run.thread;
        ++next[run.thread];
    }
    game.RunFrame();
    EXPECT_EQ(runs.size(), static_cast<std::size_t>(THREADS * POSTS));
}

TEST_F(AdsMainThreadQueueTest, ReportQueuedWhileTheQueueRunsWaitsForTheNextFrame) {
    std::vector<int> order;
    AdsManager::CallEventInMainThread([&order] {
        order.push_back(1);
        AdsManager::CallEventInMainThread([&order] { order.push_back(2); });
    });
    game.RunFrame();
    EXPECT_EQ(order, std::vector<int>{1});
    game.RunFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
