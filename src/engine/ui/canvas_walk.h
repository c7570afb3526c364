#pragma once
#include <glm/mat4x4.hpp>

#include "engine/base/rect.h"
#include "engine/ui/canvas_group.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

// One element met on a walk over a canvas: its enabled graphic, its rectangle (nullptr without a
// RectTransform: such an element is neither drawn nor hit), the map from its canvas space to world
// space, its rectangle in that space, and what the canvas groups above it add up to.
struct CanvasElement {
    GameObject& object;
    const Graphic& graphic;
    const RectTransform* rect;
    const glm::mat4& world;
    const Rect& area;
    GroupState groups;
};

class CanvasVisitor {
public:
    virtual void Visit(const CanvasElement& element) = 0;

protected:
    ~CanvasVisitor() = default;
};

// The one walk over a canvas's tree that drawing and the pointer's hits share, so that what is
// seen is what is hit: every element with an enabled graphic, in draw order (parents before their
// children, siblings in order). Inactive or dying objects and everything below a disabled nested
// canvas are left out.
void WalkCanvas(Canvas& canvas, CanvasVisitor& visitor);

template <class F>
void WalkCanvas(Canvas& canvas, F&& visit) {
    struct Adapter final : CanvasVisitor {
        explicit Adapter(F& visitor) : f(visitor) {}
        void Visit(const CanvasElement& element) override { f(element); }
        F& f;
    } adapter(visit);
    WalkCanvas(canvas, static_cast<CanvasVisitor&>(adapter));
}

}  // namespace engine
