/*
 * Holds a label's string and its colour, which is black until set; SetText takes its string by
 * value, so a caller can move one in.
 */
#pragma once
#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace engine {

// A UI label.
class Text : public Component {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

private:
    std::string text_;
    Color color_ = Color::Black();
};

}  // namespace engine
