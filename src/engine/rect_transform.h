#pragma once
#include <glm/vec2.hpp>

#include "engine/component.h"

namespace engine {

// The layout rectangle of a UI element: where it sits relative to its anchors.
class RectTransform : public Component {
public:
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const glm::vec2& position) { anchoredPosition_ = position; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const glm::vec2& size) { sizeDelta_ = size; }

private:
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
};

}  // namespace engine
