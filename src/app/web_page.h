#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/windowed_game.h"

// The player's run in the browser page. The browser's animation frames drive the game (a page
// must hand control back after every frame), and the data folder, an IndexedDB file system the
// page mounted and read back before the game started, is written back to the browser's storage
// soon after the game has saved anything.
class WebPage {
public:
    // Starts the game in the page's canvas and hands its frames to the browser. Does not return:
    // the game lives on in the page's frames.
    [[noreturn]] static void Play(const WindowedGame::Options& options);
    // The page's game as the state dump gives it (JSON text; "null" before the game has started).
    // The text lives until the next call.
    static const char* StateDump();
    // Where the active object or UI element called `name` is on the screen, as JSON:
    // {"x": X, "y": Y, "screen": [WIDTH, HEIGHT]} in the game's pixels, origin bottom-left; "null"
    // when there is none. The text lives until the next call.
    static const char* ObjectScreenPoint(const char* name);

private:
    explicit WebPage(const WindowedGame::Options& options);
    static void Frame(void* page);
    void SaveDataWhenChanged();
    void End();

    WindowedGame game_;
    std::filesystem::path dataFolder_;
    std::uint64_t savedFingerprint_ = 0;
    int framesSinceCheck_ = 0;

    static WebPage* current_;
};
