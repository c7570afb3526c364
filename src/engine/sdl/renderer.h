#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/sdl/gl.h"

namespace engine::sdl {

class SceneRenderer;
class UiRenderer;

// Draws one whole frame of the current engine into the window's framebuffer: the main camera's
// view of the world, the canvases standing in the world, then the screen canvases on top.
// Needs a current GL 3.3 core or GLES 3.0 context for its whole life.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void DrawFrame(glm::ivec2 size);
    // The framebuffer as drawn (call before swapping): RGBA, the first row at the top.
    std::vector<std::uint8_t> ReadPixels(glm::ivec2 size) const;

    SceneRenderer& Scene() { return *scene_; }

private:
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    GLsync lastFrame_ = nullptr;  // passed once the driver has drawn the last frame
};

// Writes RGBA pixels (first row at the top) as a PNG; false (and a log line) when it cannot.
bool SavePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba);

}  // namespace engine::sdl
