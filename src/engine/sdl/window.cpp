/*
 * Opens a window with a GL context through SDL and turns SDL's events into calls on Input,
 * Application and Screen. PollEvents drains the queue through Handle, which converts pointer
 * positions to drawable pixels before queueing them. mouseHeld_ and finger_ carry over between
 * events, so a move or release is forwarded only after its press was. Sizes are asked from SDL
 * afresh on each use, so conversions follow a resize without any stored scale to update.
 */
#include "engine/sdl/window.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <glm/common.hpp>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/sdl/gl.h"

namespace engine::sdl {

namespace {

// Whether there is anything SDL could show a window on. SDL falls back to its offscreen driver
// by itself when there is no display; a player must hear that instead of staring at nothing, so
// only an explicit SDL_VIDEODRIVER (tests use "offscreen") lets a run go on without one.
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    // A variable set to the empty string counts as unset, here and for the two display variables
    // below.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#endif
}

// Keys outside this table give nullopt, which Handle drops. The Android back button shares
// Escape's code, so both reach the back-key path.
std::optional<KeyCode> KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        default: return std::nullopt;
    }
}

}  // namespace

// Reads only the environment and starts nothing in SDL, so SDL_InitSubSystem can still fail after
// this passes.
void Window::RequireDisplay() {
    if (!HasDisplay()) throw NoDisplayError("no display to open a window on (DISPLAY is not set)");
}

// The destructor does not run when a constructor throws, so each failure after the subsystems
// start undoes the earlier steps by hand before throwing.
Window::Window(const Options& options) {
    RequireDisplay();
    // Touches arrive as finger events only, the mouse as mouse events only: one pointer each.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL by default asks an X11 window manager to suspend compositing for its windows; "0" turns
    // that request off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw NoDisplayError(std::string("the display cannot be opened: ") + SDL_GetError());

    // GL attributes apply to windows and contexts created afterwards, so all of them must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        GL_CONTEXT.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GL_CONTEXT.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_CONTEXT.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        // Some drivers have no multisampled visuals: try again without.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        // The other attributes keep their values, so the second attempt differs from the first
        // only in multisampling.
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
    }
    if (!window_) {
        // The message is copied first because the cleanup calls may replace SDL's error text.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("the window cannot be created: " + error);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(std::string("no ") + GL_CONTEXT.name + " context: " + error);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // In window coordinates, not pixels: a third of the default 540 x 960, with the same 9:16
    // shape.
    SDL_SetWindowMinimumSize(window_, 180, 320);
    // The lambda captures nothing, so it does not depend on this object. SDL_OpenURL returns 0 on
    // success, which becomes true here.
    Application::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
}

Window::~Window() {
    Application::SetUrlOpener(nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    // SDL's video, with the GL driver and the desktop bus connection it opened, stays up until the
    // process ends: quitting it unloads the driver, whose leftover memory then shows up as lost
    // (with no stack to tell it from ours) in the sanitizer builds.
}

std::uint32_t Window::Id() const { return SDL_GetWindowID(window_); }

glm::ivec2 Window::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

glm::ivec2 Window::WindowSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

// Scales each axis from window coordinates to pixels, then flips y. With a 540 x 960 window and a
// 1080 x 1920 drawable the scale is 2, so (100, 200) becomes (200, 1920 - 400) = (200, 1520).
glm::vec2 Window::ToScreenPoint(glm::vec2 windowPoint) const {
    const glm::vec2 drawable(DrawableSize());
    // The divisor is kept at 1 or more, so a window reported with a zero side does not divide by
    // zero.
    const glm::vec2 window(glm::max(WindowSize(), glm::ivec2(1)));
    const glm::vec2 scale = drawable / window;
    return {windowPoint.x * scale.x, drawable.y - windowPoint.y * scale.y};
}

// Undoes the flip before scaling: with the same sizes, (200, 1520) gives (200 * 0.5, 400 * 0.5) =
// (100, 200). Here the drawable is the divisor, so it is the one clamped.
glm::vec2 Window::ToWindowPoint(glm::vec2 screenPoint) const {
    const glm::vec2 drawable(glm::max(DrawableSize(), glm::ivec2(1)));
    const glm::vec2 window(WindowSize());
    const glm::vec2 scale = window / drawable;
    return {screenPoint.x * scale.x, (drawable.y - screenPoint.y) * scale.y};
}

void Window::ReportScreen() const {
    const glm::ivec2 size = DrawableSize();
    // One resize can bring both SIZE_CHANGED and RESIZED, and each leads here; SetSize is called
    // only when the size differs.
    if (size.x != Screen::Width() || size.y != Screen::Height()) Screen::SetSize(size.x, size.y);
    // SDL returns a negative index on failure; display 0 is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) {
        // DPI of the drawable: a high-DPI window has more pixels than screen coordinates.
        const float scale = static_cast<float>(size.x) / static_cast<float>(std::max(1, WindowSize().x));
        // A 96 DPI display with 1080 pixels across a 540-wide window gives 192. When SDL knows no
        // DPI, Screen keeps its earlier value.
        Screen::SetDpi(dpi * scale);
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        Screen::SetCurrentRefreshRate(mode.refresh_rate);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::SetVSync(int count) {
    if (count <= 0) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // A negative interval asks for adaptive sync. For a count of 1, -1 is tried first, and plain 1
    // is set if the driver refuses it.
    if (SDL_GL_SetSwapInterval(-count) != 0) SDL_GL_SetSwapInterval(count);
}

// Reading clears the flag, so several presses between two calls count as one request.
bool Window::TakeScreenshotRequest() {
    bool requested = screenshotRequested_;
    screenshotRequested_ = false;
    return requested;
}

void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void Window::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: ReportScreen(); break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseHeld_ = true;
            Input::QueuePointerPressed(Input::MOUSE_POINTER_ID, ToScreenPoint({event.button.x, event.button.y}));
            break;
        case SDL_MOUSEMOTION:
            // Motion without the left button held is dropped, so hovering does not reach Input.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
            Input::QueuePointerMoved(Input::MOUSE_POINTER_ID, ToScreenPoint({event.motion.x, event.motion.y}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
            mouseHeld_ = false;
            Input::QueuePointerReleased(Input::MOUSE_POINTER_ID, ToScreenPoint({event.button.x, event.button.y}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger plays, as one mouse does: pointer 0; others are ignored while it is down.
            if (event.type == SDL_FINGERDOWN && !finger_) finger_ = event.tfinger.fingerId;
            // An empty finger_ equals no id, so this stops stray motion and release events as well
            // as those of a second finger.
            if (finger_ != event.tfinger.fingerId) break;
            const glm::vec2 drawable(DrawableSize());
            // SDL gives finger positions as fractions of the window from the top-left, so they
            // skip ToScreenPoint: (0.5, 0.25) on a 1080 x 1920 drawable becomes (540, 1440).
            const glm::vec2 point(event.tfinger.x * drawable.x, (1.0f - event.tfinger.y) * drawable.y);
            if (event.type == SDL_FINGERDOWN) {
                Input::QueuePointerPressed(0, point);
            } else if (event.type == SDL_FINGERMOTION) {
                Input::QueuePointerMoved(0, point);
            } else {
                Input::QueuePointerReleased(0, point);
                // Cleared only after the release is queued. A finger already resting on the screen
                // does not take over; it must lift and press again.
                finger_.reset();
            }
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat) screenshotRequested_ = true;
            // Auto-repeat is filtered out, so a held key queues one key-down.
            if (auto key = KeyOf(event.key.keysym.sym); key && !event.key.repeat) Input::QueueKeyDown(*key);
            break;
        case SDL_KEYUP:
            if (auto key = KeyOf(event.key.keysym.sym)) {
                Input::QueueKeyUp(*key);
                // The back key is reported on release, so holding it down does not repeat it.
                if (*key == KeyCode::Escape) Application::SetBackKeyPressed(true);
            }
            break;
        default: break;
    }
}

}  // namespace engine::sdl
