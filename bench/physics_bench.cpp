#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "allocation_counter.h"
#include "engine/base/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"

namespace {

using engine::GameObject;

GameObject* MakeBox(const char* name, const glm::vec3& position, const glm::vec3& size, int layer,
                    engine::Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform().SetPosition(position);
    object->SetLayer(layer);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    return object;
}

// A busy lot: 30 cars parked on a 6 x 5 grid (kinematic, body on the root and collider on a child
// just clear of the floor, rocking back and forth as driving cars are moved by position), 10
// static obstacles, 4 road triggers along the edges, the floor, and `coins` coins raining onto the
// lot (a coin that reaches the floor is thrown up again, so every step has coins in flight).
struct LotScene {
    explicit LotScene(int coinCount) {
        MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, 0)->SetTag("Floor");
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 6; ++column) {
                glm::vec3 where(-5.0f + 2.0f * static_cast<float>(column), 0.45f,
                                -6.0f + 3.0f * static_cast<float>(row));
                GameObject* car = GameObject::Create("Car");
                car->GetTransform().SetPosition(where);
                car->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                MakeBox("Body", where, {0.9f, 0.8f, 1.8f}, 8, &car->GetTransform());
                cars.push_back(&car->GetTransform());
                carHomes.push_back(where);
            }
        for (int i = 0; i < 10; ++i)
            MakeBox("Obstacle", {-9.0f + 2.0f * static_cast<float>(i), 0.5f, 9.0f}, {1.0f, 1.0f, 1.0f}, 9);
        const glm::vec3 roads[4][2] = {{{0.0f, 0.5f, 11.0f}, {24.0f, 1.0f, 1.0f}},
                                       {{0.0f, 0.5f, -11.0f}, {24.0f, 1.0f, 1.0f}},
                                       {{11.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 24.0f}},
                                       {{-11.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 24.0f}}};
        for (const auto& road : roads)
            MakeBox("Road", road[0], road[1], 0)->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        for (int i = 0; i < coinCount; ++i) {
            GameObject* coin = MakeBox("Coin", CoinStart(i), {0.5f, 0.05f, 0.5f}, 0);
            auto* body = coin->AddComponent<engine::Rigidbody>();
            body->SetVelocity({0.0f, -20.0f - 0.2f * static_cast<float>(i), 0.0f});
            coins.push_back(body);
        }
    }

    static glm::vec3 CoinStart(int i) {
        return {-7.0f + 1.5f * static_cast<float>(i % 10), 5.0f + 0.2f * static_cast<float>(i),
                -7.0f + 1.5f * static_cast<float>(i / 10)};
    }

    // What the game does between two steps: cars move, landed coins are thrown again.
    void MoveEverything() {
        ++step;
        for (std::size_t i = 0; i < cars.size(); ++i)
            cars[i]->SetPosition(carHomes[i] +
                                 glm::vec3(0.3f * std::sin(0.1f * static_cast<float>(step + i)), 0.0f, 0.0f));
        for (std::size_t i = 0; i < coins.size(); ++i) {
            engine::Transform& coin = coins[i]->GetTransform();
            if (coin.Position().y > 0.2f) continue;
            coin.SetPosition(CoinStart(static_cast<int>(i)) + glm::vec3(0.0f, 10.0f, 0.0f));
            coins[i]->SetVelocity({0.0f, -30.0f, 0.0f});
        }
    }

    static engine::EngineConfig Config() {
        engine::Log::SetEchoToStderr(false);
        engine::EngineConfig config;
        config.seed = 1;
        return config;
    }

    engine::Engine engine{Config()};
    std::vector<engine::Transform*> cars;
    std::vector<glm::vec3> carHomes;
    std::vector<engine::Rigidbody*> coins;
    int step = 0;
};

// One physics step of the lot (with the game's moves before it), without coins (a level being
// played) and with 100 coins raining.
void BM_PhysicsStepLot(benchmark::State& state) {
    LotScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) {  // past the first landings, so every pair the rain makes exists
        scene.MoveEverything();
        scene.engine.Physics().Step(0.02f);
    }
    std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        scene.MoveEverything();
        scene.engine.Physics().Step(0.02f);
    }
    std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStepLot)->ArgName("coins")->Arg(0)->Arg(100);

}  // namespace
