#include "app/web_page.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

#include "app/headless_driver.h"
#include "app/state_dump.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"

namespace {

// How often the data folder is looked at for saves: every half second at 60 frames a second.
constexpr int FRAMES_BETWEEN_SAVE_CHECKS = 30;

// What the files of the folder look like now: their paths, sizes and write times, folded into
// one number. A save changes it; reading does not.
std::uint64_t Fingerprint(const std::filesystem::path& folder) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto fold = [&hash](std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte, value >>= 8) hash = (hash ^ (value & 0xff)) * 1099511628211ull;
    };
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code entryError;
        for (char c : it->path().string()) fold(static_cast<unsigned char>(c));
        if (!it->is_regular_file(entryError)) continue;
        fold(it->file_size(entryError));
        fold(static_cast<std::uint64_t>(it->last_write_time(entryError).time_since_epoch().count()));
    }
    return hash;
}

}  // namespace

// The page's scripts (its tests, the browser console) read the game's state through this:
// Module.stateDump() in pre.js.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lotbreak_state_dump() { return WebPage::StateDump(); }
// And find what to press, as the script driver does (Module.objectScreenPoint).
extern "C" EMSCRIPTEN_KEEPALIVE const char* lotbreak_object_screen_point(const char* name) {
    return WebPage::ObjectScreenPoint(name);
}

WebPage* WebPage::current_ = nullptr;

WebPage::WebPage(const WindowedGame::Options& options)
    : game_(options), dataFolder_(engine::Application::PersistentDataPath()) {
    savedFingerprint_ = Fingerprint(dataFolder_);
}

void WebPage::Play(const WindowedGame::Options& options) {
    // The page's one game: it lives as long as the page (the frames below reach it).
    static std::unique_ptr<WebPage> page;
    page.reset(new WebPage(options));
    current_ = page.get();
    // 0: at the browser's frame rate (requestAnimationFrame). `true` leaves main here for good.
    emscripten_set_main_loop_arg(&WebPage::Frame, page.get(), 0, true);
    std::abort();  // not reached: the call above does not return
}

const char* WebPage::StateDump() {
    static std::string text;
    text = current_ ? StateDumpText(current_->game_.Session().Engine()) : "null";
    return text.c_str();
}

const char* WebPage::ObjectScreenPoint(const char* name) {
    static std::string text;
    text = "null";
    engine::GameObject* object = current_ ? current_->game_.Session().Engine().Find(name) : nullptr;
    if (std::optional<glm::vec2> point = object ? ScreenPointOf(*object) : std::nullopt)
        text =
            nlohmann::json{
                {"x", point->x}, {"y", point->y}, {"screen", {engine::Screen::Width(), engine::Screen::Height()}}}
                .dump();
    return text.c_str();
}

void WebPage::Frame(void* opaque) {
    auto& page = *static_cast<WebPage*>(opaque);
    if (engine::Application::IsQuitRequested()) {
        page.End();
        return;
    }
    if (page.game_.PlayFrame()) EM_ASM(if (Module['onGameFrame']) Module['onGameFrame'](););
    if (++page.framesSinceCheck_ >= FRAMES_BETWEEN_SAVE_CHECKS) {
        page.framesSinceCheck_ = 0;
        page.SaveDataWhenChanged();
    }
}

void WebPage::SaveDataWhenChanged() {
    const std::uint64_t now = Fingerprint(dataFolder_);
    if (now == savedFingerprint_) return;
    savedFingerprint_ = now;
    EM_ASM(Module['saveData']());
}

void WebPage::End() {
    // The game has quit (its last saves are made): the page stops asking for frames and keeps
    // what was saved.
    emscripten_cancel_main_loop();
    game_.Session().Quit();
    savedFingerprint_ = Fingerprint(dataFolder_);
    EM_ASM(Module['saveData'](); if (Module['onGameQuit']) Module['onGameQuit'](););
}
