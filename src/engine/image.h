#pragma once
#include "engine/color.h"
#include "engine/component.h"

namespace engine {

// A UI picture drawn in a colour.
class Image : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

private:
    Color color_ = Color::White();
};

}  // namespace engine
