// The tween engine side by side with tweeny (Debian's libtweeny-dev) and with a hand-written loop
// that calls our own easing functions, all in one binary so their figures compare within one run.
//
// Names: TweenStep/<who>/<curve> is one pass over 10 000 live float tweens (counter
// `time_per_tween_step`, seconds per tween, and `allocations_per_pass`); TweenStart/<who> is
// starting one float tween (`time_per_start`, seconds, and `allocations_per_start`). <who> is
// `ours`, `tweeny` or `baseline`; <curve> is `linear`, `elastic` (ElasticOut) or `back` (BackOut).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <tweeny/tweeny.h>

#include "allocation_counter.h"
#include "core/ease.h"
#include "core/tween.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace {

using Velnora::Ease;
using Velnora::Tween;

constexpr int TWEENS = 10000;
constexpr float LONG = 1.0e9f;                     // no tween finishes during a benchmark
constexpr std::uint32_t TWEENY_LONG = 1000000000;  // the same in tweeny's integer ticks (ms)
constexpr float FRAME = 1.0f / 60.0f;              // the headless frame our loop steps by
constexpr std::int32_t TWEENY_FRAME = 16;          // the nearest frame in milliseconds

// The three curves every contender runs.
enum class Curve { Linear, Elastic, Back };

Ease::Type EaseOf(Curve curve) {
    switch (curve) {
        case Curve::Elastic: return Ease::Type::ElasticOut;
        case Curve::Back: return Ease::Type::BackOut;
        case Curve::Linear: break;
    }
    return Ease::Type::Linear;
}

tweeny::tween<float> TweenyTween(Curve curve) {
    auto tween = tweeny::from(0.0f).to(1.0f).during(TWEENY_LONG);
    switch (curve) {
        case Curve::Elastic: tween.via(tweeny::easing::elasticOut); break;
        case Curve::Back: tween.via(tweeny::easing::backOut); break;
        case Curve::Linear: tween.via(tweeny::easing::linear); break;
    }
    return tween;
}

// The tween host with its Update loop callable from the benchmark, so one call is exactly one pass.
class PassDriver : public Tween {
public:
    using Tween::Update;
};

// An engine with the host on an object, past its first frame so the frame delta is set.
struct TweenBench {
    explicit TweenBench(int updateSlots) {
        driver = engine::GameObject::Create("Initialiser")->AddComponent<PassDriver>();
        driver->Init(updateSlots, 30, 0, false);
        engine.RunFrame();
    }

    static engine::EngineConfig Config() {
        engine::Log::SetEchoToStderr(false);
        engine::EngineConfig config;
        config.seed = 1;
        return config;
    }

    engine::Engine engine{Config()};
    PassDriver* driver = nullptr;
};

// Runs `pass` once per iteration and reports the time per tween and the allocations per pass.
template <class Pass>
void MeasurePasses(benchmark::State& state, Pass pass) {
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        pass();
        benchmark::ClobberMemory();
    }
    const auto allocations = static_cast<double>(bench::AllocationCount() - allocationsBefore);
    const auto steps = static_cast<double>(state.iterations()) * TWEENS;
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
    state.counters["time_per_tween_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_pass"] = allocations / static_cast<double>(state.iterations());
}

// Ours: DoFloat tweens through the real Update pass, each setting a value of its own as a tween
// on a property does.
void TweenStepOurs(benchmark::State& state, Curve curve) {
    TweenBench bench(TWEENS);
    std::vector<float> values(TWEENS);
    for (float& target : values)
        Tween::DoFloat(0.0f, 1.0f, LONG, [&target](float value) { target = value; }).SetEasing(EaseOf(curve));
    MeasurePasses(state, [&] { bench.driver->Update(); });
    benchmark::DoNotOptimize(values.data());
}

// tweeny: one step of each tween, its value written to a float of its own.
void TweenStepTweeny(benchmark::State& state, Curve curve) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(TWEENS);
    for (int i = 0; i < TWEENS; ++i) tweens.push_back(TweenyTween(curve));
    std::vector<float> values(TWEENS);
    MeasurePasses(state, [&] {
        for (int i = 0; i < TWEENS; ++i)
            values[static_cast<std::size_t>(i)] = tweens[static_cast<std::size_t>(i)].step(TWEENY_FRAME);
    });
    benchmark::DoNotOptimize(values.data());
}

// The limit: a plain array of tweens stepped in one loop, calling the very curves ours uses.
struct PlainTween {
    float from;
    float to;
    float duration;
    float elapsed;
    float (*ease)(float);
    float* target;
};

void TweenStepBaseline(benchmark::State& state, Curve curve) {
    std::vector<float> values(TWEENS);
    std::vector<PlainTween> tweens;
    tweens.reserve(TWEENS);
    const auto ease = Ease::GetFunction(EaseOf(curve)).Pointer();
    for (float& target : values) tweens.push_back({0.0f, 1.0f, LONG, 0.0f, ease, &target});
    MeasurePasses(state, [&] {
        for (PlainTween& tween : tweens) {
            tween.elapsed += FRAME;
            const float progress = std::min(tween.elapsed / tween.duration, 1.0f);
            *tween.target = tween.from + (tween.to - tween.from) * tween.ease(progress);
        }
    });
    benchmark::DoNotOptimize(values.data());
}

BENCHMARK_CAPTURE(TweenStepOurs, linear, Curve::Linear)->Name("TweenStep/ours/linear");
BENCHMARK_CAPTURE(TweenStepTweeny, linear, Curve::Linear)->Name("TweenStep/tweeny/linear");
BENCHMARK_CAPTURE(TweenStepBaseline, linear, Curve::Linear)->Name("TweenStep/baseline/linear");
BENCHMARK_CAPTURE(TweenStepOurs, elastic, Curve::Elastic)->Name("TweenStep/ours/elastic");
BENCHMARK_CAPTURE(TweenStepTweeny, elastic, Curve::Elastic)->Name("TweenStep/tweeny/elastic");
BENCHMARK_CAPTURE(TweenStepBaseline, elastic, Curve::Elastic)->Name("TweenStep/baseline/elastic");
BENCHMARK_CAPTURE(TweenStepOurs, back, Curve::Back)->Name("TweenStep/ours/back");
BENCHMARK_CAPTURE(TweenStepTweeny, back, Curve::Back)->Name("TweenStep/tweeny/back");
BENCHMARK_CAPTURE(TweenStepBaseline, back, Curve::Back)->Name("TweenStep/baseline/back");

// Runs `start` once per iteration; every BATCH starts `recycle` runs outside the timing, so the
// storage keeps its size. Reports the time and the allocations per start (those of the recycling
// included: it must not allocate either).
template <class Start, class Recycle>
void MeasureStarts(benchmark::State& state, Start start, Recycle recycle) {
    constexpr int BATCH = 1000;
    int started = 0;
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        start();
        if (++started == BATCH) {
            state.PauseTiming();
            recycle();
            started = 0;
            state.ResumeTiming();
        }
    }
    const auto allocations = static_cast<double>(bench::AllocationCount() - allocationsBefore);
    const auto starts = static_cast<double>(state.iterations());
    state.counters["time_per_start"] =
        benchmark::Counter(starts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_start"] = allocations / starts;
}

// Ours: one DoFloat with a callback, as the game starts them.
void TweenStartOurs(benchmark::State& state) {
    TweenBench bench(1000);
    float sink = 0.0f;
    MeasureStarts(
        state,
        [&] { benchmark::DoNotOptimize(Tween::DoFloat(0.0f, 1.0f, LONG, [&sink](float value) { sink += value; })); },
        [&] {
            Tween::Remove(Velnora::TweenType::Update);
            bench.driver->Update();  // the pass frees the killed tweens
        });
}
BENCHMARK(TweenStartOurs)->Name("TweenStart/ours");

// tweeny: one tween made and kept with a step callback that writes the value.
void TweenStartTweeny(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(1000);
    float sink = 0.0f;
    MeasureStarts(
        state,
        [&] {
            tweens.push_back(tweeny::from(0.0f).to(1.0f).during(TWEENY_LONG).onStep([&sink](float value) {
                sink += value;
                return false;
            }));
        },
        [&] { tweens.clear(); });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(TweenStartTweeny)->Name("TweenStart/tweeny");

// A pass of a loop with no tween.
void TweenEmptyPass(benchmark::State& state) {
    TweenBench bench(300);
    for (auto _ : state) bench.driver->Update();
    benchmark::DoNotOptimize(Tween::UpdateFramesCount());
}
BENCHMARK(TweenEmptyPass)->Name("TweenPass/ours/empty");

}  // namespace
