#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/object.h"
#include "services/game_services_sdk.h"

class AchievementsScreen;
class LeaderboardScreen;
class LocalGameServicesPump;

// The game-services account kept in a folder on this machine, standing in for the platform's
// servers. Two data folders that share one account folder are one player on two installs (or two
// phones). The folder holds
//   saved_games/<name>     the saved game's bytes, exactly as committed
//   leaderboards/<id>      the player's best score, decimal
//   achievements/<id>      the progress in percent, decimal; 100 is completed
// Stepped achievements count one step as one percent.
//
// The achievements the game defines are the store's achievement table, in its order, each titled
// after the product it belongs to; the achievements screen lists them with the account's progress
// as it stands when the screen opens (see AchievementsScreen). The leaderboard screen shows the
// account's best score on the board asked for, as it stands when the screen opens (see
// LeaderboardScreen).
//
// Every request is served when its callback is due: by default on the next frame, always from the
// engine's main loop (a pump object of its own), never inside the call. Without an account folder
// every sign-in is canceled. For tests the account can be signed in or out at once, told to fail
// requests and to answer late. Temporary files that a write cut short left in the account are
// removed when the account is opened.
class LocalGameServices final : public GameServicesSdk {
public:
    // The largest saved game the platform keeps.
    static constexpr std::uintmax_t MAX_SAVED_GAME_SIZE = 3 * 1024 * 1024;

    enum class Request {
        SignIn,
        SubmitScore,
        LoadScores,
        ReportProgress,
        IncrementAchievement,
        LoadAchievements,
        Open,
        Read,
        Commit,
    };

    struct OpenRequest {
        std::string name;
        DataSource source;
        ConflictResolutionStrategy strategy;
    };

    explicit LocalGameServices(std::filesystem::path accountFolder = {});
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    const std::filesystem::path& AccountFolder() const { return accountFolder_; }

    // Signs in or out at once, without a callback. Signing in needs an account folder.
    void SetSignedIn(bool signedIn);
    // What sign-ins answer while there is an account (Success unless told otherwise).
    void SetSignInStatus(SignInStatus status) { signInStatus_ = status; }
    // Requests of that kind (other than sign-in) fail: only those on `name` (a saved game,
    // leaderboard or achievement), or all of them when it is empty.
    void SetFailing(Request request, bool failing, const std::string& name = {});
    // Callbacks arrive this many frames after their request (at least one); a delay given for one
    // kind of request holds over the general one.
    void SetDelay(int frames);
    void SetDelay(Request request, int frames);

    // Every open asked for, in order.
    const std::vector<OpenRequest>& Opens() const { return opens_; }
    int LeaderboardShownCount() const { return leaderboardShown_; }
    int AchievementsShownCount() const { return achievementsShown_; }
    // Callbacks not delivered yet.
    std::size_t PendingCount() const { return pending_.size(); }

    // Serves every request whose callback is due; the pump calls it once per frame.
    void DeliverDue();

    void SignInSilently(SignInCallback callback) override;
    void SignInInteractively(SignInCallback callback) override;
    bool IsSignedIn() const override { return signedIn_; }

    void SubmitScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void LoadScores(const std::string& leaderboardId, LeaderboardStart start, int rowCount,
                    LeaderboardCollection collection, LeaderboardTimeSpan timeSpan, ScoresCallback callback) override;

    void ReportAchievementProgress(const std::string& achievementId, double percent, ResultCallback callback) override;
    void IncrementAchievement(const std::string& achievementId, int steps, ResultCallback callback) override;
    void ShowAchievements() override;
    void LoadAchievements(AchievementsCallback callback) override;

    void OpenSavedGame(const std::string& name, DataSource source, ConflictResolutionStrategy strategy,
                       SavedGameCallback callback) override;
    void ReadSavedGameData(const SavedGameMetadata& metadata, DataCallback callback) override;
    void CommitSavedGame(const SavedGameMetadata& metadata, const SavedGameMetadataUpdate& update,
                         std::vector<std::uint8_t> data, SavedGameCallback callback) override;

private:
    struct Pending {
        std::int64_t dueFrame;
        std::function<void()> serve;
    };

    void Queue(Request request, std::function<void()> serve);
    void SignIn(SignInCallback callback);
    // Whether a request on `name` (a saved game, leaderboard or achievement) gets through now.
    SavedGameRequestStatus Check(Request request, const std::string& name) const;
    std::filesystem::path FileOf(std::string_view folder, const std::string& name) const;
    // The decimal number in the file, or nothing when it is missing or damaged.
    std::optional<std::int64_t> ReadNumber(const std::filesystem::path& path) const;
    bool WriteFile(const std::filesystem::path& path, std::string_view bytes) const;
    bool SetProgress(const std::string& achievementId, double percent);

    std::filesystem::path accountFolder_;
    bool signedIn_ = false;
    SignInStatus signInStatus_ = SignInStatus::Success;
    std::set<std::pair<Request, std::string>> failing_;
    int delay_ = 1;
    std::map<Request, int> delays_;
    std::vector<Pending> pending_;
    std::vector<OpenRequest> opens_;
    int leaderboardShown_ = 0;
    int achievementsShown_ = 0;
    engine::Ref<LocalGameServicesPump> pump_;
    engine::Ref<AchievementsScreen> achievementsScreen_;
    engine::Ref<LeaderboardScreen> leaderboardScreen_;
};
