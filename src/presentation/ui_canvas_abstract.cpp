/*
 * Sets up the canvas scaler at once in Awake but reads the width a frame later, when the new match
 * can take effect.
 */
#include "presentation/ui_canvas_abstract.h"

#include "core/tween.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

void UICanvasAbstract::Awake() {
    SetupUIForScreenRatio();
    engine::Ref<UICanvasAbstract> self(this);
    Velnora::Tween::NextFrame([self] {
        if (self && self->mainCanvas) {
            engine::Canvas::ForceUpdateCanvases();  // the rectangle follows the scaler's new match
            if (auto* rect = self->mainCanvas->GetComponent<engine::RectTransform>())
                self->canvasWidth = rect->Rect().width;
        }
    });
}

void UICanvasAbstract::SetupUIForScreenRatio() {
    if (!mainCanvasScaler) return;
    const glm::vec2 reference = mainCanvasScaler->ReferenceResolution();
    const float screenRatio =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // With a 1080 x 1920 reference (0.5625), a 1536 x 2048 screen (0.75) is wider and gets match
    // 1; narrower or equal ratios keep the scaler's own setting.
    if (reference.x / reference.y < screenRatio) mainCanvasScaler->SetMatchWidthOrHeight(1.0f);
}
