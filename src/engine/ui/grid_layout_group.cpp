/*
 * Picks a column count from the constraint, passes the size of the resulting block to StartOffset
 * for its origin, then places each child by its index.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

// SetLayout divides by this count, so it must not be zero.
void GridLayoutGroup::SetConstraintCount(int count) { constraintCount_ = std::max(count, 1); }

void GridLayoutGroup::SetLayout() {
    RectTransform* own = OwnRect();
    if (!own) return;
    const std::vector<RectTransform*>& children = RectChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) return;

    int columns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        columns = (count + constraintCount_ - 1) / constraintCount_;
    } else {
        float step = cellSize_.x + spacing_.x;
        // The last cell needs no gap, so one spacing is added back, and 0.001 keeps an exact fit
        // from rounding down. Width 320 with cells of 100 and spacing 10 gives 330.001 / 110, so 3
        // columns.
        float room = own->Rect().width - Padding().Horizontal() + spacing_.x + 0.001f;
        columns = step > 0.0f ? std::max(1, static_cast<int>(std::floor(room / step))) : count;
    }
    const int usedColumns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    glm::vec2 content(usedColumns * cellSize_.x + (usedColumns - 1) * spacing_.x,
                      rows * cellSize_.y + (rows - 1) * spacing_.y);
    glm::vec2 start(StartOffset(0, content.x), StartOffset(1, content.y));

    for (int i = 0; i < count; ++i) {
        float column = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize_.x + spacing_.x) * column, cellSize_.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize_.y + spacing_.y) * row, cellSize_.y);
    }
}

}  // namespace engine
