/*
 * Bakes the glyphs of one font into a bitmap with stb_truetype and turns text into textured quads
 * that point into it. The constructor sets face_ only after the bake has worked, so a null face_
 * means there is nothing to draw, and Has and Layout check it before calling Find. Layout measures
 * lines in font units and converts to canvas units, where y grows upwards while bitmap rows run
 * downwards.
 */
#include "engine/sdl/font_atlas.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/ui/font.h"

namespace engine::sdl {

namespace {

// Beyond ASCII and Latin-1: dashes, quotes, arrows, stars and ticks the screens and the store use.
constexpr std::array<int, 24> SYMBOLS = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                         0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x25B6, 0x25C0,
                                         0x2605, 0x2606, 0x2665, 0x2713, 0x2714, 0x2715, 0x2716, 0xFFFD};

// Bitmap sizes tried in turn until every glyph fits.
constexpr std::array<std::array<int, 2>, 3> ATLAS_SIZES = {{{1024, 1024}, {2048, 1024}, {2048, 2048}}};

}  // namespace

struct FontAtlas::Glyph {
    char32_t code = 0;
    int index = 0;      // glyph index in the face (0: the font has none)
    int advance = 0;    // font units
    bool blank = true;  // nothing to draw (spaces)
    // The glyph's box in the bitmap and its offsets from the pen, in bake pixels.
    stbtt_packedchar packed{};
};

struct FontAtlas::Face {
    // info keeps a pointer into these bytes, so they must stay unchanged for as long as it is
    // used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 0.0f;       // font units to em
    int ascent = 0;             // font units
    int lineHeight = 0;         // font units
    std::vector<Glyph> glyphs;  // sorted by code point
};

// The font is read and baked at the first call; later calls share the result.
const FontAtlas& FontAtlas::Default() {
    static const FontAtlas atlas(Font::DEFAULT_FONT_FILE);
    return atlas;
}

FontAtlas::FontAtlas(const std::filesystem::path& file) {
    auto face = std::make_unique<Face>();
    std::ifstream in(file, std::ios::binary);
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves data empty, and -1 then takes the failure path without
    // handing stb_truetype an empty buffer.
    int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        Log::Warning("[FontAtlas]: cannot read " + file.string() + ", labels are not drawn");
        return;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
    face->ascent = ascent;
    // Descent is negative below the baseline, so subtracting it adds its depth: 800, -200 and a
    // gap of 100 give 1100.
    face->lineHeight = ascent - descent + lineGap;
    face->emScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);

    // Every character the bitmap holds, in code point order; symbols the face lacks are left out.
    std::vector<int> codes;
    // These two ranges go in unchecked, so a character the face lacks is baked as glyph 0, the
    // font's missing-glyph shape.
    for (int code = 0x20; code <= 0x7E; ++code) codes.push_back(code);
    for (int code = 0xA0; code <= 0xFF; ++code) codes.push_back(code);
    for (int code : SYMBOLS)
        if (stbtt_FindGlyphIndex(&face->info, code) != 0) codes.push_back(code);
    // Find does a binary search over glyphs, which are filled in this order.
    std::sort(codes.begin(), codes.end());

    std::vector<stbtt_packedchar> packed(codes.size());
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE makes the size mean the em square rather than the height from ascent to
    // descent, matching emScale and the texel factor in Layout.
    range.font_size = STBTT_POINT_SIZE(BAKE_EM_PIXELS);
    range.array_of_unicode_codepoints = codes.data();
    range.num_chars = static_cast<int>(codes.size());
    range.chardata_for_range = packed.data();
    bool baked = false;
    for (const auto& [width, height] : ATLAS_SIZES) {
        // Each try starts from a cleared bitmap, since a failed one may have left some glyphs
        // behind.
        pixels_.assign(static_cast<std::size_t>(width) * height, 0);
        stbtt_pack_context context{};
        if (!stbtt_PackBegin(&context, pixels_.data(), width, height, 0, PADDING, nullptr)) break;
        // Must be set before packing. It adds detail to the bitmap, while the glyph offsets stay
        // in bake pixels without the oversampling.
        stbtt_PackSetOversampling(&context, OVERSAMPLE, OVERSAMPLE);
        // The result is zero if even one glyph did not fit, which moves on to the next size.
        baked = stbtt_PackFontRanges(&context, face->data.data(), 0, &range, 1) != 0;
        // Runs after a failed pack too, because it frees what PackBegin allocated.
        stbtt_PackEnd(&context);
        if (baked) {
            width_ = width;
            height_ = height;
            break;
        }
    }
    if (!baked) {
        pixels_.clear();
        Log::Warning("[FontAtlas]: the glyphs of " + file.string() + " do not fit the atlas, labels are not drawn");
        return;
    }

    face->glyphs.resize(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        Glyph& glyph = face->glyphs[i];
        glyph.code = static_cast<char32_t>(codes[i]);
        glyph.index = stbtt_FindGlyphIndex(&face->info, codes[i]);
        int leftBearing = 0;
        stbtt_GetGlyphHMetrics(&face->info, glyph.index, &glyph.advance, &leftBearing);
        glyph.blank = stbtt_IsGlyphEmpty(&face->info, glyph.index) != 0;
        // packed was filled in the order of codes, so the same index belongs to the same
        // character.
        glyph.packed = packed[i];
    }
    face_ = std::move(face);
}

FontAtlas::~FontAtlas() = default;

// Needs face_ to be set. lower_bound gives the first code not below the wanted one, so the
// equality test decides whether it is present.
const FontAtlas::Glyph* FontAtlas::Find(char32_t code) const {
    const std::vector<Glyph>& glyphs = face_->glyphs;
    auto found = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                  [](const Glyph& glyph, char32_t wanted) { return glyph.code < wanted; });
    return found != glyphs.end() && found->code == code ? &*found : nullptr;
}

bool FontAtlas::Has(char32_t code) const { return face_ && Find(code) != nullptr; }

// Appends to quads and lines without clearing them. rect.y is the bottom edge, as the upper
// alignments start from rect.y + rect.height.
void FontAtlas::Layout(std::string_view text, float fontSize, const Rect& rect, TextAnchor alignment,
                       std::vector<Quad>& quads, std::vector<Line>* lines) const {
    if (!face_ || text.empty()) return;
    const stbtt_fontinfo& info = face_->info;
    const float unit = face_->emScale * fontSize;   // font units to canvas units
    // Glyph boxes are in bake pixels while advances are in font units, hence two factors: at half
    // the bake size, texel is 0.5.
    const float texel = fontSize / BAKE_EM_PIXELS;  // bake pixels to canvas units
    const float lineHeight = face_->lineHeight * unit;

    // Glyph index and advance of a character, from the table when the bitmap has it.
    auto metrics = [&](char32_t code, int& index, int& advance) -> const Glyph* {
        if (const Glyph* glyph = Find(code)) {
            index = glyph->index;
            advance = glyph->advance;
            return glyph;
        }
        // A character outside the bitmap still takes its advance and kerning, so the line keeps
        // its measured width, but it gets no quad.
        index = stbtt_FindGlyphIndex(&info, static_cast<int>(code));
        int leftBearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &leftBearing);
        return nullptr;
    };
    // Walks one line as engine::Font::Measure does (advance, then the kerning with the glyph
    // before), calling `place` with each glyph and its pen position in font units; returns the
    // line's width in font units.
    auto walk = [&](std::string_view line, auto&& place) {
        float pen = 0.0f;
        int previous = 0;
        for (std::size_t at = 0; at < line.size();) {
            char32_t code = NextCodePoint(line, at);
            if (code == U'\r') continue;
            int index = 0, advance = 0;
            const Glyph* glyph = metrics(code, index, advance);
            // previous is 0 at the start of a line and after a glyph the font lacks, and neither
            // is kerned.
            if (previous != 0) pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, index));
            place(glyph, pen);
            pen += static_cast<float>(advance);
            previous = index;
        }
        return pen;
    };

    // A trailing newline counts as one more, empty line, in step with the loop below.
    int lineCount = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    float blockHeight = lineCount * lineHeight;
    float top = 0.0f;
    switch (alignment) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight: top = rect.y + rect.height; break;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        // For a rect from 0 to 100 and two lines of 20, the block is 40 high and its top lies at
        // 50 + 20 = 70.
        case TextAnchor::MiddleRight: top = rect.y + rect.height * 0.5f + blockHeight * 0.5f; break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: top = rect.y + blockHeight; break;
    }
    float across = 0.0f;  // 0 left, 0.5 centred, 1 right
    switch (alignment) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: across = 0.5f; break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: across = 1.0f; break;
        default: break;
    }

    float baseline = top - face_->ascent * unit;
    // The <= gives text ending in a newline its last empty line: for "a\n", begin reaches 2, equal
    // to the size, and runs once more.
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = std::min(text.find('\n', begin), text.size());
        std::string_view line = text.substr(begin, end - begin);
        // The first walk only measures, because the starting x depends on the whole width; the
        // second places the quads.
        float width = walk(line, [](const Glyph*, float) {}) * unit;
        // A line of 120 centred in a width of 200 starts 40 in; one wider than the rect sticks out
        // equally on both sides.
        float x = rect.x + (rect.width - width) * across;
        if (lines) lines->push_back({x, baseline, width});
        walk(line, [&](const Glyph* glyph, float pen) {
            if (!glyph || glyph->blank) return;
            const stbtt_packedchar& p = glyph->packed;
            float penX = x + pen * unit;
            // Offsets from stb_truetype grow downwards, so they are subtracted from the baseline,
            // and yoff2, the glyph's bottom, gives the lower corner. That corner is paired with
            // y1, the lower bitmap row, which keeps the image upright.
            quads.push_back({{penX + p.xoff * texel, baseline - p.yoff2 * texel},
                             {penX + p.xoff2 * texel, baseline - p.yoff * texel},
                             {static_cast<float>(p.x0) / width_, static_cast<float>(p.y1) / height_},
                             {static_cast<float>(p.x1) / width_, static_cast<float>(p.y0) / height_}});
        });
        baseline -= lineHeight;
        begin = end + 1;
    }
}

}  // namespace engine::sdl
