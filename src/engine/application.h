#pragma once
#include <filesystem>

namespace engine {

// The running application as the game sees it: its folders (and, as the platform grows, frame
// rate, focus, quitting and the like). The Engine sets the folders when it is created.
class Application {
public:
    // The player's persistent data folder (--data-dir; default $XDG_DATA_HOME/lotbreak).
    static const std::filesystem::path& PersistentDataPath();
    // The folder of the game's content files (--content; default the content/ of the source tree).
    static const std::filesystem::path& ContentPath();

    // The frame rate the game asks for; -1 lets the platform choose.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Asks the frame loop to end after the current frame.
    static void Quit();
    static bool IsQuitRequested();

    static void SetPersistentDataPath(std::filesystem::path path);
    static void SetContentPath(std::filesystem::path path);
    // content/ of an install (<executable>/../share/lotbreak/content) if present, else of the source tree.
    static std::filesystem::path DefaultContentPath();
};

}  // namespace engine
