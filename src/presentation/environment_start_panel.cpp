/*
 * Sizes the start screen to the level's grid and plays its intro as a chain: the title fades in,
 * touches are switched on, the text pops up, shrinks once and then pulses. Each step starts the
 * next from its completion callback and holds the panel through a Ref that is tested first, in
 * case the panel is gone by then. The pulse runs while the start canvas is active in the
 * hierarchy. The second Init copies the look of another panel instead and goes straight to the
 * pulse.
 */
#include "presentation/environment_start_panel.h"

#include <algorithm>

#include "core/tween_extensions.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/ui_touch_handler.h"
#include "level/level.h"

using Velnora::Ease;
namespace TweenExtensions = Velnora::TweenExtensions;

namespace {
constexpr float CELL = 100.0f;  // canvas units per grid cell
constexpr float TITLE_FADE_DURATION = 0.5f;
constexpr float TEXT_APPEAR_DURATION = 2.0f;

engine::RectTransform* RectOf(const engine::Component* component) {
    return component ? component->GetComponent<engine::RectTransform>() : nullptr;
}

void SetSize(const engine::Component* component, const glm::vec2& size) {
    if (engine::RectTransform* rect = RectOf(component)) rect->SetSizeDelta(size);
}

// A missing component or rect gives a zero size, so callers need no null test of their own.
glm::vec2 SizeOf(const engine::Component* component) {
    const engine::RectTransform* rect = RectOf(component);
    return rect ? rect->SizeDelta() : glm::vec2(0.0f);
}

void SetAlpha(engine::Graphic& graphic, float alpha) {
    engine::Color color = graphic.GetColor();
    color.a = alpha;
    graphic.SetColor(color);
}
}  // namespace

void EnvironmentStartPanel::Init(const Velnora::Level& level) {
    const float w = static_cast<float>(level.size.x);
    const float h = static_cast<float>(level.size.y);
    // The shorter side of the grid sizes the title and text, so they fit the width and keep their
    // proportions. A 6 by 8 level gives a 600 by 800 canvas, a 600 by 300 title and a 600 by 120
    // text box.
    const float m = static_cast<float>(std::min(level.size.x, level.size.y));
    if (startCanvasGroup) startCanvasGroup->SetAlpha(1.0f);
    if (startCanvasRect) startCanvasRect->SetSizeDelta({CELL * w, CELL * h});
    SetSize(titleImage, {CELL * m, 50.0f * m});
    SetSize(tapToPlayText, {CELL * m, 20.0f * m});
    // The font follows the box height at 126 per 200 units: a height of 120 gives 75.6, cut to 75.
    if (tapToPlayText) tapToPlayText->SetFontSize(static_cast<int>(SizeOf(tapToPlayText).y / 200.0f * 126.0f));
}

void EnvironmentStartPanel::ShowStartPanel() {
    if (!startCanvas || !titleImage || !tapToPlayText) return;
    startCanvas->GetGameObject().SetActive(true);
    SetAlpha(*titleImage, 0.0f);
    tapToPlayText->GetTransform().SetLocalScale(glm::vec3(0.0f));
    engine::Ref<EnvironmentStartPanel> self(this);
    TweenExtensions::DOFade(*titleImage, 1.0f, TITLE_FADE_DURATION).OnComplete([self] {
        // Touches come on before the panel is tested, so input returns even if the panel was
        // destroyed during the fade.
        UITouchHandler::SetEnabled(true);
        if (!self) return;
        TweenExtensions::DOScale(self->tapToPlayText->GetTransform(), 1.0f, TEXT_APPEAR_DURATION)
            .SetEasing(Ease::Type::BackOut)
            .OnComplete([self] {
                if (!self || !self->PanelActive()) return;
                // Going from 1 to the small scale is about half the way of a full shrink, so it
                // takes half the time. It leaves the text small, where the loop's growth begins.
                TweenExtensions::DOScale(self->tapToPlayText->GetTransform(), self->shrinkageScale,
                                         self->shrinkageDuration * 0.5f)
                    .SetEasing(Ease::Type::SineOut)
                    .OnComplete([self] {
                        if (self && self->PanelActive()) self->StartRoutine(self->TapTextScale());
                    });
            });
    });
}

bool EnvironmentStartPanel::PanelActive() const {
    return startCanvas && startCanvas->GetGameObject().ActiveInHierarchy();
}

engine::Routine EnvironmentStartPanel::TapTextScale() {
    while (PanelActive() && tapToPlayText) {
        TweenExtensions::DOScale(tapToPlayText->GetTransform(), growthScale, growthDuration).SetEasing(growthEasing);
        // The wait is as long as the tween, so growing and shrinking take turns on the same
        // transform.
        co_await engine::WaitSeconds{growthDuration};
        TweenExtensions::DOScale(tapToPlayText->GetTransform(), shrinkageScale, shrinkageDuration)
            .SetEasing(shrinkageEasing);
        co_await engine::WaitSeconds{shrinkageDuration};
    }
}

void EnvironmentStartPanel::FadeOut(float blendDuration) {
    if (startCanvasGroup) TweenExtensions::DOFade(*startCanvasGroup, 0.0f, blendDuration);
}

void EnvironmentStartPanel::Init(const EnvironmentStartPanel& refference) {
    const bool active = refference.startCanvas && refference.startCanvas->GetGameObject().ActiveSelf();
    if (startCanvas) startCanvas->GetGameObject().SetActive(active);
    if (startCanvasRect && refference.startCanvasRect)
        startCanvasRect->SetSizeDelta(refference.startCanvasRect->SizeDelta());
    if (startCanvasGroup && refference.startCanvasGroup)
        startCanvasGroup->SetAlpha(refference.startCanvasGroup->Alpha());
    SetSize(titleImage, SizeOf(refference.titleImage));
    SetSize(tapToPlayText, SizeOf(refference.tapToPlayText));
    if (tapToPlayText && refference.tapToPlayText) tapToPlayText->SetFontSize(refference.tapToPlayText->FontSize());
    // The loop ends at once on an inactive canvas, so it is started only for a visible copy.
    if (active) StartRoutine(TapTextScale());
}
