#include <benchmark/benchmark.h>

#include "core/content_library.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/ui/sprite.h"
#include "scenes/game_content.h"
#include "scenes/skin_icons.h"
#include "scenes/skin_styles.h"
#include "scenes/ui_sprites.h"

namespace {

engine::EngineConfig Config() {
    engine::Log::SetEchoToStderr(false);
    engine::EngineConfig config;
    config.seed = 1;
    return config;
}

// Everything a session does before its first scene: the content kinds and every sprite of the
// game (the UI's drawn icons, the store's photographed skins). The game has 250 ms to its first
// frame; this should take a small part of it.
void BM_RegisterGameContent(benchmark::State& state) {
    engine::Engine engine{Config()};
    for (auto _ : state) {
        Velnora::ContentLibrary library;
        RegisterGameContent(library);
        benchmark::DoNotOptimize(engine::Sprites::Generation());
    }
    state.counters["sprites"] = static_cast<double>(engine::Sprites::Names().size());
}
BENCHMARK(BM_RegisterGameContent)->Unit(benchmark::kMillisecond);

// The parts on their own: the UI's icons, buttons and title ...
void BM_UiSprites(benchmark::State& state) {
    engine::Engine engine{Config()};
    const UiSpriteStyle style = UiSprites::Load();
    for (auto _ : state) UiSprites::Register(style);
}
BENCHMARK(BM_UiSprites)->Unit(benchmark::kMillisecond);

// ... and the store's pictures of every skin.
void BM_SkinIcons(benchmark::State& state) {
    engine::Engine engine{Config()};
    const UiSpriteStyle style = UiSprites::Load();
    const SkinStyles skins = SkinStyles::Load();
    for (auto _ : state) benchmark::DoNotOptimize(SkinIcons::Register(skins, style, {1, 2}).size());
}
BENCHMARK(BM_SkinIcons)->Unit(benchmark::kMillisecond);

}  // namespace
