/*
 * Finds the player's data folder and reads, replaces and tidies files with POSIX and standard
 * library calls. A replacement is first written under a temporary name in the target's folder; the
 * same name pattern lets the clean-up recognise what an interrupted write left behind, so the two
 * must change together. Creating and writing throw on failure, whereas reading and testing for a
 * file report it in their result.
 */
#include "engine/platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine::files {
namespace fs = std::filesystem;

namespace {

// Must directly follow the failing call, because errno is read here and another library call in
// between could overwrite it.
[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& path) {
    throw std::system_error(errno, std::generic_category(), what + " \"" + path.string() + "\"");
}

// Writes everything, retrying on short writes and interrupts.
void WriteFully(int fd, std::string_view bytes, const fs::path& path) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot write", path);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// WriteAtomic's temporary files are named ".<target>.tmp-" and six characters of mkstemp.
constexpr std::string_view TEMPORARY_MARK = ".tmp-";
// Must equal the number of X characters in WriteAtomic's pattern.
constexpr std::size_t TEMPORARY_SUFFIX = 6;

bool IsTemporaryName(const std::string& name) {
    // The tail is 5 + 6 = 11 characters. For ".a.tmp-Xy12Zq", 13 long, the mark is expected at
    // index 2, and 13 is the shortest length accepted: a dot, one character of the target's name
    // and the tail. The min keeps the unsigned subtraction from wrapping on short names.
    const std::size_t mark = name.size() - std::min(name.size(), TEMPORARY_MARK.size() + TEMPORARY_SUFFIX);
    return name.size() > TEMPORARY_MARK.size() + TEMPORARY_SUFFIX + 1 && name[0] == '.' &&
           name.compare(mark, TEMPORARY_MARK.size(), TEMPORARY_MARK) == 0;
}

}  // namespace

fs::path DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "lotbreak";
    const char* home = std::getenv("HOME");
    // Without a usable HOME the folder goes below the system's temporary directory.
    fs::path base = home && *home ? fs::path(home) : fs::temp_directory_path();
    return base / ".local" / "share" / "lotbreak";
}

void EnsurePrivateFolder(const fs::path& folder) {
    if (fs::is_directory(folder)) return;
    if (folder.has_parent_path() && !fs::exists(folder.parent_path())) fs::create_directories(folder.parent_path());
    // EEXIST is accepted because another process may create the folder between the check above and
    // this call.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) ThrowErrno("cannot create folder", folder);
}

void WriteAtomic(const fs::path& path, std::string_view bytes) {
    // The temporary file shares the target's folder because rename cannot move a file across file
    // systems. A bare file name means the current folder.
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    fs::path temp = folder / (std::string(".") + path.filename().string() + std::string(TEMPORARY_MARK) + "XXXXXX");
    std::string pattern = temp.string();
    // mkstemp overwrites the X characters in place, so `pattern` holds the real name from here on,
    // for the rename and the unlink.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) ThrowErrno("cannot create temporary file for", path);
    try {
        WriteFully(fd, bytes, path);
        // Must come before the rename; otherwise the new name could reach the disk ahead of the
        // data and a crash could leave an incomplete file.
        if (::fsync(fd) != 0) ThrowErrno("cannot flush", path);
        if (::close(fd) != 0) {
            // Marks the descriptor as finished even though close failed, so the handler does not
            // close a number that may already belong to another file.
            fd = -1;
            ThrowErrno("cannot close", path);
        }
        fd = -1;
        if (::rename(pattern.c_str(), path.c_str()) != 0) ThrowErrno("cannot replace", path);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(pattern.c_str());
        throw;
    }
    // The rename is durable only once the folder itself is on disk.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Failures here are ignored: the target already has its new contents, so throwing would
    // wrongly say that the old file stayed.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void RemoveInterruptedWrites(const fs::path& folder, std::chrono::seconds age) {
    std::error_code error;
    const auto before = fs::file_time_type::clock::now() - age;
    // A folder that cannot be opened gives an empty range, so nothing is removed and nothing is
    // thrown.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code entryError;
        if (!IsTemporaryName(entry.path().filename().string()) || !entry.is_regular_file(entryError)) continue;
        // On error last_write_time returns the earliest possible time, which would pass as old;
        // the entryError test keeps such a file.
        if (entry.last_write_time(entryError) <= before && !entryError) fs::remove(entry.path(), entryError);
    }
}

std::optional<std::string> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    // Copying an empty file sets the fail state on `buffer`, not on `in`, so the result is an
    // empty string and not nullopt.
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace engine::files
