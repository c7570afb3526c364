/*
 * Builds the achievements list and refills it on every opening. Create lays out the fixed parts
 * once, the count pill and an empty list area, and keeps pointers to the label and the list. Open
 * uses both, so a screen has to come from Create. Open stores the rows first, because the count
 * and the row objects are made from that stored list, and shows the screen last.
 */
#include "services/achievements_screen.h"

#include <algorithm>
#include <utility>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using engine::Image;
using engine::RectTransform;
using engine::Text;

// The count pill starts BELOW_HEADER (196) down and is 80 tall, so it ends at 276 and leaves 20
// units before the list.
constexpr float LIST_TOP = 296;  // from the panel's top edge
// Short lists keep the height a row has in a full one; longer ones share the list's height.
constexpr int MIN_ROW_SLOTS = 12;
constexpr float ROW_GAP = 8;
constexpr float ICON_WIDTH = 104;
constexpr float STATUS_SIZE = 76;
// The icon starts 8 units in and ends at 8 + 104 = 112, so text starting at 132 stays 20 units
// clear of it.
constexpr float TEXT_LEFT = ICON_WIDTH + 28;
constexpr float TEXT_RIGHT = STATUS_SIZE + 36;
constexpr float TITLE_SHARE = 0.5f;  // of a row's height, above its description
constexpr float TEXT_SHIFT = 3;      // the two lines sit this much below the row's middle

constexpr engine::Color LOCKED_TITLE_COLOR{0.42f, 0.45f, 0.53f, 1};
constexpr engine::Color UNLOCKED_ROW_COLOR{0.33f, 0.74f, 0.38f, 0.18f};
constexpr engine::Color LOCKED_ROW_COLOR{0.25f, 0.3f, 0.42f, 0.08f};
constexpr engine::Color LOCK_COLOR{0.55f, 0.58f, 0.66f, 0.9f};

}  // namespace

AchievementsScreen* AchievementsScreen::Create() {
    auto* screen = Build<AchievementsScreen>(NAME, "ACHIEVEMENTS", 0);
    engine::Transform& panel = screen->Panel();
    engine::RectTransform* count =
        RectTransform::Create("Count", &panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -BELOW_HEADER}, {520, 80});
    Image::AddPicture(count, "ui/pill", engine::Color::White(), true);
    Image::AddPicture(
        RectTransform::Create("Star", &count->GetTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 2}, {64, 64}),
        "ui/star");
    screen->countText_ = Text::AddLabel(
        RectTransform::CreateStretched("CountText", &count->GetTransform(), {0, 0}, {1, 1}, {88, 0}, {24, 0}), "", 42,
        engine::Color::White(), engine::TextAnchor::MiddleCenter);
    screen->list_ =
        &RectTransform::CreateStretched("List", &panel, {0, 0}, {1, 1}, {36, 32}, {36, LIST_TOP})->GetTransform();
    return screen;
}

std::string AchievementsScreen::CountText(const std::vector<AchievementRow>& rows) {
    auto unlocked = std::count_if(rows.begin(), rows.end(), [](const AchievementRow& row) { return row.unlocked; });
    return std::to_string(unlocked) + " / " + std::to_string(rows.size()) + " unlocked";
}

void AchievementsScreen::Open(std::vector<AchievementRow> rows) {
    rows_ = std::move(rows);
    countText_->SetText(CountText(rows_));
    BuildRows();
    Show();
}

void AchievementsScreen::BuildRows() {
    if (engine::GameObject* old = rowsObject_.Get()) {
        // Gone at the end of the frame; hidden now, so the two lists never show together.
        old->SetActive(false);
        engine::Destroy(old);
    }
    engine::RectTransform* rowsRect = RectTransform::CreateStretched("Rows", list_);
    rowsObject_ = &rowsRect->GetGameObject();
    // Rows are placed by fractions of the list's height, from 1 at the top downwards. With 3 rows
    // there are 12 slots, so row 0 spans 11/12 to 1 and the lowest nine slots stay empty; with 16
    // rows each takes 1/16.
    const float slots = static_cast<float>(std::max<std::size_t>(rows_.size(), MIN_ROW_SLOTS));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const AchievementRow& row = rows_[i];
        const float top = 1.0f - static_cast<float>(i) / slots;
        const float bottom = 1.0f - static_cast<float>(i + 1) / slots;
        // Half the gap is taken off the top and bottom of each row, so neighbours end up ROW_GAP
        // apart.
        engine::RectTransform* rowRect = RectTransform::CreateStretched("Row", &rowsRect->GetTransform(), {0, bottom},
                                                                        {1, top}, {0, ROW_GAP / 2}, {0, ROW_GAP / 2});
        engine::Transform& line = rowRect->GetTransform();
        auto* background = rowRect->GetGameObject().AddComponent<engine::Image>();
        background->SetColor(row.unlocked ? UNLOCKED_ROW_COLOR : LOCKED_ROW_COLOR);
        background->SetRaycastTarget(false);

        // Both anchors sit on the row's left edge, so the negative right margin is what gives the
        // picture its width, from 8 to 112.
        Image::AddPicture(RectTransform::CreateStretched("Icon", &line, {0, 0}, {0, 1}, {8, 4}, {-8 - ICON_WIDTH, 4}),
                          row.unlocked ? row.icon : row.lockedIcon);
        // The bottom margin of -3 stretches the title below the middle, and the description's top
        // margin of 3 lowers its start by as much, so the lines shift together without
        // overlapping.
        Text::AddLabel(RectTransform::CreateStretched("Title", &line, {0, TITLE_SHARE}, {1, 1},
                                                      {TEXT_LEFT, -TEXT_SHIFT}, {TEXT_RIGHT, 0}),
                       row.title, 40, row.unlocked ? INK : LOCKED_TITLE_COLOR, engine::TextAnchor::LowerLeft);
        Text::AddLabel(RectTransform::CreateStretched("Description", &line, {0, 0}, {1, TITLE_SHARE}, {TEXT_LEFT, 0},
                                                      {TEXT_RIGHT, TEXT_SHIFT}),
                       row.description, 28, MUTED_INK, engine::TextAnchor::UpperLeft);
        engine::Image* status =
            Image::AddPicture(RectTransform::Create("Status", &line, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-18, 0},
                                                    {STATUS_SIZE, STATUS_SIZE}),
                              row.unlocked ? "ui/check" : "ui/lock");
        if (!row.unlocked) status->SetColor(LOCK_COLOR);
    }
}
