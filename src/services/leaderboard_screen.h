#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "services/game_services_screen.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The platform's leaderboard screen, drawn by the local game services in the frame of their
// screens: a panel titled "LEADERBOARD" naming the board, and the account's row (rank 1, "You",
// its best score) under the column captions, or a note that the board has no score yet. The local
// account is the only player on its boards.
class LeaderboardScreen : public GameServicesScreen {
public:
    static constexpr const char* NAME = "LeaderboardScreen";
    static constexpr const char* PLAYER_NAME = "You";

    // Builds the screen, closed, in the current engine; it stays across scene loads.
    static LeaderboardScreen* Create();

    // Shows the board named `board` with the player's score on it (none: not on the board yet);
    // a screen that is open already shows these instead.
    void Open(std::string board, std::optional<std::int64_t> playerScore);
    const std::string& Board() const { return board_; }
    // What the open screen shows (the last shown once it is closed).
    const std::optional<std::int64_t>& PlayerScore() const { return playerScore_; }

private:
    std::string board_;
    std::optional<std::int64_t> playerScore_;
    // Parts of the screen's own tree, gone only with it.
    engine::Text* boardText_ = nullptr;
    engine::Text* scoreText_ = nullptr;
    engine::GameObject* row_ = nullptr;
    engine::GameObject* emptyNote_ = nullptr;
};
