#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// File helpers of the platform layer. The game reaches its folders through Application
// (PersistentDataPath, ContentPath); these are the operations on files themselves.
namespace files {

// $XDG_DATA_HOME/lotbreak, or ~/.local/share/lotbreak when XDG_DATA_HOME is unset or relative.
std::filesystem::path DefaultDataFolder();

// Creates the folder (and its parents) if missing; a folder we create is private to the user (0700).
// Throws std::filesystem::filesystem_error when it cannot be created.
void EnsurePrivateFolder(const std::filesystem::path& folder);

// Replaces the file's contents so that a crash at any moment leaves either the old or the new
// contents: writes a temporary file beside it, flushes it to disk, renames it over the target and
// flushes the folder. Throws std::system_error (naming the path) on failure; the old file stays.
void WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that WriteAtomic calls cut short (a crash, a kill) left in the folder,
// when they were last written at least `age` ago; a younger one may be a write still under way (in
// another copy of the game sharing the folder). A write takes far less than a minute.
inline constexpr std::chrono::seconds INTERRUPTED_WRITE_AGE{60};
void RemoveInterruptedWrites(const std::filesystem::path& folder, std::chrono::seconds age = INTERRUPTED_WRITE_AGE);

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadAll(const std::filesystem::path& path);

bool Exists(const std::filesystem::path& path);

}  // namespace files
}  // namespace engine
