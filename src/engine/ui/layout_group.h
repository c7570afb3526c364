#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

// Space kept free inside a rectangle's edges.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

// Arranges the active children of its element (those with a RectTransform) in sibling order,
// inside the element's rectangle less the padding, aligned by the child alignment. The children
// are pinned to the top-left corner and moved there; the layout runs whenever the canvas layouts
// are rebuilt (every frame, or LayoutRebuilder::ForceRebuildLayoutImmediate) while the group is
// enabled, so a disabled group leaves its children where they are.
class LayoutGroup : public Component {
public:
    RectOffset Padding() const { return padding_; }
    void SetPadding(const RectOffset& padding) { padding_ = padding; }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) { childAlignment_ = alignment; }

    // Places the children now.
    virtual void SetLayout() = 0;

protected:
    // The element's own rectangle, or nullptr without one (then there is nothing to lay out).
    RectTransform* OwnRect() const;
    // The active children with a rectangle, in sibling order.
    const std::vector<RectTransform*>& RectChildren();
    // Where content of the given size starts along an axis (0: x from the left edge, 1: y from
    // the top edge), once the padding and the alignment share out the free space.
    float StartOffset(int axis, float contentSize) const;
    // Pins a child to the top-left corner, puts its rectangle at `position` from that corner along
    // an axis (x rightwards, y downwards) and gives it `size` along that axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
};

}  // namespace engine
