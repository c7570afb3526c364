#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/component.h"

// The leaderboard and achievement calls of the game's buttons, the level flow and the store.
class GPGSUIController : public engine::Component {
public:
    static GPGSUIController* Instance();

    void PostToLeaderboard(std::int64_t scoreToPost);
    void ButtonShowLeaderboards();
    void ButtonShowAchievements();
    void UnlockAchievement(const std::string& achievementId);
    void IncrementAchievement(const std::string& achievementId);

protected:
    void Awake() override;
    void OnDestroy() override;
};
