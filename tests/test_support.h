#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/engine.h"

// An engine configuration for tests: seeded, preferences in memory.
inline engine::EngineConfig TestConfig(std::uint32_t seed = 1) {
    engine::EngineConfig config;
    config.seed = seed;
    return config;
}

// A folder of its own for one test, removed when the test ends.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("lotbreak-test-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-" +
                 std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
