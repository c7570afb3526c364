/*
 * Keeps the process-wide state behind the static Application calls and decides how platform events
 * reach the game. State that belongs to one run sits in a single struct that is reset as a whole,
 * while the folders and the browser opener live in function-local statics outside that reset.
 * Focus changes are stored and then passed to the current engine. A back key goes either to the
 * installed taker or into a frame stamp that the game compares with the engine's clock. Web
 * addresses are checked before they are recorded or handed to the opener.
 */
#include "engine/platform/application.h"

#include <cstdint>
#include <string_view>
#include <system_error>

#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/platform/files.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {
struct Folders {
    std::filesystem::path data = files::DefaultDataFolder();
    std::filesystem::path content = Application::DefaultContentPath();
};
// The defaults are worked out on the first call, not at program start, so code that runs during
// static initialisation can already ask for a folder.
Folders& State() {
    static Folders folders;
    return folders;
}
// State put here is covered by the reset below, which assigns a fresh Run; the initialisers are
// therefore also the values after a reset.
struct Run {
    int targetFrameRate = -1;
    int vSyncCount = 0;
    bool quitRequested = false;
    bool runInBackground = false;
    bool focused = true;
    std::int64_t backKeyFrame = -1;  // the frame in which the back key went up
    std::function<void()> backKeyTaker;
    std::string lastOpenedUrl;
};
Run run;
StaticReset resetRun([] { run = Run{}; });

// The platform's browser opener: installed once at start-up, so it is not reset with the game.
std::function<bool(const std::string&)>& UrlOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// An http or https address with a host and nothing in it that a browser would not take as part
// of one (spaces, control characters).
bool IsWebAddress(std::string_view url) {
    std::size_t scheme = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme || url[scheme] == '/') return false;
    // Without the cast, bytes of 0x80 and above would be negative where char is signed, and UTF-8
    // text would be refused as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

// The address as it may appear in the log: control characters shown as '?'.
std::string Printable(std::string_view text) {
    std::string shown(text.substr(0, 200));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return shown;
}
}  // namespace

int Application::TargetFrameRate() { return run.targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { run.targetFrameRate = framesPerSecond; }
int Application::VSyncCount() { return run.vSyncCount; }
void Application::SetVSyncCount(int count) { run.vSyncCount = count < 0 ? 0 : count; }
void Application::Quit() { run.quitRequested = true; }
bool Application::IsQuitRequested() { return run.quitRequested; }

bool Application::RunInBackground() { return run.runInBackground; }
void Application::SetRunInBackground(bool runInBackground) { run.runInBackground = runInBackground; }
bool Application::IsFocused() { return run.focused; }
bool Application::IsPaused() { return !run.focused && !run.runInBackground; }

void Application::SetFocused(bool focused) {
    if (run.focused == focused) return;
    // Stored before the event goes out, so a component that asks IsFocused in its handler reads
    // the new value.
    run.focused = focused;
    if (Engine::HasCurrent()) Engine::Current().SendApplicationFocus(focused);
}

bool Application::BackKeyPressed() {
    return Engine::HasCurrent() && run.backKeyFrame == Engine::Current().Clock().frameCount;
}

void Application::SetBackKeyPressed(bool pressed) {
    if (pressed && run.backKeyTaker) {
        // A copy: the taker usually hands the key back as it closes its screen.
        std::function<void()> taker = run.backKeyTaker;
        // Assigning run.backKeyTaker destroys the callable it held; calling the member directly
        // would let SetBackKeyTaker destroy the function while it is still running.
        taker();
        return;
    }
    // Reached by a release report even while a taker is installed, since the branch above needs
    // `pressed`.
    if (!pressed || !Engine::HasCurrent()) {
        run.backKeyFrame = -1;
        return;
    }
    const Engine& engine = Engine::Current();
    // With frameCount 41, a key reported inside the frame is stamped 41 and is seen at once;
    // between frames it is stamped 42 and waits until the counter gets there.
    run.backKeyFrame = engine.Clock().frameCount + (engine.InFrame() ? 0 : 1);
}

void Application::SetBackKeyTaker(std::function<void()> taker) { run.backKeyTaker = std::move(taker); }

// The engine:: qualifier selects the file-local function; an unqualified call would find this
// member and recurse without end.
bool Application::IsWebAddress(std::string_view url) { return engine::IsWebAddress(url); }

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("OpenURL: only http and https addresses are opened, not \"" + Printable(url) + "\"");
        return false;
    }
    // Recorded before the opener runs, so LastOpenedUrl also names an address whose browser failed
    // to start.
    run.lastOpenedUrl = url;
    const auto& opener = UrlOpener();
    if (!opener) return true;
    if (opener(url)) return true;
    Log::Warning("OpenURL: the browser could not be started for \"" + Printable(url) + "\"");
    return false;
}

const std::string& Application::LastOpenedUrl() { return run.lastOpenedUrl; }

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { UrlOpener() = std::move(opener); }

const std::filesystem::path& Application::PersistentDataPath() { return State().data; }
const std::filesystem::path& Application::ContentPath() { return State().content; }
void Application::SetPersistentDataPath(std::filesystem::path path) { State().data = std::move(path); }
void Application::SetContentPath(std::filesystem::path path) { State().content = std::move(path); }

std::filesystem::path Application::DefaultContentPath() {
    std::error_code error;
    // With the error_code overload a failed lookup does not throw; the search falls through to the
    // compiled-in source folder.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // A content folder beside the binary (an unpacked build), else the installed one.
        const auto folder = executable.parent_path();
        // For /opt/game/bin/app this tries /opt/game/bin/content first, then the content folder
        // below /opt/game/share. A missing candidate counts as "not a directory" and the loop goes
        // on.
        for (auto candidate : {folder / "content", folder.parent_path() / "share" / "lotbreak" / "content"})
            if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
    return LOTBREAK_SOURCE_CONTENT_DIR;
}

}  // namespace engine
