/*
 * Splits the boot over two scene loads: the constructor makes the first, and the opening FrameDone
 * call makes the second.
 */
#include "app/game_boot.h"

#include <utility>

#include "engine/scene/engine.h"
#include "scenes/game_content.h"
#include "scenes/game_scene.h"
#include "scenes/startup_scene.h"

GameBoot::GameBoot(engine::Engine& engine, Velnora::ContentLibrary& library,
                   const std::function<void(Velnora::ContentLibrary&)>& adjust)
    : engine_(engine), library_(library) {
    RegisterGameContent(library_);
    engine::Scene startup = StartupScene::Create(library_);
    // Comes after the scene is built but before the engine receives it.
    if (adjust) adjust(library_);
    engine_.LoadScene(std::move(startup));
}

void GameBoot::FrameDone() {
    if (gameSceneLoaded_) return;
    gameSceneLoaded_ = true;
    engine_.LoadScene(GameScene::Create(library_));
}
