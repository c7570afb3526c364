#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The platform's game-services SDK as the game uses it: sign-in, one leaderboard, achievements and
// saved games. Every callback arrives later on the main loop, never inside the call that asked.

enum class SignInStatus { Success, InternalError, Canceled };

// A saved-game request succeeded only with Success.
enum class SavedGameRequestStatus { Success, TimeoutError, AuthenticationError, BadInputError, InternalError };

// Where an open looks for the saved game.
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };

// Which copy an open keeps when the device and the server disagree.
enum class ConflictResolutionStrategy { UseOriginal, UseUnmerged };

enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardCollection { Public, Social };
enum class LeaderboardTimeSpan { Daily, Weekly, AllTime };

std::string_view ToString(SignInStatus status);
std::string_view ToString(SavedGameRequestStatus status);

// What an open saved game is known by: its file name is the saved game's name.
struct SavedGameMetadata {
    std::string fileName;
};

// The fields of a saved game's description a commit may change; an empty update changes none.
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<std::vector<std::uint8_t>> coverImage;
    std::optional<double> playedTimeSeconds;
};

struct LeaderboardScoreData {
    std::optional<std::int64_t> playerScore;  // none when the player has no score (or the load failed)
};

struct AchievementState {
    std::string id;
    bool completed = false;
};

class GameServicesSdk {
public:
    using SignInCallback = std::function<void(SignInStatus)>;
    using ResultCallback = std::function<void(bool success)>;
    using ScoresCallback = std::function<void(const LeaderboardScoreData&)>;
    using AchievementsCallback = std::function<void(const std::vector<AchievementState>&)>;
    // The metadata is null when the request failed.
    using SavedGameCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata*)>;
    using DataCallback = std::function<void(SavedGameRequestStatus, const std::vector<std::uint8_t>&)>;

    virtual ~GameServicesSdk() = default;

    virtual void SignInSilently(SignInCallback callback) = 0;
    virtual void SignInInteractively(SignInCallback callback) = 0;
    virtual bool IsSignedIn() const = 0;

    virtual void SubmitScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    virtual void LoadScores(const std::string& leaderboardId, LeaderboardStart start, int rowCount,
                            LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                            ScoresCallback callback) = 0;

    virtual void ReportAchievementProgress(const std::string& achievementId, double percent,
                                           ResultCallback callback) = 0;
    virtual void IncrementAchievement(const std::string& achievementId, int steps, ResultCallback callback) = 0;
    virtual void ShowAchievements() = 0;
    virtual void LoadAchievements(AchievementsCallback callback) = 0;

    virtual void OpenSavedGame(const std::string& name, DataSource source, ConflictResolutionStrategy strategy,
                               SavedGameCallback callback) = 0;
    virtual void ReadSavedGameData(const SavedGameMetadata& metadata, DataCallback callback) = 0;
    virtual void CommitSavedGame(const SavedGameMetadata& metadata, const SavedGameMetadataUpdate& update,
                                 std::vector<std::uint8_t> data, SavedGameCallback callback) = 0;
};
