#include "app/game_boot.h"

#include "engine/scene/engine.h"
#include "scenes/game_content.h"
#include "scenes/game_scene.h"
#include "scenes/startup_scene.h"

GameBoot::GameBoot(engine::Engine& engine, Velnora::ContentLibrary& library) : engine_(engine), library_(library) {
    RegisterGameContent(library_);
    engine_.LoadScene(StartupScene::Create(library_));
}

void GameBoot::FrameDone() {
    if (gameSceneLoaded_) return;
    gameSceneLoaded_ = true;
    engine_.LoadScene(GameScene::Create(library_));
}
