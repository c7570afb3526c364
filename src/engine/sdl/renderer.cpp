#include "engine/sdl/renderer.h"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/scene/engine.h"
#include "engine/sdl/gl.h"
#include "engine/sdl/scene_renderer.h"
#include "engine/sdl/ui_renderer.h"

namespace engine::sdl {

Renderer::Renderer() : scene_(std::make_unique<SceneRenderer>()), ui_(std::make_unique<UiRenderer>()) {}

Renderer::~Renderer() {
    if (lastFrame_) glDeleteSync(lastFrame_);
}

void Renderer::DrawFrame(glm::ivec2 size) {
    // At most one frame in the driver's queue: a software driver otherwise keeps queuing the
    // frames the game hands it faster than it draws them, and holds the memory of every one. (The
    // browser paces a page's frames itself, and WebGL may not block on a fence.)
    if (!GL_CONTEXT.es && lastFrame_) {
        glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(lastFrame_);
        lastFrame_ = nullptr;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    const Camera* camera = Engine::Current().Rendering().MainCamera();
    if (camera) {
        const glm::mat4 viewProjection = scene_->Draw(*camera, size);
        ui_->DrawWorldCanvases(viewProjection);
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glViewport(0, 0, size.x, size.y);
    ui_->DrawOverlayCanvases(size.x, size.y);
    if (!GL_CONTEXT.es) lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

std::vector<std::uint8_t> Renderer::ReadPixels(glm::ivec2 size) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; pictures run top-down.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row));
    // The window shows no alpha: keep the picture opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool SavePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (stbi_write_png(file.string().c_str(), size.x, size.y, 4, rgba.data(), size.x * 4) == 0) {
        Log::Error("The screenshot could not be written to \"" + file.string() + "\"");
        return false;
    }
    return true;
}

}  // namespace engine::sdl
