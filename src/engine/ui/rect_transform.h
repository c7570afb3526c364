#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/base/rect.h"
#include "engine/scene/component.h"

namespace engine {

// The layout rectangle of a UI element. Anchors are fractions of the parent's rectangle (equal
// anchors pin the element to a point, different ones stretch it with the parent); the pivot is the
// fraction of its own rectangle that sits at the transform's local origin; anchoredPosition is the
// pivot's offset from the anchor point and sizeDelta what the element adds to the anchored span.
//
// The rectangle drives the transform's local x and y (z, rotation and scale stay the game's): every
// change moves the element and, when its size changes, its children at once. A transform moved
// directly is adopted, so anchoredPosition follows it. Under a parent without a rectangle the parent
// counts as a zero rectangle at its origin, so anchoredPosition is the local position.
class RectTransform final : public Component {
public:
    // A new UI element `name` under `parent` with its rectangle set: anchors, pivot, anchored
    // position, size.
    static RectTransform* Create(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                 glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    // ... spanning its anchors (by default the whole of its parent), its lower-left corner
    // `lowInset` in from theirs and its upper-right corner `highInset` in from theirs.
    static RectTransform* CreateStretched(const std::string& name, Transform* parent, glm::vec2 anchorMin = {0, 0},
                                          glm::vec2 anchorMax = {1, 1}, glm::vec2 lowInset = {0, 0},
                                          glm::vec2 highInset = {0, 0});

    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const glm::vec2& anchor);
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const glm::vec2& anchor);
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(const glm::vec2& pivot);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& position);
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const glm::vec2& size);
    // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(const glm::vec2& offset);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(const glm::vec2& offset);

    // The rectangle in the element's own space (the pivot at 0, 0).
    engine::Rect Rect() const;
    // The same rectangle under a parent of the given rectangle (what the layout passes use).
    engine::Rect RectIn(const engine::Rect& parentRect) const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right. On an overlay
    // canvas world space is screen pixels.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The screen pixels the element covers (its bounding box): the world corners on an overlay
    // canvas, the corners seen by the main camera on a world-space canvas.
    engine::Rect ScreenRect() const;
    // The rectangle of the parent, if the parent has one.
    RectTransform* ParentRectTransform() const;

    // Moves this element inside the given parent rectangle.
    void PlaceIn(const engine::Rect& parentRect);
    // Re-places this element and every element below it (after re-parenting, for instance).
    void ForceUpdateRectTransforms();

private:
    void AdoptTransformMoves() const;
    engine::Rect ParentRectOrZero() const;
    glm::vec2 ReferencePoint(const engine::Rect& parentRect) const;
    void PlaceChildrenIn(const engine::Rect& ownRect);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    // The anchored position and what it was last resolved against, so direct transform moves and
    // re-parenting can be told apart from the rectangle's own placement.
    mutable glm::vec2 anchoredPosition_{0.0f};
    mutable glm::vec2 lastPlaced_{0.0f};
    mutable glm::vec2 lastReference_{0.0f};
    mutable const Transform* lastParent_ = nullptr;  // compared only, never followed
};

}  // namespace engine
