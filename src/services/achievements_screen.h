#pragma once
#include <string>
#include <vector>

#include "engine/base/object.h"
#include "services/game_services_screen.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

// One achievement as the achievements screen lists it.
struct AchievementRow {
    std::string id;
    std::string title;
    std::string description;  // what earns it
    std::string icon;         // the picture once it is unlocked
    std::string lockedIcon;   // ... and while it is not
    bool unlocked = false;

    bool operator==(const AchievementRow&) const = default;
};

// The platform's achievements screen, drawn by the local game services in the frame of their
// screens: a panel titled "ACHIEVEMENTS" with the count of unlocked ones and one row per achievement
// (its picture, title, what earns it, a tick or a padlock).
class AchievementsScreen : public GameServicesScreen {
public:
    static constexpr const char* NAME = "AchievementsScreen";

    // Builds the screen, closed, in the current engine; it stays across scene loads.
    static AchievementsScreen* Create();
    // "3 / 16 unlocked"
    static std::string CountText(const std::vector<AchievementRow>& rows);

    // Shows `rows` in their order; a screen that is open already shows the new rows instead.
    void Open(std::vector<AchievementRow> rows);
    // What the open screen lists (the last rows shown once it is closed).
    const std::vector<AchievementRow>& Rows() const { return rows_; }

private:
    void BuildRows();

    std::vector<AchievementRow> rows_;
    // Parts of the screen's own tree, gone only with it.
    engine::Transform* list_ = nullptr;  // where the rows go
    engine::Text* countText_ = nullptr;
    // The rows of the last opening, built anew each time.
    engine::Ref<engine::GameObject> rowsObject_;
};
