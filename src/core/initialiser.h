#pragma once
#include <functional>
#include <memory>

#include "core/project_init_settings.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"

namespace Velnora {

// The start-up object of the game. When created it keeps the screen awake, makes its object
// survive scene loads and runs every module's CreateComponent; when it starts (before the first
// frame) every module's StartInit, then asks for the first ads. A second initialiser, in a scene
// loaded later, removes itself.
class Initialiser : public engine::Component {
public:
    std::shared_ptr<ProjectInitSettings> initSettings;
    engine::Ref<engine::Canvas> systemCanvas;

    static engine::Canvas* SystemCanvas();
    static engine::GameObject* InitialiserObject();
    static bool IsInititalized();
    static bool IsStartInitialized();

    // The ads manager registers how to load the first ads when it is set up; the initialiser
    // calls it once, at the end of its start phase.
    static void SetFirstAdsLoader(std::function<void()> loader);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool inCharge_ = false;
};

}  // namespace Velnora
