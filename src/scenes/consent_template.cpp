/*
 * Builds the consent window as a canvas whose root carries the GDPRPanel and whose child window
 * holds everything visible. The backdrop fills the window itself, while the dialog sits in a
 * nested rect that the SafeArea component is given to manage. The four buttons hold no logic: each
 * forwards its click to the panel through a Ref captured by value.
 */
#include "scenes/consent_template.h"

#include <functional>
#include <string>

#include "ads/gdpr_panel.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/template_kit.h"
#include "ui/safe_area.h"

namespace {

using TemplateKit::FullRect;
using TemplateKit::Label;
using TemplateKit::Picture;
using TemplateKit::Rect;

// The dialog on the 1080 x 1920 canvas, distances from its top edge.
constexpr glm::vec2 DIALOG_SIZE{940, 1210};
// The rows are placed by hand and must not overlap: header 24 to 174, text 206 to 646, links 676
// to 780, ACCEPT 822 to 982, DECLINE 1010 to 1140. That leaves 70 units at the bottom of the 1210
// high dialog, so a taller row means moving those under it.
constexpr float HEADER_TOP = 24;
constexpr float HEADER_HEIGHT = 150;
constexpr float TEXT_TOP = 206;
constexpr float TEXT_HEIGHT = 440;
constexpr float LINKS_TOP = 676;
constexpr glm::vec2 LINK_SIZE{400, 104};
constexpr float ACCEPT_TOP = 822;
constexpr glm::vec2 ACCEPT_SIZE{780, 160};
constexpr float DECLINE_TOP = 1010;
constexpr glm::vec2 DECLINE_SIZE{780, 130};

constexpr engine::Color BACKDROP_COLOR{0.02f, 0.03f, 0.07f, 0.78f};
constexpr engine::Color INK{0.14f, 0.17f, 0.28f, 1};

// What the choice is about, broken to fit the dialog.
constexpr const char* MESSAGE =
    "We show ads to keep Lotbreak free.\n"
    "With your consent, our ad partners may\n"
    "use data from this device to show you\n"
    "ads that suit you better.\n"
    "If you decline, you still see ads,\n"
    "only less personal ones.\n"
    "You can change your choice at any\n"
    "time in the settings.";

// Anchor and pivot are both the top centre, and y points up, so `top` is negated to go down. `x`
// shifts the rect's centre from the dialog's middle line.
engine::RectTransform* FromTop(const char* name, engine::Transform* dialog, float top, glm::vec2 size, float x = 0) {
    return Rect(name, dialog, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -top}, size);
}

// A sliced button with its caption at `captionSize`, in `color`.
void ChoiceButton(engine::RectTransform* rect, const char* sprite, const char* caption, int captionSize,
                  std::function<void()> onClick, engine::Color color = engine::Color::White()) {
    // The button's own caption stays empty because the label below supplies it with a chosen size
    // and colour.
    TemplateKit::Button(rect, sprite, "", std::move(onClick));
    Label(FullRect("Caption", &rect->GetTransform()), caption, captionSize, engine::TextAnchor::MiddleCenter)
        ->SetColor(color);
}

}  // namespace

engine::TemplateRef ConsentTemplate::Create() {
    return engine::MakeTemplate(NAME, [](engine::GameObject& root) {
        TemplateKit::OverlayCanvas(root, SORTING_ORDER);
        TemplateKit::Scaler(root);
        auto* panel = root.AddComponent<GDPRPanel>();
        // The click handlers test this Ref before use, so a click does nothing once it is empty.
        engine::Ref<GDPRPanel> owner(panel);

        engine::RectTransform* window = FullRect(WINDOW_NAME, &root.GetTransform());
        // The panel component sits on the root, outside the window it is given, so deactivating
        // the window leaves the component's own object active.
        panel->panelObject = &window->GetGameObject();
        // Nothing of the game below takes a touch until the player has chosen.
        auto* backdrop = FullRect("Backdrop", &window->GetTransform())->GetGameObject().AddComponent<engine::Image>();
        backdrop->SetColor(BACKDROP_COLOR);
        engine::RectTransform* safe = FullRect("SafeArea", &window->GetTransform());
        root.AddComponent<Velnora::SafeArea>()->panels.emplace_back(safe);

        engine::RectTransform* dialogRect =
            Rect("Dialog", &safe->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, DIALOG_SIZE);
        Picture(dialogRect, "ui/panel", engine::Color::White(), true)->SetRaycastTarget(true);
        engine::Transform* dialog = &dialogRect->GetTransform();

        engine::RectTransform* header = FromTop("Header", dialog, HEADER_TOP, {DIALOG_SIZE.x - 48, HEADER_HEIGHT});
        Picture(header, "ui/button_blue", engine::Color::White(), true);
        Label(Rect("Title", &header->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {0, 0}), "YOUR PRIVACY", 72,
              engine::TextAnchor::MiddleCenter);
        Label(FromTop("Message", dialog, TEXT_TOP, {DIALOG_SIZE.x - 80, TEXT_HEIGHT}), MESSAGE, 40,
              engine::TextAnchor::MiddleCenter)
            ->SetColor(INK);

        // Half a link plus half the 24 unit gap: (400 + 24) / 2 = 212. The links then span -412 to
        // -12 and 12 to 412, inside the dialog's half width of 470.
        const float linkX = (LINK_SIZE.x + 24) / 2;
        ChoiceButton(
            FromTop(PRIVACY_BUTTON_NAME, dialog, LINKS_TOP, LINK_SIZE, -linkX), "ui/button_grey", "PRIVACY POLICY", 36,
            [owner] {
                if (owner) owner->OpenPrivacyLinkButton();
            },
            INK);
        ChoiceButton(
            FromTop(TERMS_BUTTON_NAME, dialog, LINKS_TOP, LINK_SIZE, linkX), "ui/button_grey", "TERMS OF USE", 36,
            [owner] {
                if (owner) owner->OpenTermsOfUseLinkButton();
            },
            INK);
        ChoiceButton(FromTop(ACCEPT_BUTTON_NAME, dialog, ACCEPT_TOP, ACCEPT_SIZE), "ui/button_green", "ACCEPT", 60,
                     [owner] {
                         // The argument is true for a refusal: ACCEPT passes false and DECLINE
                         // passes true. Swapping them would record the opposite choice.
                         if (owner) owner->SetGDPRStateButton(false);
                     });
        ChoiceButton(FromTop(DECLINE_BUTTON_NAME, dialog, DECLINE_TOP, DECLINE_SIZE), "ui/button_blue", "DECLINE", 52,
                     [owner] {
                         if (owner) owner->SetGDPRStateButton(true);
                     });
    });
}
