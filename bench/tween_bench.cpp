#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "allocation_counter.h"
#include "core/tween.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace {

using Velnora::Tween;

constexpr float LONG = 1.0e9f;  // no tween finishes during a benchmark

// The tween host with its Update loop callable from the benchmark, so one call is exactly one pass.
class PassDriver : public Tween {
public:
    using Tween::Update;
};

// An engine with the host on an object, past its first frame so the frame delta is set.
struct TweenBench {
    explicit TweenBench(int updateSlots) {
        engine::Log::SetEchoToStderr(false);
        driver = engine::GameObject::Create("Initialiser")->AddComponent<PassDriver>();
        driver->Init(updateSlots, 30, 0, false);
        engine.RunFrame();
    }

    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.seed = 1;
        return config;
    }

    engine::Engine engine{Config()};
    PassDriver* driver = nullptr;
};

// One pass of the Update loop over 10 000 live linear float tweens.
void BM_TweenStepLinearFloat(benchmark::State& state) {
    constexpr int TWEENS = 10000;
    TweenBench bench(TWEENS);
    // Each tween sets a value of its own, as a tween on a property does.
    std::vector<float> values(TWEENS);
    for (float& target : values) Tween::DoFloat(0.0f, 1.0f, LONG, [&target](float value) { target = value; });

    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        bench.driver->Update();
        benchmark::ClobberMemory();
    }
    const auto allocations = static_cast<double>(bench::AllocationCount() - allocationsBefore);
    const auto steps = static_cast<double>(state.iterations()) * TWEENS;
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
    state.counters["time_per_tween_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_pass"] = allocations / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenStepLinearFloat);

// Starting one float tween. Every batch is killed and recycled outside the timing, so the slot
// array keeps its size.
void BM_TweenStartDoFloat(benchmark::State& state) {
    constexpr int BATCH = 1000;
    TweenBench bench(BATCH);
    float sink = 0.0f;
    int started = 0;

    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tween::DoFloat(0.0f, 1.0f, LONG, [&sink](float value) { sink += value; }));
        if (++started == BATCH) {
            state.PauseTiming();
            Tween::Remove(Velnora::TweenType::Update);
            bench.driver->Update();  // the pass frees the killed tweens
            started = 0;
            state.ResumeTiming();
        }
    }
    const auto allocations = static_cast<double>(bench::AllocationCount() - allocationsBefore);
    state.counters["allocations_per_start"] = allocations / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenStartDoFloat);

// A pass of a loop with no tween.
void BM_TweenEmptyPass(benchmark::State& state) {
    TweenBench bench(300);
    for (auto _ : state) bench.driver->Update();
    benchmark::DoNotOptimize(Tween::UpdateFramesCount());
}
BENCHMARK(BM_TweenEmptyPass);

}  // namespace
