#pragma once
#include <string>
#include <vector>

#include "engine/base/object.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class GameObject;
class Transform;
class Text;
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

// The platform's achievements screen, drawn by the local game services on a canvas of its own above
// every screen of the game: a dim backdrop that takes every touch, a panel titled "ACHIEVEMENTS" with
// the count of unlocked ones and one row per achievement (its picture, title, what earns it, a tick
// or a padlock), and a close button. While it is up the back key closes it and never reaches the
// game, as with the platform's own screen.
class AchievementsScreen : public engine::Component {
public:
    static constexpr const char* NAME = "AchievementsScreen";
    // Above every screen of the game and the start-up canvas; the toasts stay on top.
    static constexpr int SORTING_ORDER = 1500;
    static constexpr const char* CLOSE_BUTTON_NAME = "CloseButton";

    // Builds the screen, closed, in the current engine; it stays across scene loads.
    static AchievementsScreen* Create();
    // "3 / 16 unlocked"
    static std::string CountText(const std::vector<AchievementRow>& rows);

    // Shows `rows` in their order; a screen that is open already shows the new rows instead.
    void Open(std::vector<AchievementRow> rows);
    void Close();
    bool IsOpen() const;
    // What the open screen lists (the last rows shown once it is closed).
    const std::vector<AchievementRow>& Rows() const { return rows_; }
    engine::Button* CloseButton() const { return closeButton_; }

protected:
    void OnDestroy() override;

private:
    void BuildRows();

    std::vector<AchievementRow> rows_;
    // Parts of the screen's own tree, gone only with it.
    engine::Transform* list_ = nullptr;  // where the rows go
    engine::Text* countText_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    // The rows of the last opening, built anew each time.
    engine::Ref<engine::GameObject> rowsObject_;
};
