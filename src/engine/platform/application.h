#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The running application as the game sees it: its folders, frame rate and vertical sync, focus
// and pause, the back key, quitting and opening web addresses. The Engine sets the folders when
// it is created; the platform backend reports focus and the back key.
class Application {
public:
    // The player's persistent data folder (--data-dir; default $XDG_DATA_HOME/lotbreak).
    static const std::filesystem::path& PersistentDataPath();
    // The folder of the game's content files (--content; default the content/ of the source tree).
    static const std::filesystem::path& ContentPath();

    // The frame rate the game asks for; -1 lets the platform choose.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Display refreshes per frame: 0 does not wait for the display, 1 shows a frame at every
    // refresh (and then the target frame rate is not used).
    static int VSyncCount();
    static void SetVSyncCount(int count);
    // Asks the frame loop to end after the current frame.
    static void Quit();
    static bool IsQuitRequested();

    // Whether the game keeps running its frames while it does not have the focus.
    static bool RunInBackground();
    static void SetRunInBackground(bool run);
    static bool IsFocused();
    // Not focused and not running in the background: the frame loop holds its frames.
    static bool IsPaused();
    // The platform reports a focus change; components hear it through OnApplicationFocus.
    static void SetFocused(bool focused);

    // The back key (Escape on the desktop) went up in this frame. The input side reports it while
    // it processes the frame's events (or between frames, for the next frame); it reads false again
    // from the following frame on.
    static bool BackKeyPressed();
    static void SetBackKeyPressed(bool pressed);
    // A screen the platform shows over the whole game (its own achievements screen, say) takes the
    // back key while it is up: when the key goes up `taker` runs at once and the game does not see
    // the key. An empty function hands the key back to the game.
    static void SetBackKeyTaker(std::function<void()> taker);

    // Opens a web address in the browser. Only http:// and https:// addresses are opened; anything
    // else logs a warning and does nothing. The platform's opener is installed with SetUrlOpener
    // (the address is handed over as it is, never to a shell); without one (headless) the address
    // is only recorded. Returns whether the address was handed over and opened.
    static bool OpenURL(const std::string& url);
    // Whether OpenURL would hand `url` over: http:// or https://, a host, no spaces or control
    // characters.
    static bool IsWebAddress(std::string_view url);
    // The last address OpenURL handed over, empty if none.
    static const std::string& LastOpenedUrl();
    // Installed once by the platform backend; it outlives engines (nullptr removes it).
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    static void SetPersistentDataPath(std::filesystem::path path);
    static void SetContentPath(std::filesystem::path path);
    // content/ beside the executable, else of an install (<executable>/../share/lotbreak/content), else of the
    // source tree.
    static std::filesystem::path DefaultContentPath();
};

}  // namespace engine
