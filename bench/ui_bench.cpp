#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "engine/base/log.h"
#include "engine/input/event_system.h"
#include "engine/platform/screen.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

engine::RectTransform* AddRect(const std::string& name, engine::Transform& parent, glm::vec2 anchorMin,
                               glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    auto* rect = engine::GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// A store-like screen of 200 elements on a 1080 x 1920 overlay canvas: 20 stretched rows, each a
// panel image with a title text and 4 tiles; each tile an image with a label (labels are not
// raycast targets, as labels on buttons usually are not).
struct UiScreen {
    UiScreen() {
        engine::Screen::SetSize(1080, 1920);
        auto* root = engine::GameObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
        root->AddComponent<engine::Canvas>();
        for (int row = 0; row < 20; ++row) {
            float top = 1.0f - row * 0.05f;
            auto* panel = AddRect("Row", root->GetTransform(), {0, top - 0.05f}, {1, top}, {0, 0}, {-20, -8});
            panel->GetGameObject().AddComponent<engine::Image>();
            auto* title = AddRect("Title", panel->GetTransform(), {0, 0}, {0.2f, 1}, {0, 0}, {0, 0});
            title->GetGameObject().AddComponent<engine::Text>()->SetText("Row " + std::to_string(row));
            for (int column = 0; column < 4; ++column) {
                float left = 0.2f + column * 0.2f;
                auto* tile = AddRect("Tile", panel->GetTransform(), {left, 0}, {left + 0.2f, 1}, {0, 0}, {-10, -10});
                tile->GetGameObject().AddComponent<engine::Image>();
                auto* label = AddRect("Label", tile->GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
                auto* text = label->GetGameObject().AddComponent<engine::Text>();
                text->SetText("Skin");
                text->SetRaycastTarget(false);
            }
        }
        engine::Canvas::ForceUpdateCanvases();
    }
    static engine::EngineConfig Config() {
        engine::Log::SetEchoToStderr(false);
        engine::EngineConfig config;
        config.seed = 1;
        return config;
    }
    engine::Engine engine{Config()};
};

// One UI raycast into a reused result list, over a tile (arg 0: a tile and its row are hit) or
// over the gap between two rows (arg 1: nothing is hit).
void BM_UiRaycast200Elements(benchmark::State& state) {
    UiScreen screen;
    glm::vec2 point = state.range(0) == 0 ? glm::vec2(600, 1870) : glm::vec2(600, 1918);
    std::vector<engine::RaycastResult> results;
    engine::EventSystem& events = screen.engine.Events();
    events.RaycastAll(point, results);
    if (results.size() != (state.range(0) == 0 ? 2u : 0u)) state.SkipWithError("unexpected hits");

    std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        events.RaycastAll(point, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["allocs/raycast"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocationsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiRaycast200Elements)->Arg(0)->Arg(1);

// The per-frame layout pass over the same screen (sizes the canvas, re-places every rectangle).
void BM_UiCanvasUpdate200Elements(benchmark::State& state) {
    UiScreen screen;
    std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) engine::Canvas::ForceUpdateCanvases();
    state.counters["allocs/update"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocationsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiCanvasUpdate200Elements);

}  // namespace
