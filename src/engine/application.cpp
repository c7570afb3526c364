/*
 * Keeps the application's folders and run state behind static accessors. The folders are looked up
 * on first use and stay until a setter replaces them, while the frame rate and quit request go
 * back to their defaults through the static reset.
 */
#include "engine/application.h"

#include <system_error>

#include "engine/files.h"
#include "engine/statics.h"

namespace engine {
namespace {
struct Folders {
    std::filesystem::path data = files::DefaultDataFolder();
    std::filesystem::path content = Application::DefaultContentPath();
};
Folders& State() {
    static Folders folders;
    return folders;
}
struct Run {
    int targetFrameRate = -1;
    bool quitRequested = false;
};
Run run;
StaticReset resetRun([] { run = Run{}; });
}  // namespace

int Application::TargetFrameRate() { return run.targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { run.targetFrameRate = framesPerSecond; }
void Application::Quit() { run.quitRequested = true; }
bool Application::IsQuitRequested() { return run.quitRequested; }

const std::filesystem::path& Application::PersistentDataPath() { return State().data; }
const std::filesystem::path& Application::ContentPath() { return State().content; }
void Application::SetPersistentDataPath(std::filesystem::path path) { State().data = std::move(path); }
void Application::SetContentPath(std::filesystem::path path) { State().content = std::move(path); }

// An unreadable link sets the error code instead of throwing, and the source tree's folder is
// used. For an executable /opt/x/bin/app the two parent steps give /opt/x, where share/ is looked
// for.
std::filesystem::path Application::DefaultContentPath() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        auto installed = executable.parent_path().parent_path() / "share" / "lotbreak" / "content";
        if (std::filesystem::is_directory(installed, error)) return installed;
    }
    return LOTBREAK_SOURCE_CONTENT_DIR;
}

}  // namespace engine
