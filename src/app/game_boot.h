#pragma once
#include <functional>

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
    // A content error is thrown from here. Both outlive the boot. `adjust` may change the loaded
    // content before the start-up scene uses it (a run's own switches).
    GameBoot(engine::Engine& engine, Velnora::ContentLibrary& library,
             const std::function<void(Velnora::ContentLibrary&)>& adjust = {});

    // Call after each frame: the first one is followed by the game scene.
    void FrameDone();

private:
    engine::Engine& engine_;
    Velnora::ContentLibrary& library_;
    bool gameSceneLoaded_ = false;
};
