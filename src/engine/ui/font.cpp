/*
 * Loads a TrueType file into memory and measures UTF-8 text with stb_truetype. The constructor
 * sets face_ only once loading has succeeded, so a null face_ selects the fallback metrics in
 * LineHeight and Measure. Widths are summed unscaled and multiplied by the font size once at the
 * end.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/utf8.h"

namespace engine {

// stbtt_fontinfo points into the file's bytes instead of copying them, so data must stay unchanged
// for as long as info is used.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 0.0f;  // font units to em
    int lineHeight = 0;    // font units
};

const Font& Font::Default() {
    static const Font font(DEFAULT_FONT_FILE);
    return font;
}

Font::Font(const std::filesystem::path& file) {
    auto face = std::make_unique<Face>();
    std::ifstream in(file, std::ios::binary);
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened also leaves data empty; -1 sends both cases to the warning
    // without calling stb on an empty buffer.
    int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        Log::Warning("[Font]: cannot read " + file.string() + ", text is measured with a fixed advance");
        return;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
    // Descent is normally negative, so subtracting it adds to the height: 900, -200 and 50 give
    // 1150.
    face->lineHeight = ascent - descent + lineGap;
    face->emScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    face_ = std::move(face);
}

Font::~Font() = default;

float Font::LineHeight(float fontSize) const {
    return face_ ? face_->lineHeight * face_->emScale * fontSize : FALLBACK_LINE_HEIGHT * fontSize;
}

glm::vec2 Font::Measure(std::string_view text, float fontSize) const {
    if (text.empty()) return {0.0f, 0.0f};
    // Widths in font units (em with the fallback) until the end.
    float widest = 0.0f, line = 0.0f;
    int lines = 1;
    int previousGlyph = 0;
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = NextCodePoint(text, at);
        if (code == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            previousGlyph = 0;
            ++lines;
            continue;
        }
        // Skipped without width, so "\r\n" counts as a single line break.
        if (code == U'\r') continue;
        if (!face_) {
            line += FALLBACK_ADVANCE;
            continue;
        }
        int glyph = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(code));
        int advance = 0, leftBearing = 0;
        stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &leftBearing);
        line += static_cast<float>(advance);
        // Zero means no previous glyph on this line, and is also stb's index for a missing glyph,
        // so neither case is kerned.
        if (previousGlyph != 0)
            line += static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, previousGlyph, glyph));
        previousGlyph = glyph;
    }
    widest = std::max(widest, line);
    // Fallback example: "ab\nc" at size 10 measures 2 * 0.6 * 10 = 12 wide and 2 * 1.2 * 10 = 24
    // high.
    float unit = face_ ? face_->emScale * fontSize : fontSize;
    return {widest * unit, lines * LineHeight(fontSize)};
}

}  // namespace engine
