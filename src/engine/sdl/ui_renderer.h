#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/rect.h"
#include "engine/sdl/font_atlas.h"
#include "engine/sdl/gl.h"
#include "engine/ui/canvas_group.h"

namespace engine {
class Canvas;
class Image;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

namespace engine::sdl {

class GlProgram;

// Draws the UI the canvases hold: images (plain, sprite, sliced, filled, aspect-kept) and labels,
// tinted by their colour and faded by their canvas groups. Each root canvas is walked the way the
// event system walks it to find what the pointer hits (parents first, siblings in order, the
// first graphic of an object, inactive objects, disabled graphics and disabled nested canvases
// left out), so what the player sees is what the player touches. Quads are collected into one
// vertex buffer and drawn in as few calls as the sprite textures allow (plain rectangles and text
// never split a run). Sprite textures are made on first use and dropped when sprites are
// registered again. Premultiplied-alpha blending; no depth writes.
// Needs a current GL 3.3 core or GLES 3.0 context for its whole life; owns every GL object it makes.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The world-space root canvases through the camera's view-projection, depth-tested against
    // the scene already in the depth buffer, on the viewport the scene was drawn to: by sorting
    // order, the farthest first within one.
    void DrawWorldCanvases(const glm::mat4& viewProjection);
    // The overlay root canvases over everything, in draw order, on a framebuffer of width x height
    // pixels (overlay world space is those pixels, origin bottom-left).
    void DrawOverlayCanvases(int width, int height);

    // Draw calls the last Draw... call made.
    int LastDrawCalls() const { return lastDrawCalls_; }
    // Sprite textures kept now.
    std::size_t CachedTextureCount() const { return textures_.size(); }

private:
    enum class Kind : int { Plain = 0, Sprite = 1, Glyph = 2 };
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        float kind;
    };
    struct Batch {
        GLuint texture;  // 0 while only plain rectangles and text are in it
        GLint first;
        GLsizei count;
    };
    struct Corner {
        glm::vec2 position;
        glm::vec2 uv;
    };
    struct WorldCanvas {
        Canvas* canvas;
        float depth;
    };

    void BeginFrame();
    void CollectCanvas(Canvas& canvas);
    void AddImage(const Image& image, const glm::mat4& world, const Rect& rect, const glm::vec4& color);
    void AddText(const Text& text, const glm::mat4& world, const Rect& rect, const glm::vec4& color);
    void AddFill(const Image& image, const glm::mat4& world, const Rect& rect, const glm::vec4& color, Kind kind,
                 GLuint texture);
    void AddSliced(const Sprite& sprite, const glm::mat4& world, const Rect& rect, const glm::vec4& color,
                   GLuint texture);
    void AddQuad(const glm::mat4& world, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                 const glm::vec4& color, Kind kind, GLuint texture);
    void AddTriangle(const glm::mat4& world, const Corner& a, const Corner& b, const Corner& c, const glm::vec4& color,
                     Kind kind, GLuint texture);
    // Opens or continues the run for `texture` for `vertexCount` more vertices.
    void Reserve(Kind kind, GLuint texture, int vertexCount);
    GLuint TextureFor(const std::string& name, const Sprite& sprite);
    void Flush(const glm::mat4& viewProjection);

    std::unique_ptr<GlProgram> program_;
    GLint viewProjectionUniform_ = -1;
    GLuint vao_ = 0, vertexBuffer_ = 0, fontTexture_ = 0, whiteTexture_ = 0;
    std::size_t bufferBytes_ = 0;
    const FontAtlas& font_;

    std::unordered_map<std::string, GLuint> textures_;  // sprite name -> texture
    std::uint64_t spriteGeneration_ = 0;

    // Reused every frame.
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Canvas*> canvases_;
    std::vector<WorldCanvas> worldCanvases_;
    std::vector<FontAtlas::Quad> glyphs_;
    std::vector<std::uint8_t> upload_;
    int lastDrawCalls_ = 0;
};

}  // namespace engine::sdl
