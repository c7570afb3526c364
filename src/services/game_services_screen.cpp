#include "services/game_services_screen.h"

#include <utility>

#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/safe_area.h"

namespace {

constexpr glm::vec2 REFERENCE_RESOLUTION{1080, 1920};
constexpr glm::vec2 PANEL_MARGIN_LOW{40, 70};   // left, bottom
constexpr glm::vec2 PANEL_MARGIN_HIGH{40, 90};  // right, top
constexpr float PANEL_SIDE_MARGIN = 40;
constexpr float CLOSE_BUTTON_SIZE = 130;
constexpr engine::Color BACKDROP_COLOR{0.02f, 0.03f, 0.07f, 0.78f};

}  // namespace

engine::GameObject* GameServicesScreen::NewRoot(const char* name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(SORTING_ORDER);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution(REFERENCE_RESOLUTION);
    scaler->SetMatchWidthOrHeight(0.5f);
    return root;
}

void GameServicesScreen::BuildFrame(const char* title, float panelHeight) {
    engine::GameObject& root = GetGameObject();
    engine::Transform& canvas = root.GetTransform();

    // Takes every touch, so nothing of the game below reacts while the screen is up.
    auto* backdrop =
        Inset("Backdrop", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetGameObject().AddComponent<engine::Image>();
    backdrop->SetColor(BACKDROP_COLOR);

    // The backdrop covers the notch too; the panel keeps clear of it.
    engine::RectTransform* safeArea = Inset("SafeArea", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root.AddComponent<Velnora::SafeArea>()->panels.emplace_back(safeArea);
    engine::RectTransform* panelRect =
        panelHeight > 0 ? Rect("Panel", safeArea->GetTransform(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0},
                               {-2 * PANEL_SIDE_MARGIN, panelHeight})
                        : Inset("Panel", safeArea->GetTransform(), {0, 0}, {1, 1}, PANEL_MARGIN_LOW, PANEL_MARGIN_HIGH);
    Picture(panelRect, "ui/panel", true)->SetRaycastTarget(true);
    panel_ = &panelRect->GetTransform();

    engine::RectTransform* header = Rect("Header", *panel_, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, HEADER_HEIGHT});
    Picture(header, "ui/button_blue", true);
    Label(Inset("Title", header->GetTransform(), {0, 0}, {1, 1}, {0, 12}, {0, 0}), title, 72, engine::Color::White(),
          engine::TextAnchor::MiddleCenter);

    engine::RectTransform* close = Rect(CLOSE_BUTTON_NAME, *panel_, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-34, -30},
                                        {CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE});
    Picture(close, "ui/close")->SetRaycastTarget(true);
    closeButton_ = close->GetGameObject().AddComponent<engine::Button>();
    closeButton_->OnClick().Add([self = engine::Ref<GameServicesScreen>(this)] {
        if (self) self->Close();
    });

    root.SetActive(false);
    engine::DontDestroyOnLoad(&root);
}

void GameServicesScreen::Show() {
    GetGameObject().SetActive(true);
    engine::Application::SetBackKeyTaker([self = engine::Ref<GameServicesScreen>(this)] {
        if (self) self->Close();
    });
}

void GameServicesScreen::Close() {
    if (!IsOpen()) return;
    GetGameObject().SetActive(false);
    engine::Application::SetBackKeyTaker({});
}

bool GameServicesScreen::IsOpen() const { return GetGameObject().ActiveSelf(); }

void GameServicesScreen::OnDestroy() {
    if (IsOpen()) engine::Application::SetBackKeyTaker({});
}

engine::RectTransform* GameServicesScreen::Rect(const char* name, engine::Transform& parent, glm::vec2 anchorMin,
                                                glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                                                glm::vec2 size) {
    return engine::RectTransform::Create(name, &parent, anchorMin, anchorMax, pivot, position, size);
}

engine::RectTransform* GameServicesScreen::Inset(const char* name, engine::Transform& parent, glm::vec2 anchorMin,
                                                 glm::vec2 anchorMax, glm::vec2 low, glm::vec2 high) {
    engine::RectTransform* rect = Rect(name, parent, anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rect->SetOffsetMin(low);
    rect->SetOffsetMax(-high);
    return rect;
}

engine::Image* GameServicesScreen::Picture(engine::RectTransform* rect, const std::string& sprite, bool sliced) {
    auto* image = rect->GetGameObject().AddComponent<engine::Image>();
    image->SetSpriteName(sprite);
    if (sliced) image->SetType(engine::Image::Type::Sliced);
    else image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* GameServicesScreen::Label(engine::RectTransform* rect, std::string text, int size, engine::Color color,
                                        engine::TextAnchor alignment) {
    auto* label = rect->GetGameObject().AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    return label;
}
