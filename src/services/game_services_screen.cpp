/*
 * Builds the shared frame of the platform-style screens and handles opening and closing them.
 * NewRoot makes the canvas, BuildFrame fills it and leaves it inactive, and from then on the
 * root's active flag is the only record of whether the screen is open. Show and Close change that
 * flag together with the back-key handler, so the two stay in step.
 */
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

using engine::Image;
using engine::RectTransform;
using engine::Text;

constexpr glm::vec2 REFERENCE_RESOLUTION{1080, 1920};
constexpr glm::vec2 PANEL_MARGIN_LOW{40, 70};   // left, bottom
constexpr glm::vec2 PANEL_MARGIN_HIGH{40, 90};  // right, top
constexpr float PANEL_SIDE_MARGIN = 40;
constexpr float CLOSE_BUTTON_SIZE = 130;
constexpr engine::Color BACKDROP_COLOR{0.02f, 0.03f, 0.07f, 0.78f};

}  // namespace

engine::GameObject* GameServicesScreen::NewRoot(const char* name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    engine::Canvas::AddOverlay(*root, SORTING_ORDER);
    engine::CanvasScaler::AddScaler(*root, REFERENCE_RESOLUTION, 0.5f);
    return root;
}

void GameServicesScreen::BuildFrame(const char* title, float panelHeight) {
    engine::GameObject& root = GetGameObject();
    engine::Transform& canvas = root.GetTransform();

    // Takes every touch, so nothing of the game below reacts while the screen is up.
    auto* backdrop = RectTransform::CreateStretched("Backdrop", &canvas)
                         ->GetGameObject()
                         .AddComponent<engine::Image>();
    backdrop->SetColor(BACKDROP_COLOR);

    // The backdrop covers the notch too; the panel keeps clear of it.
    engine::RectTransform* safeArea =
        RectTransform::CreateStretched("SafeArea", &canvas);
    root.AddComponent<Velnora::SafeArea>()->panels.emplace_back(safeArea);
    // With a height, the panel is anchored across the safe area's width at mid-height, so its
    // width is an offset: -80 leaves 40 units free on each side. Without one, the margins alone
    // set its size.
    engine::RectTransform* panelRect =
        panelHeight > 0 ? RectTransform::Create("Panel", &safeArea->GetTransform(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f},
                                                {0, 0}, {-2 * PANEL_SIDE_MARGIN, panelHeight})
                        : RectTransform::CreateStretched("Panel", &safeArea->GetTransform(), {0, 0}, {1, 1},
                                                         PANEL_MARGIN_LOW, PANEL_MARGIN_HIGH);
    Image::AddPicture(panelRect, "ui/panel", engine::Color::White(), true)->SetRaycastTarget(true);
    panel_ = &panelRect->GetTransform();

    // The strip starts 24 below the panel's top and is 150 tall, ending at 174, which is 22 short
    // of BELOW_HEADER.
    engine::RectTransform* header =
        RectTransform::Create("Header", panel_, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, HEADER_HEIGHT});
    Image::AddPicture(header, "ui/button_blue", engine::Color::White(), true);
    Text::AddLabel(RectTransform::CreateStretched("Title", &header->GetTransform(), {0, 0}, {1, 1}, {0, 12}, {0, 0}),
                   title, 72, engine::Color::White(), engine::TextAnchor::MiddleCenter);

    engine::RectTransform* close = RectTransform::Create(CLOSE_BUTTON_NAME, panel_, {1, 1}, {1, 1}, {0.5f, 0.5f},
                                                         {-34, -30}, {CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE});
    Image::AddPicture(close, "ui/close")->SetRaycastTarget(true);
    closeButton_ = close->GetGameObject().AddComponent<engine::Button>();
    // The handler holds a checked reference rather than a bare pointer, so a click does nothing if
    // the screen is gone.
    closeButton_->OnClick().Add([self = engine::Ref<GameServicesScreen>(this)] {
        if (self) self->Close();
    });

    // Hiding comes last because IsOpen reads this flag: a freshly built screen counts as closed
    // until Show.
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
    // Closing a closed screen must stop here, or it would clear a back-key handler that another
    // screen may have set since.
    if (!IsOpen()) return;
    GetGameObject().SetActive(false);
    engine::Application::SetBackKeyTaker({});
}

bool GameServicesScreen::IsOpen() const { return GetGameObject().ActiveSelf(); }

void GameServicesScreen::OnDestroy() {
    // A screen destroyed while open never passes through Close, so the back key is released here.
    if (IsOpen()) engine::Application::SetBackKeyTaker({});
}
