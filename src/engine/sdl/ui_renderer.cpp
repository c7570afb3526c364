#include "engine/sdl/ui_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/sdl/gl_program.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine::sdl {

namespace {

constexpr float OVERLAY_DEPTH_RANGE = 100000.0f;  // overlay elements may sit at any z: never clip them
constexpr int FONT_MIP_LEVELS = 3;                // the glyph padding keeps this many levels clean
constexpr std::size_t MIN_BUFFER_BYTES = 64 * 1024;

const char* UI_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_kind;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
out float v_kind;
void main() {
    v_uv = a_uv;
    v_color = clamp(a_color, 0.0, 1.0);
    v_kind = a_kind;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Kind 0: a plain rectangle; 1: a sprite (premultiplied texels); 2: a glyph (coverage).
// Both textures are read before choosing, so their mipmap level is always well defined.
const char* UI_FRAGMENT = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in float v_kind;
uniform sampler2D u_sprite;
uniform sampler2D u_font;
out vec4 fragColor;
void main() {
    vec4 tint = vec4(v_color.rgb * v_color.a, v_color.a);
    vec4 texel = texture(u_sprite, v_uv);
    float coverage = texture(u_font, v_uv, -0.5).r;
    if (v_kind < 0.5)
        fragColor = tint;
    else if (v_kind < 1.5)
        fragColor = texel * tint;
    else
        fragColor = tint * coverage;
}
)";

// The part of `rect` a picture of the given aspect covers when fitted inside it, centred.
Rect FitAspect(const Rect& rect, float aspect) {
    if (aspect <= 0.0f) return rect;
    Rect fitted = rect;
    if (rect.width > rect.height * aspect) {
        fitted.width = rect.height * aspect;
        fitted.x += (rect.width - fitted.width) * 0.5f;
    } else {
        fitted.height = rect.width / aspect;
        fitted.y += (rect.height - fitted.height) * 0.5f;
    }
    return fitted;
}

// Where a ray from `centre` (inside the unit square or on its edge) at `angle` leaves the square.
glm::vec2 RayToSquareEdge(glm::vec2 centre, float angle) {
    constexpr float EPSILON = 1e-6f;
    glm::vec2 direction(std::cos(angle), std::sin(angle));
    float along = 2.0f;  // longer than any way out
    for (int axis = 0; axis < 2; ++axis) {
        if (direction[axis] > EPSILON) along = std::min(along, (1.0f - centre[axis]) / direction[axis]);
        if (direction[axis] < -EPSILON) along = std::min(along, -centre[axis] / direction[axis]);
    }
    return glm::clamp(centre + along * direction, glm::vec2(0.0f), glm::vec2(1.0f));
}

// A radial fill in the unit square: the sweep's centre, the angle range it may cover
// (counter-clockwise from `low`, radians) and which way it goes.
struct RadialSweep {
    glm::vec2 centre;
    float low, span;
};

RadialSweep SweepOf(Image::FillMethod method, int origin) {
    constexpr float PI = glm::pi<float>();
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
        case Image::FillMethod::Radial90: {
            // From a corner: bottom-left, top-left, top-right, bottom-right.
            constexpr std::array<glm::vec2, 4> CORNERS = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
            constexpr std::array<float, 4> LOW = {0.0f, -0.5f * PI, PI, 0.5f * PI};
            return {CORNERS[origin], LOW[origin], 0.5f * PI};
        }
        case Image::FillMethod::Radial180: {
            // From the middle of an edge: bottom, left, top, right.
            constexpr std::array<glm::vec2, 4> EDGES = {{{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}};
            constexpr std::array<float, 4> LOW = {0.0f, -0.5f * PI, PI, 0.5f * PI};
            return {EDGES[origin], LOW[origin], PI};
        }
        default: {
            // From the centre, starting towards an edge: bottom, right, top, left.
            constexpr std::array<float, 4> START = {-0.5f * PI, 0.0f, 0.5f * PI, PI};
            return {{0.5f, 0.5f}, START[origin], 2.0f * PI};
        }
    }
}

// Uploads `pixels` (width x height texels of `channels` bytes: 1 coverage, 4 RGBA) as level 0 of
// the bound texture and each smaller level, averaged 2 x 2, up to `lastLevel` (-1: down to 1 x 1).
// The levels are averaged here rather than by glGenerateMipmap, which a software GL runs as draws
// it must first compile shaders for: that was most of the start-up's GL time. Works in place:
// `pixels` holds the smallest level afterwards.
void UploadWithMipmaps(std::vector<std::uint8_t>& pixels, int width, int height, int channels, int lastLevel) {
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    const GLint internalFormat = channels == 1 ? GL_R8 : GL_RGBA8;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels.data());
        if ((width == 1 && height == 1) || level == lastLevel) break;
        const int halfWidth = std::max(1, width / 2), halfHeight = std::max(1, height / 2);
        for (int y = 0; y < halfHeight; ++y)
            for (int x = 0; x < halfWidth; ++x)
                for (int channel = 0; channel < channels; ++channel) {
                    const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
                    auto at = [&](int px, int py) {
                        return static_cast<unsigned>(
                            pixels[(static_cast<std::size_t>(py) * width + px) * channels + channel]);
                    };
                    // Written in place: every source texel of this one lies at or after it.
                    pixels[(static_cast<std::size_t>(y) * halfWidth + x) * channels + channel] =
                        static_cast<std::uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                }
        width = halfWidth;
        height = halfHeight;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace

UiRenderer::UiRenderer() : font_(FontAtlas::Default()) {
    program_ = std::make_unique<GlProgram>("ui", UI_VERTEX, UI_FRAGMENT);
    viewProjectionUniform_ = program_->Uniform("u_viewProjection");
    program_->Use();
    glUniform1i(program_->Uniform("u_sprite"), 0);
    glUniform1i(program_->Uniform("u_font"), 1);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, kind)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // Bound for runs without a sprite, so the sprite sampler always reads a complete texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The glyph atlas (a blank texel when the font could not be read: labels then draw nothing).
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    if (font_.Loaded()) {
        upload_ = font_.Pixels();
        UploadWithMipmaps(upload_, font_.Width(), font_.Height(), 1, FONT_MIP_LEVELS);
    } else {
        upload_.assign(1, 0);
        UploadWithMipmaps(upload_, 1, 1, 1, FONT_MIP_LEVELS);
    }
    upload_ = {};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, FONT_MIP_LEVELS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    spriteGeneration_ = Sprites::Generation();
}

UiRenderer::~UiRenderer() {
    for (const auto& [name, texture] : textures_) glDeleteTextures(1, &texture);
    glDeleteTextures(1, &fontTexture_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

// ---- passes --------------------------------------------------------------------------------

void UiRenderer::DrawWorldCanvases(const glm::mat4& viewProjection) {
    BeginFrame();
    // By sorting order, then the farthest first so nearer panels blend over farther ones (the
    // event system hits the nearest first).
    worldCanvases_.clear();
    for (Canvas* canvas : canvases_) {
        if (canvas->GetRenderMode() != Canvas::RenderMode::WorldSpace) continue;
        WorldCanvas entry{canvas, (viewProjection * canvas->CanvasToWorldMatrix()[3]).z};  // clip depth grows away
        worldCanvases_.insert(std::upper_bound(worldCanvases_.begin(), worldCanvases_.end(), entry,
                                               [](const WorldCanvas& a, const WorldCanvas& b) {
                                                   int orderA = a.canvas->SortingOrder(),
                                                       orderB = b.canvas->SortingOrder();
                                                   return orderA != orderB ? orderA < orderB : a.depth > b.depth;
                                               }),
                              entry);
    }
    for (const WorldCanvas& entry : worldCanvases_) CollectCanvas(*entry.canvas);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    Flush(viewProjection);
}

void UiRenderer::DrawOverlayCanvases(int width, int height) {
    BeginFrame();
    for (Canvas* canvas : canvases_)
        if (canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay) CollectCanvas(*canvas);

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    Flush(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -OVERLAY_DEPTH_RANGE,
                     OVERLAY_DEPTH_RANGE));
}

void UiRenderer::BeginFrame() {
    if (Sprites::Generation() != spriteGeneration_) {
        for (const auto& [name, texture] : textures_) glDeleteTextures(1, &texture);
        textures_.clear();
        spriteGeneration_ = Sprites::Generation();
    }
    vertices_.clear();
    batches_.clear();
    Canvas::RootCanvasesInDrawOrder(canvases_);
}

// ---- walking the canvases ------------------------------------------------------------------

void UiRenderer::CollectCanvas(Canvas& canvas) {
    // The event system's walk too, so what is drawn is what the pointer hits.
    WalkCanvas(canvas, [this](const CanvasElement& element) {
        if (!element.rect) return;
        Color tint = element.graphic.GetColor();
        glm::vec4 color(tint.r, tint.g, tint.b, tint.a * element.groups.alpha);
        if (color.w <= 0.0f) return;
        if (const auto* image = dynamic_cast<const Image*>(&element.graphic))
            AddImage(*image, element.world, element.area, color);
        else if (const auto* text = dynamic_cast<const Text*>(&element.graphic))
            AddText(*text, element.world, element.area, color);
    });
}

// ---- images --------------------------------------------------------------------------------

void UiRenderer::AddImage(const Image& image, const glm::mat4& world, const Rect& rect, const glm::vec4& color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    const Sprite* sprite = image.SpriteName().empty() ? nullptr : Sprites::Find(image.SpriteName());
    if (sprite && (sprite->width <= 0 || sprite->height <= 0 ||
                   sprite->rgba.size() < static_cast<std::size_t>(sprite->width) * sprite->height * 4))
        sprite = nullptr;  // nothing to show: a plain rectangle, as without a sprite
    Kind kind = sprite ? Kind::Sprite : Kind::Plain;
    GLuint texture = sprite ? TextureFor(image.SpriteName(), *sprite) : 0;

    if (image.GetType() == Image::Type::Sliced && sprite && sprite->border != glm::vec4(0.0f)) {
        AddSliced(*sprite, world, rect, color, texture);
        return;
    }
    Rect shown = sprite && image.PreserveAspect() ? FitAspect(rect, sprite->Aspect()) : rect;
    if (image.GetType() == Image::Type::Filled) AddFill(image, world, shown, color, kind, texture);
    else AddQuad(world, shown.Min(), shown.Max(), {0.0f, 0.0f}, {1.0f, 1.0f}, color, kind, texture);
}

void UiRenderer::AddSliced(const Sprite& sprite, const glm::mat4& world, const Rect& rect, const glm::vec4& color,
                           GLuint texture) {
    // Borders keep their size in canvas units (one sprite pixel each), shrunk together when the
    // rectangle is narrower than both borders.
    glm::vec2 low(sprite.border.x, sprite.border.y), high(sprite.border.z, sprite.border.w);
    glm::vec2 size = rect.Size(), spriteSize(sprite.width, sprite.height);
    for (int axis = 0; axis < 2; ++axis) {
        float both = low[axis] + high[axis];
        if (both > size[axis] && both > 0.0f) {
            low[axis] *= size[axis] / both;
            high[axis] *= size[axis] / both;
        }
    }
    std::array<glm::vec2, 4> at = {rect.Min(), rect.Min() + low, rect.Max() - high, rect.Max()};
    std::array<glm::vec2, 4> uv = {glm::vec2(0.0f), glm::vec2(sprite.border.x, sprite.border.y) / spriteSize,
                                   glm::vec2(1.0f) - glm::vec2(sprite.border.z, sprite.border.w) / spriteSize,
                                   glm::vec2(1.0f)};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            glm::vec2 min(at[column].x, at[row].y), max(at[column + 1].x, at[row + 1].y);
            if (max.x <= min.x || max.y <= min.y) continue;
            AddQuad(world, min, max, {uv[column].x, uv[row].y}, {uv[column + 1].x, uv[row + 1].y}, color, Kind::Sprite,
                    texture);
        }
}

void UiRenderer::AddFill(const Image& image, const glm::mat4& world, const Rect& rect, const glm::vec4& color,
                         Kind kind, GLuint texture) {
    float amount = image.FillAmount();
    if (amount <= 0.0f) return;
    if (amount >= 1.0f) {
        AddQuad(world, rect.Min(), rect.Max(), {0.0f, 0.0f}, {1.0f, 1.0f}, color, kind, texture);
        return;
    }
    // Positions and texture coordinates are both fractions of the rectangle here.
    auto corner = [&](glm::vec2 fraction) { return Corner{rect.Min() + fraction * rect.Size(), fraction}; };
    Image::FillMethod method = image.GetFillMethod();
    if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
        int axis = method == Image::FillMethod::Horizontal ? 0 : 1;
        glm::vec2 low(0.0f), high(1.0f);
        if (image.FillOrigin() == 1) low[axis] = 1.0f - amount;  // from the right / top edge
        else high[axis] = amount;                                // from the left / bottom edge
        AddQuad(world, corner(low).position, corner(high).position, low, high, color, kind, texture);
        return;
    }

    // A fan from the sweep's centre out to the square's edge, through every corner the sweep passes.
    RadialSweep sweep = SweepOf(method, image.FillOrigin());
    float direction = image.FillClockwise() ? -1.0f : 1.0f;
    float start = image.FillClockwise() ? sweep.low + sweep.span : sweep.low;
    float swept = amount * sweep.span;
    constexpr float TWO_PI = glm::two_pi<float>();
    constexpr float EPSILON = 1e-4f;
    // Unused slots sort last, so the whole array can be sorted.
    std::array<std::pair<float, glm::vec2>, 4> passed;
    passed.fill({std::numeric_limits<float>::infinity(), glm::vec2(0.0f)});
    int passedCount = 0;
    for (glm::vec2 squareCorner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        glm::vec2 offset = squareCorner - sweep.centre;
        if (std::abs(offset.x) < EPSILON && std::abs(offset.y) < EPSILON) continue;
        float along = std::fmod((std::atan2(offset.y, offset.x) - start) * direction, TWO_PI);
        if (along < 0.0f) along += TWO_PI;
        if (along > EPSILON && along < swept - EPSILON) passed[passedCount++] = {along, squareCorner};
    }
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    Corner centre = corner(sweep.centre);
    Corner previous = corner(RayToSquareEdge(sweep.centre, start));
    for (int i = 0; i < passedCount; ++i) {
        Corner next = corner(passed[i].second);
        AddTriangle(world, centre, previous, next, color, kind, texture);
        previous = next;
    }
    AddTriangle(world, centre, previous, corner(RayToSquareEdge(sweep.centre, start + direction * swept)), color, kind,
                texture);
}

// ---- text ----------------------------------------------------------------------------------

void UiRenderer::AddText(const Text& text, const glm::mat4& world, const Rect& rect, const glm::vec4& color) {
    if (text.FontSize() <= 0 || text.GetText().empty()) return;
    glyphs_.clear();
    font_.Layout(text.GetText(), static_cast<float>(text.FontSize()), rect, text.Alignment(), glyphs_);
    for (const FontAtlas::Quad& glyph : glyphs_)
        AddQuad(world, glyph.min, glyph.max, glyph.uvMin, glyph.uvMax, color, Kind::Glyph, 0);
}

// ---- vertices and runs ---------------------------------------------------------------------

void UiRenderer::Reserve(Kind kind, GLuint texture, int vertexCount) {
    if (kind == Kind::Sprite) {
        if (batches_.empty() || (batches_.back().texture != 0 && batches_.back().texture != texture))
            batches_.push_back({texture, static_cast<GLint>(vertices_.size()), 0});
        else batches_.back().texture = texture;
    } else if (batches_.empty()) {
        batches_.push_back({0, static_cast<GLint>(vertices_.size()), 0});
    }
    batches_.back().count += vertexCount;
}

void UiRenderer::AddQuad(const glm::mat4& world, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                         const glm::vec4& color, Kind kind, GLuint texture) {
    Reserve(kind, texture, 6);
    auto vertex = [&](float x, float y, float u, float v) {
        return Vertex{glm::vec3(world * glm::vec4(x, y, 0.0f, 1.0f)), {u, v}, color, static_cast<float>(kind)};
    };
    Vertex lowerLeft = vertex(min.x, min.y, uvMin.x, uvMin.y), lowerRight = vertex(max.x, min.y, uvMax.x, uvMin.y);
    Vertex upperRight = vertex(max.x, max.y, uvMax.x, uvMax.y), upperLeft = vertex(min.x, max.y, uvMin.x, uvMax.y);
    for (const Vertex* corner : {&lowerLeft, &lowerRight, &upperRight, &lowerLeft, &upperRight, &upperLeft})
        vertices_.push_back(*corner);
}

void UiRenderer::AddTriangle(const glm::mat4& world, const Corner& a, const Corner& b, const Corner& c,
                             const glm::vec4& color, Kind kind, GLuint texture) {
    Reserve(kind, texture, 3);
    for (const Corner* corner : {&a, &b, &c})
        vertices_.push_back(
            {glm::vec3(world * glm::vec4(corner->position, 0.0f, 1.0f)), corner->uv, color, static_cast<float>(kind)});
}

GLuint UiRenderer::TextureFor(const std::string& name, const Sprite& sprite) {
    if (auto found = textures_.find(name); found != textures_.end()) return found->second;
    // Premultiplied and turned upside down (GL's first row is the bottom one), with mipmaps so
    // big icons drawn small stay clean.
    const auto rowBytes = static_cast<std::size_t>(sprite.width) * 4;
    upload_.resize(rowBytes * static_cast<std::size_t>(sprite.height));
    for (int row = 0; row < sprite.height; ++row) {
        const std::uint8_t* from = sprite.rgba.data() + rowBytes * static_cast<std::size_t>(sprite.height - 1 - row);
        std::uint8_t* to = upload_.data() + rowBytes * static_cast<std::size_t>(row);
        for (std::size_t i = 0; i < rowBytes; i += 4) {
            unsigned alpha = from[i + 3];
            for (int channel = 0; channel < 3; ++channel)
                to[i + channel] = static_cast<std::uint8_t>((from[i + channel] * alpha + 127) / 255);
            to[i + 3] = static_cast<std::uint8_t>(alpha);
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    UploadWithMipmaps(upload_, sprite.width, sprite.height, 4, -1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    textures_.emplace(name, texture);
    return texture;
}

void UiRenderer::Flush(const glm::mat4& viewProjection) {
    lastDrawCalls_ = 0;
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > bufferBytes_) bufferBytes_ = std::max({bytes, bufferBytes_ * 2, MIN_BUFFER_BYTES});
    // A fresh store each pass, so the driver need not wait for the last pass's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

    program_->Use();
    glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& batch : batches_) {
        glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture : whiteTexture_);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++lastDrawCalls_;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

}  // namespace engine::sdl
