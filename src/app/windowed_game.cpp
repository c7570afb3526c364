#include "app/windowed_game.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <future>
#include <malloc.h>
#include <thread>

#include "engine/base/log.h"
#include "engine/openal/openal_audio_backend.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/platform/threads.h"
#include "engine/sdl/font_atlas.h"
#include "engine/sdl/renderer.h"
#include "gameplay/game_controller.h"
#include "gameplay/ui_touch_handler.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double LONGEST_FRAME = 0.1;  // a stall is not replayed as one huge step
// Frames a screen must have been ready for touches before it is pictured (its panels have
// appeared by then).
constexpr int SETTLE_FRAMES = 75;

std::string TimestampedName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "lotbreak-%Y%m%d-%H%M%S.png", &local);
    return name;
}

}  // namespace

WindowedGame::WindowedGame(const Options& options) : shotsFolder_(options.shotsFolder) {
    // A run with no display stops before the game's data folder and sound device are touched.
    engine::sdl::Window::RequireDisplay();
#ifdef __GLIBC__
    // The painters and the GL driver's threads share one malloc arena beside the main thread's:
    // one arena each kept what their threads had freed, some 20 MB of the window's resident memory.
    mallopt(M_ARENA_MAX, 2);
#endif
    // The window starts first, before any other thread: SDL's video may fork a helper of the
    // desktop bus, and a child forked while a worker holds an allocator lock hangs there (and the
    // window with it). Then the game's content loads and its pictures are painted on a worker while
    // the glyph atlas bakes beside it. The session starts at the window's size; a high-DPI drawable
    // reaches it through ReportScreen below.
    window_ = std::make_unique<engine::sdl::Window>(options.window);
    GameSession::Options session = options.session;
    session.screenWidth = options.window.width;
    session.screenHeight = options.window.height;
    session.audioBackend = [] { return engine::openal::OpenAlAudioBackend::OpenDefaultDevice(); };
    if constexpr (engine::HAS_THREADS) {
        std::future<std::unique_ptr<GameSession>> loading =
            std::async(std::launch::async, [session] { return std::make_unique<GameSession>(session); });
        std::thread bakeAtlas([] { engine::sdl::FontAtlas::Default(); });
        try {
            session_ = loading.get();
        } catch (...) {
            bakeAtlas.join();
            throw;
        }
        bakeAtlas.join();
    } else {
        // A page has no threads: the atlas bakes, then the content loads.
        engine::sdl::FontAtlas::Default();
        session_ = std::make_unique<GameSession>(session);
    }
    renderer_ = std::make_unique<engine::sdl::Renderer>();
    window_->ReportScreen();
#ifdef __GLIBC__
    // The painters' scratch memory, freed now, goes back to the system rather than waiting in the
    // arena the rest of the run hardly allocates from.
    malloc_trim(0);
#endif
}

WindowedGame::~WindowedGame() {
    // The game's objects go before the GL objects that show them.
    session_.reset();
    renderer_.reset();
    window_.reset();
}

void WindowedGame::Draw() {
    const int vsync = engine::Application::VSyncCount();
    if (vsync != vsync_) {
        vsync_ = vsync;
        window_->SetVSync(vsync);
    }
    renderer_->DrawFrame(window_->DrawableSize());
}

void WindowedGame::AfterDraw() {
    if (window_->TakeScreenshotRequest()) {
        const auto file = engine::Application::PersistentDataPath() / "screenshots" / TimestampedName();
        const glm::ivec2 size = window_->DrawableSize();
        if (engine::sdl::SavePng(file, size, renderer_->ReadPixels(size)))
            engine::Log::Info("Screenshot saved to " + file.string());
    }
    TakeMomentShots();
    window_->SwapBuffers();
}

void WindowedGame::TakeMomentShots() {
    if (shotsFolder_.empty() || shots_.win) return;
    const bool ready = UITouchHandler::Enabled();
    const bool start = ready && GameController::StartStage();
    const bool win = ready && GameController::WinStage();
    const bool play = ready && !GameController::StartStage() && !GameController::WinStage();
    shots_.startFrames = start ? shots_.startFrames + 1 : 0;
    shots_.playFrames = play ? shots_.playFrames + 1 : 0;
    shots_.winFrames = win ? shots_.winFrames + 1 : 0;
    const glm::ivec2 size = window_->DrawableSize();
    auto shoot = [&](bool& done, int frames, const char* name) {
        if (done || frames < SETTLE_FRAMES) return;
        done = engine::sdl::SavePng(shotsFolder_ / name, size, renderer_->ReadPixels(size));
        if (done) engine::Log::Info("Pictured " + (shotsFolder_ / name).string());
    };
    shoot(shots_.start, shots_.startFrames, "start.png");
    if (shots_.start) shoot(shots_.play, shots_.playFrames, "play.png");
    if (shots_.play) shoot(shots_.win, shots_.winFrames, "win.png");
}

void WindowedGame::Play(const volatile std::sig_atomic_t& interrupted) {
    while (!interrupted && !engine::Application::IsQuitRequested()) {
        const Clock::time_point frameStart = Clock::now();
        if (!PlayFrame()) {
            // Nothing moves while the window is in the background; wake up for its events.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        // Without vertical sync the game's target frame rate paces the loop (the display's rate
        // when it names none).
        if (engine::Application::VSyncCount() <= 0) {
            int rate = engine::Application::TargetFrameRate();
            if (rate <= 0) rate = std::max(30, engine::Screen::CurrentRefreshRate());
            std::this_thread::sleep_until(
                frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate)));
        }
    }
}

bool WindowedGame::PlayFrame() {
    const Clock::time_point frameStart = Clock::now();
    window_->PollEvents();
    if (engine::Application::IsPaused()) {
        lastPlayed_.reset();
        return false;
    }
    const double seconds =
        lastPlayed_ ? std::min(std::chrono::duration<double>(frameStart - *lastPlayed_).count(), LONGEST_FRAME) : 0.0;
    lastPlayed_ = frameStart;
    session_->RunFrame(seconds);
    Draw();
    AfterDraw();
    return true;
}

void WindowedGame::Attach(HeadlessDriver& driver) {
    driver.SetFrameRunner([this](double seconds) { DriverFrame(seconds); });
    driver.SetFinger([this](HeadlessDriver::FingerAction action, glm::vec2 point) { DriverTouch(action, point); });
    driver.SetPictureTaker([this](const std::filesystem::path& file) { return SaveScreenshot(file); });
}

void WindowedGame::StepFrame(double seconds) {
    window_->PollEvents();
    session_->RunFrame(seconds);
    Draw();
    AfterDraw();
}

void WindowedGame::DriverFrame(double seconds) {
    const Clock::time_point frameStart = Clock::now();
    StepFrame(seconds);
    std::this_thread::sleep_until(frameStart +
                                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

void WindowedGame::DriverTouch(HeadlessDriver::FingerAction action, glm::vec2 point) {
    const glm::vec2 at = window_->ToWindowPoint(point);
    SDL_Event event{};
    if (action == HeadlessDriver::FingerAction::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window_->Id();
        event.motion.which = 0;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = static_cast<Sint32>(at.x);
        event.motion.y = static_cast<Sint32>(at.y);
    } else {
        event.type = action == HeadlessDriver::FingerAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = window_->Id();
        event.button.which = 0;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = action == HeadlessDriver::FingerAction::Press ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(at.x);
        event.button.y = static_cast<Sint32>(at.y);
    }
    SDL_PushEvent(&event);
}

bool WindowedGame::SaveScreenshot(const std::filesystem::path& file) {
    Draw();
    const glm::ivec2 size = window_->DrawableSize();
    const bool saved = engine::sdl::SavePng(file, size, renderer_->ReadPixels(size));
    window_->SwapBuffers();
    return saved;
}
