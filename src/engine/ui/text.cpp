#include "engine/ui/text.h"

#include <algorithm>

#include "engine/ui/font.h"

namespace engine {

void Text::SetFontSize(int size) { fontSize_ = std::max(size, 0); }

float Text::PreferredWidth() const { return Font::Default().Measure(text_, static_cast<float>(fontSize_)).x; }

float Text::PreferredHeight() const { return Font::Default().Measure(text_, static_cast<float>(fontSize_)).y; }

}  // namespace engine
