/*
 * Turns a group's padding, alignment and child sizes into anchored positions. A concrete layout
 * can gather its children with RectChildren, get the start of its content from StartOffset, then
 * place each child with one SetChildAlongAxis call per axis.
 */
#include "engine/ui/layout_group.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* LayoutGroup::OwnRect() const { return GetComponent<RectTransform>(); }

const std::vector<RectTransform*>& LayoutGroup::RectChildren() {
    rectChildren_.clear();
    for (Transform* child : GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        if (!object.ActiveInHierarchy() || object.IsDestroying()) continue;
        if (auto* rect = object.GetComponent<RectTransform>()) rectChildren_.push_back(rect);
    }
    // The reference is to a reused member, so the next call overwrites the list.
    return rectChildren_;
}

float LayoutGroup::StartOffset(int axis, float contentSize) const {
    const RectTransform* own = OwnRect();
    float available = own ? own->Rect().Size()[axis] : 0.0f;
    float required = contentSize + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    int alignment = static_cast<int>(childAlignment_);
    // The anchors are numbered row by row: MiddleRight is 5, so its share is 2 * 0.5 = 1 across
    // and 1 * 0.5 = 0.5 down.
    float share = (axis == 0 ? alignment % 3 : alignment / 3) * 0.5f;
    return (axis == 0 ? padding_.left : padding_.top) + (available - required) * share;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    child.SetAnchorMin({0.0f, 1.0f});
    child.SetAnchorMax({0.0f, 1.0f});
    glm::vec2 sizeDelta = child.SizeDelta();
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);
    glm::vec2 anchored = child.AnchoredPosition();
    float pivot = child.Pivot()[axis];
    // Anchored y grows upwards, hence the negation: position 10, size 20 and pivot 0.5 give x = 20
    // but y = -20.
    anchored[axis] = axis == 0 ? position + size * pivot : -position - size * (1.0f - pivot);
    child.SetAnchoredPosition(anchored);
}

}  // namespace engine
