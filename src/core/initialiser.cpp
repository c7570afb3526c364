/*
 * Runs start-up in two phases and keeps the shared state in one file-local record, so the static
 * queries need no instance. Awake claims the record, publishes the canvas and object and runs the
 * settings' Init; Start runs their StartInit, then the registered ads loader. Each phase has its
 * own flag, and an initialiser that finds it already set destroys its own object.
 */
#include "core/initialiser.h"

#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/platform/screen.h"
#include "engine/scene/engine.h"

namespace Velnora {
namespace {
struct StartUp {
    engine::Ref<engine::Canvas> systemCanvas;
    engine::Ref<engine::GameObject> initialiserObject;
    bool isInitialized = false;
    bool isStartInitialized = false;
    std::function<void()> firstAdsLoader;
};
StartUp state;
engine::StaticReset resetStartUp([] { state = StartUp{}; });

void RemoveDuplicate(engine::GameObject& object) {
    engine::Log::Info("[Initialiser]: Game is already initialized!");
    engine::Destroy(&object);
}
}  // namespace

engine::Canvas* Initialiser::SystemCanvas() { return state.systemCanvas.Get(); }
engine::GameObject* Initialiser::InitialiserObject() { return state.initialiserObject.Get(); }
bool Initialiser::IsInititalized() { return state.isInitialized; }
bool Initialiser::IsStartInitialized() { return state.isStartInitialized; }
void Initialiser::SetFirstAdsLoader(std::function<void()> loader) { state.firstAdsLoader = std::move(loader); }

void Initialiser::Awake() {
    engine::Screen::SetSleepTimeout(engine::Screen::NEVER_SLEEP);
    if (state.isInitialized) {
        RemoveDuplicate(GetGameObject());
        return;
    }
    state.isInitialized = true;
    inCharge_ = true;
    // The canvas and object are published before Init runs, so modules can already reach them
    // through the static getters.
    state.systemCanvas = systemCanvas;
    state.initialiserObject = &GetGameObject();
    engine::DontDestroyOnLoad(&GetGameObject());
    if (initSettings) initSettings->Init(*this);
}

void Initialiser::Start() {
    if (state.isStartInitialized) {
        RemoveDuplicate(GetGameObject());
        return;
    }
    if (initSettings) initSettings->StartInit(*this);
    // Set only after StartInit returns, so modules still read false during their own start, while
    // the ads loader reads true.
    state.isStartInitialized = true;
    if (state.firstAdsLoader) state.firstAdsLoader();
}

void Initialiser::OnDestroy() {
    // Only the initialiser in charge gives up the started state: a duplicate removing itself must
    // not make the next scene's initialiser run every module a second time.
    if (inCharge_) state.isInitialized = false;
}

}  // namespace Velnora
