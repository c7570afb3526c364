#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "core/pool.h"
#include "core/pool_manager.h"
#include "core/pool_settings.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"

namespace {

constexpr int POOL_SIZE = 100;

// An engine with a pool manager and one pool of 100 copies of an empty car.
struct PoolScene {
    PoolScene() {
        engine::GameObject::Create("PoolManager")->AddComponent<Velnora::PoolManager>();
        pool = Velnora::PoolManager::AddPool(
            Velnora::PoolSettings("Cars", engine::MakeTemplate("Car", nullptr), POOL_SIZE, false));
    }
    static engine::EngineConfig Config() {
        engine::Log::SetEchoToStderr(false);
        engine::EngineConfig config;
        config.seed = 1;
        return config;
    }
    engine::Engine engine{Config()};
    Velnora::Pool* pool = nullptr;
};

// One request and its return on a pool of 100 copies, with `inUse` copies kept handed out, so the
// request scans past them (0: the first copy is free; 99: only the last one is).
void PoolGetReturn(benchmark::State& state) {
    PoolScene scene;
    Velnora::Pool* pool = scene.pool;
    for (int i = 0; i < state.range(0); ++i) pool->GetPooledObject();

    std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        engine::GameObject* copy = pool->GetPooledObject();
        benchmark::DoNotOptimize(copy);
        copy->SetActive(false);
    }
    std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["allocs/pair"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(PoolGetReturn)->Arg(0)->Arg(99);

// Handing out all 100 copies, then taking them back at once.
void PoolGetAllReturnEverything(benchmark::State& state) {
    PoolScene scene;
    Velnora::Pool* pool = scene.pool;

    std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < POOL_SIZE; ++i) benchmark::DoNotOptimize(pool->GetPooledObject());
        pool->ReturnToPoolEverything();
    }
    std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["allocs/pass"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(PoolGetAllReturnEverything);

}  // namespace
