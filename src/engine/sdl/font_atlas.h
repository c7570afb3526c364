#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/rect.h"
#include "engine/ui/text_anchor.h"

namespace engine::sdl {

// DejaVu Sans baked once into an 8-bit coverage bitmap (ASCII, Latin-1 and the few symbols the
// UI uses), and the layout that puts each glyph of a label exactly where engine::Font measures
// it: same em scale, advances, kerning and line height. Glyphs are baked large with 2 x 2
// oversampling and drawn scaled to the font size. Plain data: the renderer uploads the bitmap.
class FontAtlas {
public:
    static constexpr float BAKE_EM_PIXELS = 64.0f;  // bitmap pixels per em before oversampling
    static constexpr int OVERSAMPLE = 2;
    static constexpr int PADDING = 4;  // texels around each glyph, so mipmaps stay clean for a few levels

    // One glyph drawn for a label: its box in the label's space (y up) and where it is in the bitmap
    // (texture coordinates, v = 0 at the bitmap's first row).
    struct Quad {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;  // uvMin at `min` (bottom-left), so uvMin.y > uvMax.y
    };
    // One laid-out line: where its pen starts on the baseline and how wide it measures.
    struct Line {
        float x, baseline, width;
    };

    // DejaVu Sans, baked once for the whole process.
    static const FontAtlas& Default();

    explicit FontAtlas(const std::filesystem::path& file);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // False when the font file could not be read or baked: labels then draw nothing.
    bool Loaded() const { return face_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Width x Height coverage bytes, the first row first.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Whether the bitmap has a picture for this character.
    bool Has(char32_t code) const;

    // Lays out UTF-8 text of a font size (em in canvas units) inside `rect` by `alignment`, lines
    // broken at '\n': appends one quad per visible glyph to `quads` and, when given, one entry per
    // line to `lines`. Characters without a picture still take their advance.
    void Layout(std::string_view text, float fontSize, const Rect& rect, TextAnchor alignment, std::vector<Quad>& quads,
                std::vector<Line>* lines = nullptr) const;

private:
    struct Face;
    struct Glyph;
    const Glyph* Find(char32_t code) const;

    std::unique_ptr<Face> face_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine::sdl
