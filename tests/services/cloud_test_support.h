/*
 * Lets tests put saved records, achievements and a level into an account on disk and read back
 * what is there afterwards. Each value is a text file at subfolder/name under one temporary
 * folder.
 */
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/files.h"
#include "services/play_games_controller.h"
#include "test_support.h"

// A game-services account folder, written and read the way the local services keep it.
struct CloudAccount {
    TempFolder folder;

    // Creates the subfolder first, so the first write to a new account has somewhere to go.
    void Write(const std::string& subfolder, const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(folder.Path() / subfolder);
        engine::files::WriteAtomic(folder.Path() / subfolder / name, text);
    }
    void WriteRecord(const std::string& name, const std::string& text) const { Write("saved_games", name, text); }
    void WriteLevel(std::int64_t level) const {
        Write("leaderboards", PlayGamesController::LEADERBOARD_ID, std::to_string(level));
    }
    std::optional<std::string> Record(const std::string& name) const {
        return engine::files::ReadAll(folder.Path() / "saved_games" / name);
    }
    // Returns the stored text, not a number: after WriteLevel(4) it reads "4".
    std::optional<std::string> Level() const {
        return engine::files::ReadAll(folder.Path() / "leaderboards" / PlayGamesController::LEADERBOARD_ID);
    }
};
