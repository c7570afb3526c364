#pragma once
#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas;
class RectTransform;

// Something a canvas draws in its element's rectangle: the common part of images and texts. A
// raycast target is hit by the pointer anywhere inside the rectangle, whatever its colour's alpha
// (an invisible image is the usual way to catch touches). An element needs a RectTransform to be
// drawn or hit.
class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas on this element or above it.
    Canvas* GetCanvas() const;

protected:
    explicit Graphic(const Color& color) : color_(color) {}

private:
    Color color_;
    bool raycastTarget_ = true;
};

}  // namespace engine
