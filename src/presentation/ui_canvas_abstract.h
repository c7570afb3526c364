#pragma once
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

// Base of the screen canvases: matches the canvas to the screen's ratio.
class UICanvasAbstract : public engine::Component {
public:
    engine::Canvas* mainCanvas = nullptr;
    engine::RectTransform* mainPanel = nullptr;
    engine::CanvasScaler* mainCanvasScaler = nullptr;

    engine::Canvas* Canvas() const { return mainCanvas; }
    engine::RectTransform* Panel() const { return mainPanel; }
    engine::CanvasScaler* CanvasScaler() const { return mainCanvasScaler; }
    // The canvas width in canvas units; known one frame after creation.
    float CanvasWidth() const { return canvasWidth; }

    void SetupUIForScreenRatio();

protected:
    void Awake() override;

private:
    float canvasWidth = 0.0f;
};
