#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/color.h"

namespace engine {
class ContentNode;
}
class GlyphFont;
class SpritePainter;

// The look of the game's drawn sprites, read from content/ui_sprites.json: the palette, the
// sizes in pixels and the title's words.
struct UiSpriteStyle {
    struct Ramp {
        engine::Color light, base, dark;  // face top, face bottom, the lip under the face
    };
    engine::Color outline, shadow, glyph;
    Ramp gold, green, blue, grey, red, orange, purple, hint;
    engine::Color coinRim, panel, panelEdge, pill, skin, skinShade, cuff, slash;
    Ramp titleWord, titleAccent;

    int iconSize = 128;   // square icons and round buttons
    int buttonSize = 96;  // the sliced buttons and the panel (square)
    glm::ivec2 pillSize{128, 72};
    glm::ivec2 pointerSize{128, 160};
    glm::ivec2 titleSize{512, 256};
    std::string titleText = "LOT BREAK";  // the space breaks it into two lines
    std::string titleFont;
    // The font itself, loaded when the style is read (none: the title stays blank, with a warning).
    std::shared_ptr<const GlyphFont> font;

    int storeIconSize = 256;     // the store's skin icons
    int storePreviewSize = 384;  // ... and their bigger previews
    int backdropSize = 256;      // the store's disc and shine behind its preview
};

// Every UI sprite of the game, drawn in code from the style and registered with engine::Sprites.
// Icons are square, drawn on a 100-unit grid; round-button icons sit on a glossy badge, glyph
// icons stand alone with a soft shadow, to lie on buttons.
//
//   ui/coin            gold coin: rim, embossed star, shine
//   ui/star            gold star with outline
//   ui/store           orange badge, shopping bag
//   ui/replay          blue badge, circular arrow
//   ui/skip            green badge, double chevron
//   ui/video           glyph: film camera with a play sign, for rewarded ads
//   ui/settings        grey-blue badge, gear
//   ui/sound_on        blue badge, speaker with waves;       ui/sound_off      grey, struck through
//   ui/vibration_on    blue badge, buzzing phone;            ui/vibration_off  grey, struck through
//   ui/music_on        blue badge, two notes;                ui/music_off      grey, struck through
//   ui/leaderboard     purple badge, podium with a star
//   ui/trophy          gold badge, trophy cup (achievements)
//   ui/hint            warm yellow badge, a lit light bulb
//   ui/lock            glyph: gold padlock
//   ui/check           green badge, tick
//   ui/close           red badge, cross
//   ui/arrow           glyph: white arrow pointing right (turn the image for other ways)
//   ui/random          glyph: a thrown die, for the store's random unlock
//   ui/dot             small white circle (page dots; tinted and faded where shown)
//   ui/hand_pointer    the tutorial's pointing hand, fingertip at (0.3, 0.9) of the picture
//   ui/title           the "LOTBREAK" logo, two playful lines, 2:1
// Sliced (border set, for Image::Type::Sliced):
//   ui/button_green    big glossy "play / continue" button
//   ui/button_blue     glossy blue button
//   ui/button_grey     glossy grey button (disabled or secondary)
//   ui/panel           white rounded panel with a soft shadow
//   ui/pill            dark translucent capsule behind the coin counter
//   ui/tile            white rounded square with a grey rim, thicker at its foot: a store tile's
//                      outline and (smaller) its face, both tinted
//   ui/tab             white tab, rounded at the top, its foot flush with the picture's bottom
// Not sliced:
//   ui/button_round    white glossy round button, to be tinted by the image colour
// Big (the backdrop size), white, tinted where shown:
//   ui/disc            plain filled circle with a soft edge, the store's disc behind its preview
//   ui/shine           16 soft light rays fanning out from the middle, clear between them
class UiSprites {
public:
    static constexpr const char* FILE = "ui_sprites.json";

    static UiSpriteStyle Load();
    // A field that is missing or out of range is a content error naming the file and the field.
    static UiSpriteStyle Read(const engine::ContentNode& content);

    // Draws every sprite above (spread over the machine's cores) and registers it.
    static void Register(const UiSpriteStyle& style);
    // The names Register registers.
    static std::vector<std::string> Names();

    // Pieces the store's pictures reuse, on the painter's 100-unit grid scaled by `size` / 100
    // and moved to `centre`.
    static void DrawCoin(SpritePainter& painter, const UiSpriteStyle& style, glm::vec2 centre, float size);
    static void DrawLock(SpritePainter& painter, const UiSpriteStyle& style, glm::vec2 centre, float size);
    // A round badge with a bold letter on it ("?").
    static void DrawLetterBadge(SpritePainter& painter, const UiSpriteStyle& style, const UiSpriteStyle::Ramp& ramp,
                                char letter, glm::vec2 centre, float size);
};
