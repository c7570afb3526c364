#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;
union SDL_Event;

namespace engine::sdl {

// There is no display to open a window on (no X or Wayland server, or SDL could not start video).
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's window with its GL context (GL_CONTEXT: 3.3 core, GLES 3.0 in the browser), and the
// bridge from SDL's events to the engine: mouse and touch become pointer events (pixels of the
// drawable, origin bottom-left), Escape is the back key, focus and size changes reach Application
// and Screen, closing the window quits. One window per process; it owns SDL's video subsystem and
// the context.
class Window {
public:
    struct Options {
        std::string title = "Lotbreak";
        int width = 540;  // window size in screen coordinates; the drawable may be larger (high DPI)
        int height = 960;
        bool hidden = false;
    };

    // Throws NoDisplayError without a display, std::runtime_error when the window or its GL
    // context cannot be made.
    explicit Window(const Options& options);
    // Throws NoDisplayError when there is plainly no display to open a window on (the constructor
    // checks it too); for callers that start other work before the window.
    static void RequireDisplay();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes every waiting SDL event and hands it to the engine (an Engine must be current).
    void PollEvents();
    // Shows the frame drawn since the last call.
    void SwapBuffers();
    // 0: don't wait for the display; 1 or more: wait for it (adaptive sync where the driver has it).
    void SetVSync(int count);
    // The GL framebuffer's size in pixels.
    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    // Window coordinates (origin top-left) to the engine's screen pixels (origin bottom-left).
    glm::vec2 ToScreenPoint(glm::vec2 windowPoint) const;
    // The inverse, for putting synthetic mouse events into SDL's queue.
    glm::vec2 ToWindowPoint(glm::vec2 screenPoint) const;
    // F12 went down since the last call.
    bool TakeScreenshotRequest();
    std::uint32_t Id() const;
    // Pushes the display's size, DPI and refresh rate to engine::Screen.
    void ReportScreen() const;

private:
    void Handle(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool screenshotRequested_ = false;
    bool mouseHeld_ = false;
    std::optional<long long> finger_;  // the SDL finger that plays (pointer 0)
};

}  // namespace engine::sdl
