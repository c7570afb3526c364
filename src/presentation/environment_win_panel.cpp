/*
 * Lays out and animates the win screen in stages that the caller triggers. Show hides the buttons,
 * fades the canvas in and pops up the headline and coin; SetCoinsAmount and BounceCoin then update
 * the count; ShowButtons brings in the bonus button, touches and, later, the "no thanks" text;
 * HideWinCanvas fades everything out. Delayed steps hold Refs, so an object destroyed in the
 * meantime is skipped. Init copies the look of another panel without playing any of this.
 */
#include "presentation/environment_win_panel.h"

#include <algorithm>
#include <string>

#include "core/tween.h"
#include "core/tween_extensions.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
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
constexpr float FADE_DURATION = 0.5f;
constexpr float APPEAR_DURATION = 1.0f;
constexpr float COIN_APPEAR_DELAY = 0.3f;
constexpr float BOUNCE_SCALE = 1.2f;
constexpr float BOUNCE_DURATION = 0.1f;
constexpr float NO_THANKS_DELAY = 1.5f;

engine::RectTransform* RectOf(const engine::Component* component) {
    return component ? component->GetComponent<engine::RectTransform>() : nullptr;
}

// Size and anchored position of a panel element, in canvas units.
void Place(const engine::Component* component, const glm::vec2& size, const glm::vec2& position) {
    if (engine::RectTransform* rect = RectOf(component)) {
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
    }
}

glm::vec2 SizeOf(const engine::Component* component) {
    const engine::RectTransform* rect = RectOf(component);
    return rect ? rect->SizeDelta() : glm::vec2(0.0f);
}

// Leaves the target alone when the source has no rect; SizeOf alone would return zero and collapse
// it.
void CopySize(const engine::Component* to, const engine::Component* from) {
    engine::RectTransform* rect = RectOf(to);
    if (rect && RectOf(from)) rect->SetSizeDelta(SizeOf(from));
}

void CopyFontSize(engine::Text* to, const engine::Text* from) {
    if (to && from) to->SetFontSize(from->FontSize());
}

void SetActive(engine::Component* component, bool active) {
    if (component) component->GetGameObject().SetActive(active);
}

void SetAlpha(engine::Graphic& graphic, float alpha) {
    engine::Color color = graphic.GetColor();
    color.a = alpha;
    graphic.SetColor(color);
}

// The scale is set to 0 before the tween, so the element grows from nothing on each show. The
// back-out easing overshoots full size a little and settles.
void PopIn(engine::Component* component) {
    if (!component) return;
    component->GetTransform().SetLocalScale(glm::vec3(0.0f));
    TweenExtensions::DOScale(component->GetTransform(), 1.0f, APPEAR_DURATION).SetEasing(Ease::Type::BackOut);
}
}  // namespace

void EnvironmentWinPanel::Show(const Velnora::Level& level) {
    isBouncingCoin = false;
    engine::Image* buttonImage = getX3Button ? getX3Button->GetComponent<engine::Image>() : nullptr;
    // These stay hidden until ShowButtons, and the count stays blank until SetCoinsAmount, so an
    // earlier win leaves nothing on screen.
    SetActive(getX3Button, false);
    SetActive(getX3ButtonText, false);
    SetActive(noThanksText, false);
    if (coinsText) coinsText->SetText("");

    SetActive(winCanvas, true);
    // The fade starts from the group's current alpha, which is 0 after a finished HideWinCanvas.
    if (winCanvasGroup) TweenExtensions::DOFade(*winCanvasGroup, 1.0f, FADE_DURATION);

    const float w = static_cast<float>(level.size.x);
    const float h = static_cast<float>(level.size.y);
    // The layout unit is a tenth of the shorter side in canvas units, so the whole screen scales
    // with the lot. A 6 by 8 level gives 60, which makes the headline 600 by 120 and the bonus
    // button 300 by 120.
    const float u = static_cast<float>(std::min(level.size.x, level.size.y)) * CELL / 10.0f;
    if (winCanvasRect) winCanvasRect->SetSizeDelta({CELL * w, CELL * h});
    Place(perfectText, {10.0f * u, 2.0f * u}, {0.0f, -u});
    if (perfectText) perfectText->SetFontSize(static_cast<int>(SizeOf(perfectText).y / 200.0f * 126.0f));
    Place(coinImage, {1.2f * u, 1.2f * u}, {-u, -4.0f * u});
    Place(coinsText, {3.0f * u, 1.4f * u}, {1.4f * u, -4.0f * u});
    // With a unit of 60 this is 52.5, cut to 52.
    if (coinsText) coinsText->SetFontSize(static_cast<int>(u * 0.625f * 1.4f));
    Place(buttonImage, {5.0f * u, 2.0f * u}, {0.0f, 2.0f * u});
    Place(videoImage, {1.6f * u, 1.6f * u}, {-1.3f * u, 0.0f});
    Place(getX3ButtonText, {3.5f * u, 2.5f * u}, {1.3f * u, 0.0f});
    if (getX3ButtonText) getX3ButtonText->SetFontSize(static_cast<int>(u * 0.32f * 2.5f));
    if (noThanksText) {
        Place(noThanksText, {10.0f * u, 1.1f * u}, {0.0f, 0.0f});
        noThanksText->SetFontSize(static_cast<int>(SizeOf(noThanksText).y / 100.0f * 72.0f));
        // The offset depends on the font size, so the text is placed again once that is known.
        // With a unit of 60 the box is 66 high, the font 47 and the offset about 32.6.
        RectOf(noThanksText)->SetAnchoredPosition({0.0f, static_cast<float>(noThanksText->FontSize()) * 0.6944444f});
    }
    // The collider has its own size, so it must be matched to the button's image. Its centre is
    // raised by half the height, so a 120 high box reaches from 0 to 120 above the origin.
    if (buttonCollider) {
        const glm::vec2 buttonSize = SizeOf(buttonImage);
        buttonCollider->SetSize({buttonSize.x, buttonSize.y, 0.0f});
        buttonCollider->SetCenter({0.0f, 0.5f * buttonSize.y, 0.0f});
    }

    PopIn(perfectText);
    if (coinImage) {
        coinImage->GetTransform().SetLocalScale(glm::vec3(0.0f));
        engine::Ref<engine::Image> coin(coinImage);
        // The coin starts 0.3 s after the headline, so it is scaled to 0 now and stays unseen
        // during the wait.
        Velnora::Tween::DelayedCall(COIN_APPEAR_DELAY, [coin] {
            if (coin)
                TweenExtensions::DOScale(coin->GetTransform(), 1.0f, APPEAR_DURATION).SetEasing(Ease::Type::BackOut);
        });
    }
}

// Without a coin icon the coins fly to the panel itself, so the caller gets a usable point either
// way.
glm::vec3 EnvironmentWinPanel::CoinGatherPoint() const {
    return coinImage ? coinImage->GetTransform().Position() : GetTransform().Position();
}

void EnvironmentWinPanel::SetCoinsAmount(int amount) {
    // Appended, not "+" + text: GCC 12 takes that for an overlapping copy (-Wrestrict).
    if (coinsText) coinsText->SetText(std::string("+").append(std::to_string(amount)));
}

void EnvironmentWinPanel::BounceCoin() {
    // Calls during a running bounce are dropped, so a stream of coins cannot stack tweens on the
    // same transforms. One bounce takes 0.1 s up and 0.1 s down.
    if (isBouncingCoin || !coinImage || !coinsText) return;
    isBouncingCoin = true;
    engine::Ref<EnvironmentWinPanel> self(this);
    TweenExtensions::DOScale(coinsText->GetTransform(), BOUNCE_SCALE, BOUNCE_DURATION);
    // Icon and text move for the same time, so the icon's callbacks alone drive the way back and
    // clear the flag.
    TweenExtensions::DOScale(coinImage->GetTransform(), BOUNCE_SCALE, BOUNCE_DURATION).OnComplete([self] {
        if (!self) return;
        TweenExtensions::DOScale(self->coinsText->GetTransform(), 1.0f, BOUNCE_DURATION);
        TweenExtensions::DOScale(self->coinImage->GetTransform(), 1.0f, BOUNCE_DURATION).OnComplete([self] {
            if (self) self->isBouncingCoin = false;
        });
    });
}

void EnvironmentWinPanel::ShowButtons() {
    SetActive(getX3Button, true);
    SetActive(getX3ButtonText, true);
    if (engine::Image* buttonImage = getX3Button ? getX3Button->GetComponent<engine::Image>() : nullptr) {
        SetAlpha(*buttonImage, 0.0f);
        // Touches wait for the end of the fade, so the button cannot be pressed while it is still
        // appearing.
        TweenExtensions::DOFade(*buttonImage, 1.0f, FADE_DURATION).OnComplete([] {
            UITouchHandler::SetEnabled(true);
        });
    } else {
        // With no image there is no fade to wait for, and input must still come back.
        UITouchHandler::SetEnabled(true);
    }
    if (getX3ButtonText) {
        SetAlpha(*getX3ButtonText, 0.0f);
        TweenExtensions::DOFade(*getX3ButtonText, 1.0f, FADE_DURATION);
    }
    if (!noThanksText) return;
    engine::Ref<engine::Text> noThanks(noThanksText);
    // The decline text comes 1.5 s after the bonus button. Its alpha is cleared before it is
    // activated, so it does not flash at full strength.
    Velnora::Tween::DelayedCall(NO_THANKS_DELAY, [noThanks] {
        if (!noThanks) return;
        SetAlpha(*noThanks, 0.0f);
        noThanks->GetGameObject().SetActive(true);
        TweenExtensions::DOFade(*noThanks, 1.0f, FADE_DURATION);
    });
}

void EnvironmentWinPanel::HideWinCanvas() {
    // A bounce may be cut short by hiding; a flag left set would block the coin's bounces from
    // then on.
    isBouncingCoin = false;
    if (!winCanvasGroup) {
        SetActive(winCanvas, false);
        return;
    }
    engine::Ref<engine::Canvas> canvas(winCanvas);
    // The canvas is switched off only after the fade, or it would vanish at once. Without a group
    // there is nothing to fade, so the branch above does it directly.
    TweenExtensions::DOFade(*winCanvasGroup, 0.0f, FADE_DURATION).OnComplete([canvas] {
        if (canvas) canvas->GetGameObject().SetActive(false);
    });
}

// Takes over visibility, alpha, the collider and the sizes and fonts listed here. Positions and
// text strings stay as they are, and no tween is started.
void EnvironmentWinPanel::Init(const EnvironmentWinPanel& refference) {
    isBouncingCoin = false;
    const bool active = refference.winCanvas && refference.winCanvas->GetGameObject().ActiveSelf();
    SetActive(winCanvas, active);
    CopySize(winCanvasRect, refference.winCanvasRect);
    if (winCanvasGroup && refference.winCanvasGroup) winCanvasGroup->SetAlpha(refference.winCanvasGroup->Alpha());
    CopySize(perfectText, refference.perfectText);
    CopySize(noThanksText, refference.noThanksText);
    // The image sits on the button's own object, so it is looked up for both panels; null on
    // either side makes CopySize do nothing.
    const auto buttonImageOf = [](const EnvironmentWinPanel& panel) -> engine::Component* {
        return panel.getX3Button ? panel.getX3Button->GetComponent<engine::Image>() : nullptr;
    };
    CopySize(buttonImageOf(*this), buttonImageOf(refference));
    CopyFontSize(perfectText, refference.perfectText);
    CopyFontSize(noThanksText, refference.noThanksText);
    CopyFontSize(getX3ButtonText, refference.getX3ButtonText);
    if (buttonCollider && refference.buttonCollider) {
        buttonCollider->SetSize(refference.buttonCollider->Size());
        buttonCollider->SetCenter(refference.buttonCollider->Center());
    }
}
