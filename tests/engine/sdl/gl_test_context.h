#pragma once
#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "engine/sdl/gl.h"

// A hidden SDL window of width x height with a current GL context (the game's own kind unless told
// otherwise), for tests that draw for real. Without SDL_VIDEODRIVER it uses SDL's offscreen driver, so no display is needed (Mesa's
// llvmpipe renders). Ok() says whether the context was made; Error() why not.
class GlTestContext {
public:
    GlTestContext(int width, int height, const engine::sdl::GlContextRequest& request = engine::sdl::GL_CONTEXT)
        : width_(width), height_(height) {
        if (const std::string& failure = StartVideo(); !failure.empty()) {
            error_ = failure;
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            request.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error_ = std::string("no window: ") + SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error_ = std::string("no ") + request.name + " context: " + SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window_, context_);
        glViewport(0, 0, width, height);
    }

    ~GlTestContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }

    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool Ok() const { return context_ != nullptr; }
    const std::string& Error() const { return error_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Clears colour (to `color`) and depth (to 1).
    void Clear(const glm::vec4& color = {0.0f, 0.0f, 0.0f, 1.0f}) const {
        glDepthMask(GL_TRUE);
        glClearColor(color.x, color.y, color.z, color.w);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The framebuffer as drawn: RGBA bytes, width x height, the first row at the BOTTOM (GL's order).
    std::vector<std::uint8_t> ReadPixels() const {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The same pixels with the first row at the top (as PNG files and engine::sdl::SavePng want).
    std::vector<std::uint8_t> ReadPixelsTopDown() const {
        std::vector<std::uint8_t> pixels = ReadPixels(), flipped(pixels.size());
        const std::size_t row = static_cast<std::size_t>(width_) * 4;
        for (int y = 0; y < height_; ++y)
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * y), row,
                        flipped.begin() + static_cast<std::ptrdiff_t>(row * (height_ - 1 - y)));
        return flipped;
    }

private:
    // SDL's video and its GL library, started once and kept for the whole process: unloading the
    // GL driver between tests would leave its memory unreachable, which the leak checker reports
    // (and would cost a driver start-up per test). Empty when started, else why not.
    static const std::string& StartVideo() {
        static const std::string failure = [] {
            const char* driver = std::getenv("SDL_VIDEODRIVER");
            if (!driver || !*driver) setenv("SDL_VIDEODRIVER", "offscreen", 1);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("SDL video cannot start: ") + SDL_GetError();
            if (SDL_GL_LoadLibrary(nullptr) != 0) return std::string("no GL library: ") + SDL_GetError();
            return std::string();
        }();
        return failure;
    }

    int width_, height_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

// One pixel of what ReadPixels returned, x and y from the bottom-left.
inline glm::ivec4 PixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A test with a GL context of the given size current (skipped, saying why, when none can be made).
class GlTest : public testing::Test {
protected:
    explicit GlTest(int width = 128, int height = 128) : gl_(width, height) {}
    void SetUp() override {
        if (!gl_.Ok()) GTEST_SKIP() << "no GL context can be made here: " << gl_.Error();
    }

    GlTestContext gl_;
};
