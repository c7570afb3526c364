#pragma once

namespace engine {
class Engine;
}
namespace Velnora {
class ContentLibrary;
}

// How the game starts: the game's content is registered and the start-up scene loaded at once;
// after the first frame (in which the initialiser starts its services and the first ads) the game
// scene follows, while the initialiser's object lives on. The game session runs it frame by frame;
// tests boot the game through it too (BootGame in tests/test_support.h).
class GameBoot {
public:
    // A content error is thrown from here. Both outlive the boot.
    GameBoot(engine::Engine& engine, Velnora::ContentLibrary& library);

    // Call after each frame: the first one is followed by the game scene.
    void FrameDone();

private:
    engine::Engine& engine_;
    Velnora::ContentLibrary& library_;
    bool gameSceneLoaded_ = false;
};
