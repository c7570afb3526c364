/*
 * Passes leaderboard and achievement requests from the UI on to PlayGamesController. Posting a
 * score and opening either screen need a signed-in player and otherwise do nothing, while
 * unlocking and incrementing are forwarded without that check. The first controller to awake
 * becomes the shared instance.
 */
#include "services/gpgs_ui_controller.h"

#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "services/game_services.h"
#include "services/play_games_controller.h"

namespace {
GPGSUIController* instance = nullptr;
engine::StaticReset resetInstance([] { instance = nullptr; });
}  // namespace

GPGSUIController* GPGSUIController::Instance() { return instance; }

void GPGSUIController::Awake() {
    if (!instance) instance = this;
}

void GPGSUIController::OnDestroy() {
    // Only the registered controller clears the pointer, so destroying a duplicate leaves the
    // shared instance in place.
    if (instance == this) instance = nullptr;
}

void GPGSUIController::PostToLeaderboard(std::int64_t scoreToPost) {
    if (!GameServices::Sdk().IsSignedIn()) return;
    PlayGamesController::PostToLeaderboard(scoreToPost);
    // Written once the request is handed over; it does not tell whether the score arrived.
    engine::Log::Info("Posting score to leaderboard");
}

void GPGSUIController::ButtonShowLeaderboards() {
    if (!GameServices::Sdk().IsSignedIn()) {
        engine::Log::Info("Not Signed in leaderboard");
        return;
    }
    PlayGamesController::ShowLeaderboardUI();
    engine::Log::Info("Showing leaderboard");
}

void GPGSUIController::ButtonShowAchievements() {
    if (!GameServices::Sdk().IsSignedIn()) {
        engine::Log::Info("Not Signed in Achievements");
        return;
    }
    PlayGamesController::ShowAchievementsUI();
    engine::Log::Info("Showing Achievements");
}

void GPGSUIController::UnlockAchievement(const std::string& achievementId) {
    PlayGamesController::UnlockAchievement(achievementId);
}

void GPGSUIController::IncrementAchievement(const std::string& achievementId) {
    // The amount is fixed at 5 for each call, so callers choose only the achievement.
    PlayGamesController::IncrementAchievement(achievementId, 5);
}
