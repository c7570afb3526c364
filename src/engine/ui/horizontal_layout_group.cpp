/*
 * Sums widths and gaps to find the starting x, then places the children in order, offsetting each
 * vertically by its own height.
 */
#include "engine/ui/horizontal_layout_group.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void HorizontalLayoutGroup::SetLayout() {
    if (!OwnRect()) return;
    const std::vector<RectTransform*>& children = RectChildren();
    if (children.empty()) return;
    // Widths 50 and 30 with spacing 10 total 90. The empty check above keeps the unsigned size() -
    // 1 from wrapping.
    float total = spacing_ * static_cast<float>(children.size() - 1);
    for (const RectTransform* child : children) total += child->SizeDelta().x;
    float x = StartOffset(0, total);
    for (RectTransform* child : children) {
        glm::vec2 size = child->SizeDelta();
        SetChildAlongAxis(*child, 0, x, size.x);
        SetChildAlongAxis(*child, 1, StartOffset(1, size.y), size.y);
        x += size.x + spacing_;
    }
}

}  // namespace engine
