#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>

namespace engine {

// Font metrics for measuring UI text: advances and kerning of a TrueType face, scaled so that the
// font size is the em size in canvas units. Without its file the font measures every character at
// a fixed advance (and says so once in the log).
class Font {
public:
    static constexpr const char* DEFAULT_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float FALLBACK_ADVANCE = 0.6f;      // em per character without a font file
    static constexpr float FALLBACK_LINE_HEIGHT = 1.2f;  // em per line without a font file

    // DejaVu Sans, loaded once for the whole process.
    static const Font& Default();

    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Loaded() const { return face_ != nullptr; }
    // Distance between two baselines.
    float LineHeight(float fontSize) const;
    // Width of the widest line and height of all lines of UTF-8 text (lines break at '\n';
    // empty text measures 0 x 0).
    glm::vec2 Measure(std::string_view text, float fontSize) const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
};

}  // namespace engine
