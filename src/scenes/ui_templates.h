#pragma once
#include <memory>

#include "engine/scene/template.h"
#include "scenes/template_kit.h"

namespace Velnora {
class SettingsPanelConfig;
}

// The screen-space layer of the game scene.
class UiTemplates {
public:
    static constexpr const char* SCREEN_NAME = "UI";
    static constexpr const char* TOUCH_SURFACE_NAME = "TouchSurface";
    static constexpr const char* TUTORIAL_CANVAS_NAME = "TutorialCanvas";
    static constexpr const char* POINTER_NAME = "Pointer";
    // The canvases' design size; the HUD matches width or height to the screen's ratio.
    static constexpr float REFERENCE_WIDTH = TemplateKit::CANVAS_REFERENCE_WIDTH;
    static constexpr float REFERENCE_HEIGHT = TemplateKit::CANVAS_REFERENCE_HEIGHT;

    // The UI root: UIController with the black fade curtain on top of everything, and the HUD
    // (GameUIController) whose panel starts with the full-screen invisible touch surface
    // (UITouchHandler) behind the level label, coin counter, store, replay and skip buttons and
    // the developer panel, with the settings corner of `settings` under the coin counter. The
    // root also carries the currency cloud that flies coin pictures into the coin counter.
    static engine::TemplateRef Screen(engine::TemplateRef coinPicture,
                                      std::shared_ptr<const Velnora::SettingsPanelConfig> settings);
    // The canvas of the tutorial's hand pointer; disabled until a tutorial runs.
    static engine::TemplateRef TutorialCanvas();
};
