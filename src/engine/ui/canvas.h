#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

// The root of a piece of UI: drawn over the screen or standing in the world. An overlay canvas
// covers the screen: its rectangle is the screen size divided by the scale factor of its
// CanvasScaler, and canvas units map to screen pixels (origin bottom-left). A world-space canvas
// is placed by its transform and seen through the main camera. A canvas below another canvas is
// part of that one (disabling it hides its subtree); only root canvases are sorted.
//
// An overlay canvas takes over its transform (screen centre, scale factor) whenever it updates, the
// first time when it is enabled: set world space before that (templates are enabled after they are
// built) or place the transform after switching.
//
// The enabled flag is the component's: a disabled canvas is neither drawn nor hit by the pointer.
// Layouts are brought up to date every frame after LateUpdate and before input is handled.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    // `object` becomes the root of a piece of UI over the screen (its rectangle and an overlay
    // canvas), drawn in `sortingOrder` among the others.
    static Canvas* AddOverlay(GameObject& object, int sortingOrder);

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    // Higher orders draw on top.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Canvas units to screen pixels: the CanvasScaler's factor on a root overlay canvas, the
    // root's on a nested one, 1 otherwise.
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    // The outermost canvas this one belongs to (itself when it is a root).
    const Canvas* RootCanvas() const;
    Canvas* RootCanvas();
    // Canvas space (the root's rectangle space) to world space; for overlay canvases world space
    // is screen pixels.
    glm::mat4 CanvasToWorldMatrix() const;
    // Where a world point of this canvas's UI shows on the screen, in pixels (world-space canvases
    // through the main camera; without a camera the point's x and y).
    glm::vec2 WorldToScreenPoint(const glm::vec3& point) const;

    // Sizes the canvas to the screen (overlay) and rebuilds the layouts below it.
    void UpdateCanvas();

    // The enabled root canvases in draw order: by sorting order, then by the order they were
    // enabled (later on top).
    static void RootCanvasesInDrawOrder(std::vector<Canvas*>& canvases);
    // Updates every root canvas now.
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
};

}  // namespace engine
