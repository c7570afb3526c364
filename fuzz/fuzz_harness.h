#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_session.h"
#include "app/headless_driver.h"
#include "core/content_library.h"
#include "core/prefs_settings.h"
#include "engine/scene/engine.h"
#include "gameplay/game_controller.h"
#include "level/level_database.h"
#include "store/store_controller.h"
#include "store/store_database.h"

// What the fuzz targets share: scratch folders, the shipped content, the game booted as
// `lotbreak --headless` boots it, and a store model on its own. Each target defines
// LLVMFuzzerTestOneInput and WriteSeeds; the harness defines LLVMFuzzerInitialize, which keeps the
// game's log off the console and, when LOTBREAK_FUZZ_SEEDS names a folder, writes the target's
// seed corpus there and ends the process.
namespace fuzz {

// Each target: the inputs its corpus starts from, made from the shipped content and from what the
// game itself writes.
void WriteSeeds(const std::filesystem::path& folder);

void WriteSeed(const std::filesystem::path& folder, const std::string& name, std::string_view bytes);

// The content folder of this source tree.
const std::filesystem::path& ShippedContent();
// A folder of this process's own under the scratch folder (a memory file system where there is
// one), empty.
std::filesystem::path FreshFolder(const std::string& name);
// A copy of the shipped content in which every file is a link to the shipped one, so that a target
// can put its input in place of one file; the same folder on every call.
const std::filesystem::path& ContentMirror();
// Puts `text` in place of the file `relative` of the mirror (the other files stay the shipped ones).
void ReplaceContentFile(const std::string& relative, std::string_view text);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A promise of the game's code that an input broke, which no sanitizer sees: reported and aborted,
// so that libFuzzer keeps the input.
[[noreturn]] void Fault(const std::string& what);
inline void Check(bool holds, const std::string& what) {
    if (!holds) Fault(what);
}

// Ends one input: the log's lines go, so that a long run does not pile them up.
struct InputScope {
    InputScope() = default;
    ~InputScope();
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;
};

// Options of a headless game on `data` (a fresh folder), content from `content` (default: shipped).
GameSession::Options HeadlessOptions(const std::filesystem::path& data, const std::filesystem::path& content = {});
// Boots the game as `lotbreak --headless` does, lets `play` drive it (by default: frames until the
// budget is spent) with at most `frames` frames (the game scene loads after the first), then quits
// as the game does. A content error is thrown as the session throws it.
void PlayGame(const GameSession::Options& options, long long frames,
              const std::function<void(HeadlessDriver&)>& play = {});

// The shipped level database with its catalogue, read once (nothing changes it either).
std::shared_ptr<Velnora::LevelDatabase> ShippedLevels();

// As many levels as the game ships, empty: the game flow counts them, and no level's objects are
// wanted where there is no scene to put them in.
std::shared_ptr<Velnora::LevelDatabase> EmptyLevels();

// The shipped store catalogue, read once (the game too reads it once a run; nothing changes it).
std::shared_ptr<StoreDatabase> ShippedStore();

// A store model with a catalogue on a data folder: an engine on the shipped content (preferences in
// memory), the shipped settings asset and the catalogue; the controller loads the store record of
// the data folder as it is created, as it does in the game scene.
class StoreRun {
public:
    explicit StoreRun(const std::filesystem::path& data, std::shared_ptr<StoreDatabase> database = ShippedStore());
    // The same on an engine of the caller's (whose preferences are already loaded).
    explicit StoreRun(std::unique_ptr<engine::Engine> engine, std::shared_ptr<StoreDatabase> database = ShippedStore());
    ~StoreRun();
    StoreController* CreateStore();
    // The game flow of the game scene, on `levels`.
    GameController* CreateGame(std::shared_ptr<Velnora::LevelDatabase> levels);
    engine::Engine& Engine() { return *engine_; }

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Velnora::PrefsSettings> prefs_;
    std::shared_ptr<StoreDatabase> database_;
};

}  // namespace fuzz
