#pragma once
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

// A UI label: UTF-8 text in DejaVu Sans at a font size in canvas units, aligned in its rectangle.
// Lines break at '\n' only. The preferred size is what the text needs unwrapped: the widest line
// and the height of all lines.
class Text : public Graphic {
public:
    Text() : Graphic(Color::Black()) {}

    // A label on `rect`'s object: `text` at `fontSize` in `color`, aligned as asked; it never takes
    // a touch from what lies under it.
    static Text* AddLabel(RectTransform* rect, std::string text, int fontSize, Color color,
                          TextAnchor alignment = TextAnchor::MiddleCenter);

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);  // negative sizes become 0
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }

    float PreferredWidth() const;
    float PreferredHeight() const;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
