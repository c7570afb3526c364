/*
 * Builds labels and measures their text with the default font.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Text* Text::AddLabel(RectTransform* rect, std::string text, int fontSize, Color color, TextAnchor alignment) {
    // The rectangle must not be null; the label is added to its object and returned without
    // handing over ownership.
    auto* label = rect->GetGameObject().AddComponent<Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    return label;
}

void Text::SetFontSize(int size) { fontSize_ = std::max(size, 0); }

// Measured anew on each call, so a changed text or font size shows at once.
float Text::PreferredWidth() const { return Font::Default().Measure(text_, static_cast<float>(fontSize_)).x; }

float Text::PreferredHeight() const { return Font::Default().Measure(text_, static_cast<float>(fontSize_)).y; }

}  // namespace engine
