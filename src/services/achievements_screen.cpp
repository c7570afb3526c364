#include "services/achievements_screen.h"

#include <algorithm>
#include <utility>

#include "engine/platform/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

// Laid out for a 1080 x 1920 portrait screen; the panel stretches with the screen.
constexpr glm::vec2 REFERENCE_RESOLUTION{1080, 1920};
constexpr glm::vec2 PANEL_MARGIN_LOW{40, 70};   // left, bottom
constexpr glm::vec2 PANEL_MARGIN_HIGH{40, 90};  // right, top
constexpr float HEADER_HEIGHT = 150;
constexpr float CLOSE_BUTTON_SIZE = 130;
constexpr float LIST_TOP = 296;  // from the panel's top edge
// Short lists keep the height a row has in a full one; longer ones share the list's height.
constexpr int MIN_ROW_SLOTS = 12;
constexpr float ROW_GAP = 8;
constexpr float ICON_WIDTH = 104;
constexpr float STATUS_SIZE = 76;
constexpr float TEXT_LEFT = ICON_WIDTH + 28;
constexpr float TEXT_RIGHT = STATUS_SIZE + 36;
constexpr float TITLE_SHARE = 0.5f;  // of a row's height, above its description
constexpr float TEXT_SHIFT = 3;      // the two lines sit this much below the row's middle

constexpr engine::Color BACKDROP_COLOR{0.02f, 0.03f, 0.07f, 0.78f};
constexpr engine::Color TITLE_COLOR{0.14f, 0.17f, 0.28f, 1};
constexpr engine::Color LOCKED_TITLE_COLOR{0.42f, 0.45f, 0.53f, 1};
constexpr engine::Color DESCRIPTION_COLOR{0.45f, 0.48f, 0.56f, 1};
constexpr engine::Color UNLOCKED_ROW_COLOR{0.33f, 0.74f, 0.38f, 0.18f};
constexpr engine::Color LOCKED_ROW_COLOR{0.25f, 0.3f, 0.42f, 0.08f};
constexpr engine::Color LOCK_COLOR{0.55f, 0.58f, 0.66f, 0.9f};

engine::RectTransform* Rect(const char* name, engine::Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    return engine::RectTransform::Create(name, &parent, anchorMin, anchorMax, pivot, position, size);
}

// A rectangle spanning its anchors, `low` and `high` in from their lower-left and upper-right corners.
engine::RectTransform* Inset(const char* name, engine::Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                             glm::vec2 low, glm::vec2 high) {
    engine::RectTransform* rect = Rect(name, parent, anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rect->SetOffsetMin(low);
    rect->SetOffsetMax(-high);
    return rect;
}

engine::Image* Picture(engine::RectTransform* rect, const std::string& sprite, bool sliced = false) {
    auto* image = rect->GetGameObject().AddComponent<engine::Image>();
    image->SetSpriteName(sprite);
    if (sliced) image->SetType(engine::Image::Type::Sliced);
    else image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* Label(engine::RectTransform* rect, std::string text, int size, engine::Color color,
                    engine::TextAnchor alignment) {
    auto* label = rect->GetGameObject().AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

AchievementsScreen* AchievementsScreen::Create() {
    engine::GameObject* root = engine::GameObject::Create(NAME);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(SORTING_ORDER);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution(REFERENCE_RESOLUTION);
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* screen = root->AddComponent<AchievementsScreen>();
    engine::Transform& canvas = root->GetTransform();

    // Takes every touch, so nothing of the game below reacts while the screen is up.
    auto* backdrop =
        Inset("Backdrop", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetGameObject().AddComponent<engine::Image>();
    backdrop->SetColor(BACKDROP_COLOR);

    engine::RectTransform* panelRect = Inset("Panel", canvas, {0, 0}, {1, 1}, PANEL_MARGIN_LOW, PANEL_MARGIN_HIGH);
    Picture(panelRect, "ui/panel", true)->SetRaycastTarget(true);
    engine::Transform& panel = panelRect->GetTransform();

    engine::RectTransform* header = Rect("Header", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, HEADER_HEIGHT});
    Picture(header, "ui/button_blue", true);
    Label(Inset("Title", header->GetTransform(), {0, 0}, {1, 1}, {0, 12}, {0, 0}), "ACHIEVEMENTS", 72,
          engine::Color::White(), engine::TextAnchor::MiddleCenter);

    engine::RectTransform* count = Rect("Count", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -196}, {520, 80});
    Picture(count, "ui/pill", true);
    Picture(Rect("Star", count->GetTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 2}, {64, 64}), "ui/star");
    screen->countText_ = Label(Inset("CountText", count->GetTransform(), {0, 0}, {1, 1}, {88, 0}, {24, 0}), "", 42,
                               engine::Color::White(), engine::TextAnchor::MiddleCenter);

    screen->list_ = &Inset("List", panel, {0, 0}, {1, 1}, {36, 32}, {36, LIST_TOP})->GetTransform();

    // On the header's right end, half over the panel's corner, where a phone player looks for it.
    engine::RectTransform* close = Rect(CLOSE_BUTTON_NAME, panel, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-34, -30},
                                        {CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE});
    Picture(close, "ui/close")->SetRaycastTarget(true);
    screen->closeButton_ = close->GetGameObject().AddComponent<engine::Button>();
    screen->closeButton_->OnClick().Add([self = engine::Ref<AchievementsScreen>(screen)] {
        if (self) self->Close();
    });

    root->SetActive(false);
    engine::DontDestroyOnLoad(root);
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
    GetGameObject().SetActive(true);
    engine::Application::SetBackKeyTaker([self = engine::Ref<AchievementsScreen>(this)] {
        if (self) self->Close();
    });
}

void AchievementsScreen::Close() {
    if (!IsOpen()) return;
    GetGameObject().SetActive(false);
    engine::Application::SetBackKeyTaker({});
}

bool AchievementsScreen::IsOpen() const { return GetGameObject().ActiveSelf(); }

void AchievementsScreen::OnDestroy() {
    if (IsOpen()) engine::Application::SetBackKeyTaker({});
}

void AchievementsScreen::BuildRows() {
    if (engine::GameObject* old = rowsObject_.Get()) {
        // Gone at the end of the frame; hidden now, so the two lists never show together.
        old->SetActive(false);
        engine::Destroy(old);
    }
    engine::RectTransform* rowsRect = Inset("Rows", *list_, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    rowsObject_ = &rowsRect->GetGameObject();
    const float slots = static_cast<float>(std::max<std::size_t>(rows_.size(), MIN_ROW_SLOTS));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const AchievementRow& row = rows_[i];
        const float top = 1.0f - static_cast<float>(i) / slots;
        const float bottom = 1.0f - static_cast<float>(i + 1) / slots;
        engine::RectTransform* rowRect =
            Inset("Row", rowsRect->GetTransform(), {0, bottom}, {1, top}, {0, ROW_GAP / 2}, {0, ROW_GAP / 2});
        engine::Transform& line = rowRect->GetTransform();
        auto* background = rowRect->GetGameObject().AddComponent<engine::Image>();
        background->SetColor(row.unlocked ? UNLOCKED_ROW_COLOR : LOCKED_ROW_COLOR);
        background->SetRaycastTarget(false);

        Picture(Inset("Icon", line, {0, 0}, {0, 1}, {8, 4}, {-8 - ICON_WIDTH, 4}),
                row.unlocked ? row.icon : row.lockedIcon);
        Label(Inset("Title", line, {0, TITLE_SHARE}, {1, 1}, {TEXT_LEFT, -TEXT_SHIFT}, {TEXT_RIGHT, 0}), row.title, 40,
              row.unlocked ? TITLE_COLOR : LOCKED_TITLE_COLOR, engine::TextAnchor::LowerLeft);
        Label(Inset("Description", line, {0, 0}, {1, TITLE_SHARE}, {TEXT_LEFT, 0}, {TEXT_RIGHT, TEXT_SHIFT}),
              row.description, 28, DESCRIPTION_COLOR, engine::TextAnchor::UpperLeft);
        engine::Image* status =
            Picture(Rect("Status", line, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-18, 0}, {STATUS_SIZE, STATUS_SIZE}),
                    row.unlocked ? "ui/check" : "ui/lock");
        if (!row.unlocked) status->SetColor(LOCK_COLOR);
    }
}
