/*
 * Resolves anchors, pivot, anchored position and size delta into a local position, and reads
 * direct transform moves back into the anchored position. Setters adopt such moves first, change
 * their value and place the element again. Placement flows downwards: PlaceIn records the
 * reference point and the position it set, and PlaceChildrenIn hands each rectangle on to the next
 * level. Rectangles are not cached; Rect computes them through the parent chain.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

RectTransform* RectTransform::Create(const std::string& name, Transform* parent, glm::vec2 anchorMin,
                                     glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto* rect = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

RectTransform* RectTransform::CreateStretched(const std::string& name, Transform* parent, glm::vec2 anchorMin,
                                              glm::vec2 anchorMax, glm::vec2 lowInset, glm::vec2 highInset) {
    RectTransform* rect = Create(name, parent, anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rect->SetOffsetMin(lowInset);
    // Offsets point up and right from the anchors, so an inset of 10 at the upper-right corner is
    // an offset of -10.
    rect->SetOffsetMax(-highInset);
    return rect;
}

void RectTransform::SetAnchorMin(const glm::vec2& anchor) {
    if (anchor == anchorMin_) return;
    // A pending re-parenting has to be resolved with the old anchors; PlaceIn adopts too, but by
    // then the new anchor would shift the reference.
    AdoptTransformMoves();
    anchorMin_ = anchor;
    ForceUpdateRectTransforms();
}

void RectTransform::SetAnchorMax(const glm::vec2& anchor) {
    if (anchor == anchorMax_) return;
    AdoptTransformMoves();
    anchorMax_ = anchor;
    ForceUpdateRectTransforms();
}

void RectTransform::SetPivot(const glm::vec2& pivot) {
    if (pivot == pivot_) return;
    AdoptTransformMoves();
    pivot_ = pivot;
    ForceUpdateRectTransforms();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    AdoptTransformMoves();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    // Clears any pending direct move, which the adoption inside PlaceIn would otherwise write over
    // the new position.
    AdoptTransformMoves();
    anchoredPosition_ = position;
    PlaceIn(ParentRectOrZero());  // the own size is unchanged, so the children stay put
}

void RectTransform::SetSizeDelta(const glm::vec2& size) {
    if (size == sizeDelta_) return;
    AdoptTransformMoves();
    sizeDelta_ = size;
    ForceUpdateRectTransforms();
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }

void RectTransform::SetOffsetMin(const glm::vec2& offset) {
    // OffsetMin also adopts pending moves, so the fields can be changed directly below. The
    // upper-right corner stays put: with size 100, pivot 0.5 and position 0, moving the offset
    // from -50 to -30 gives size 80 and position 10, and the other corner is still at 50.
    glm::vec2 change = offset - OffsetMin();
    sizeDelta_ -= change;
    anchoredPosition_ += change * (glm::vec2(1.0f) - pivot_);
    ForceUpdateRectTransforms();
}

glm::vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMax(const glm::vec2& offset) {
    glm::vec2 change = offset - OffsetMax();
    sizeDelta_ += change;
    // Keeps the lower-left corner fixed: growing the size from 100 to 120 at pivot 0.5 moves the
    // pivot by 10.
    anchoredPosition_ += change * pivot_;
    ForceUpdateRectTransforms();
}

engine::Rect RectTransform::Rect() const { return RectIn(ParentRectOrZero()); }

engine::Rect RectTransform::RectIn(const engine::Rect& parentRect) const {
    // A parent 200 wide, anchors 0 and 1 and a size delta of -20 give a width of 180; with pivot
    // 0.5, x is then -90.
    glm::vec2 size = parentRect.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    engine::Rect rect = Rect();
    const Transform& transform = GetTransform();
    return {transform.TransformPoint({rect.x, rect.y, 0.0f}),
            transform.TransformPoint({rect.x, rect.y + rect.height, 0.0f}),
            transform.TransformPoint({rect.x + rect.width, rect.y + rect.height, 0.0f}),
            transform.TransformPoint({rect.x + rect.width, rect.y, 0.0f})};
}

engine::Rect RectTransform::ScreenRect() const {
    std::array<glm::vec3, 4> corners = GetWorldCorners();
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    const Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    auto onScreen = [root](const glm::vec3& corner) {
        // Without a canvas the world x and y are taken as they are.
        return root ? root->WorldToScreenPoint(corner) : glm::vec2(corner);
    };
    glm::vec2 low = onScreen(corners[0]), high = low;
    // Rotation or a camera view can make any corner the extreme one, so all four are compared.
    for (const glm::vec3& corner : corners) {
        low = glm::min(low, onScreen(corner));
        high = glm::max(high, onScreen(corner));
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

RectTransform* RectTransform::ParentRectTransform() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

engine::Rect RectTransform::ParentRectOrZero() const {
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->Rect() : engine::Rect{};
}

glm::vec2 RectTransform::ReferencePoint(const engine::Rect& parentRect) const {
    // The point between the anchors at the pivot's fraction, in the parent's space: a parent from
    // -100 to 100, anchors 0 and 1 and pivot 0.25 give -50.
    return parentRect.Min() + parentRect.Size() * glm::mix(anchorMin_, anchorMax_, pivot_);
}

void RectTransform::AdoptTransformMoves() const {
    const Transform& transform = GetTransform();
    if (transform.Parent() != lastParent_) {
        // Re-parented: a position kept in the world is taken relative to the new parent.
        lastParent_ = transform.Parent();
        lastReference_ = ReferencePoint(ParentRectOrZero());
    }
    glm::vec2 local(transform.LocalPosition());
    // A position other than the last one recorded means the transform was moved directly: local 70
    // against reference 50 becomes an anchored 20.
    if (local != lastPlaced_) {
        anchoredPosition_ = local - lastReference_;
        lastPlaced_ = local;
    }
}

void RectTransform::PlaceIn(const engine::Rect& parentRect) {
    // Must come before the records below are overwritten, or a direct move would be lost.
    AdoptTransformMoves();
    lastReference_ = ReferencePoint(parentRect);
    lastPlaced_ = lastReference_ + anchoredPosition_;
    Transform& transform = GetTransform();
    transform.SetLocalPosition({lastPlaced_, transform.LocalPosition().z});
}

void RectTransform::ForceUpdateRectTransforms() {
    engine::Rect parentRect = ParentRectOrZero();
    PlaceIn(parentRect);
    // Reuses the parent rectangle already found instead of climbing the parents again.
    PlaceChildrenIn(RectIn(parentRect));
}

void RectTransform::PlaceChildrenIn(const engine::Rect& ownRect) {
    // A child without a rectangle ends the descent; elements under it resolve against a zero
    // rectangle, so this size does not affect them.
    for (Transform* child : GetTransform().Children())
        if (auto* rect = child->GetGameObject().GetComponent<RectTransform>()) {
            rect->PlaceIn(ownRect);
            rect->PlaceChildrenIn(rect->RectIn(ownRect));
        }
}

}  // namespace engine
