/*
 * Declares a start screen that is laid out from a level or copied from another panel, then shown
 * with an animation and faded out.
 */
#pragma once
#include "core/ease.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Velnora {
class Level;
}

// The start screen drawn on the lot: the title and a pulsing tap-to-play text.
class EnvironmentStartPanel : public engine::Component {
public:
    engine::Canvas* startCanvas = nullptr;
    engine::CanvasGroup* startCanvasGroup = nullptr;
    engine::RectTransform* startCanvasRect = nullptr;
    engine::Image* titleImage = nullptr;
    engine::Text* tapToPlayText = nullptr;
    // With these defaults one full pulse takes 3 seconds and swings between 1.1 and 0.9.
    float growthDuration = 1.5f;
    float shrinkageDuration = 1.5f;
    float growthScale = 1.1f;
    float shrinkageScale = 0.9f;
    Velnora::Ease::Type growthEasing = Velnora::Ease::Type::SineInOut;
    Velnora::Ease::Type shrinkageEasing = Velnora::Ease::Type::SineInOut;

    void Init(const Velnora::Level& level);
    void Init(const EnvironmentStartPanel& refference);
    void ShowStartPanel();
    // Lowers only the group's alpha: the canvas stays active, so the pulse goes on until something
    // deactivates it.
    void FadeOut(float blendDuration);
    engine::Routine TapTextScale();

private:
    bool PanelActive() const;
};
