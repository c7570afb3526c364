// The store screen's motion: opening and closing in stages, the preview's cross-fade, the random
// unlock's hopping highlight and the coins for a video.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "ads/ads_manager.h"
#include "core/tween.h"
#include "core/tween_extensions.h"
#include "engine/base/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/game_controller.h"
#include "presentation/currency_cloud_controller.h"
#include "presentation/game_audio_controller.h"
#include "store/store_controller.h"
#include "store/store_item_ui.h"
#include "store/store_page.h"
#include "store/store_ui_controller.h"

namespace {

using Velnora::Ease;
using Velnora::TweenExtensions::DOAnchoredPosition;
using Velnora::TweenExtensions::DOColor;
using Velnora::TweenExtensions::DOFade;
using Velnora::TweenExtensions::DOPushScale;
using Velnora::TweenExtensions::DOScale;

// The coin panel and the close button pop in and out in two steps.
constexpr float POP_HALF = 0.5f;
// Opening grows an element to half size in the short step and to full size in the long one.
// Closing runs long then short, so both take 0.2 + 0.3 = 0.5 seconds.
constexpr float POP_SHORT = 0.2f;
constexpr float POP_LONG = 0.3f;

float Alpha(const engine::Image& image) { return image.GetColor().a; }

// How far along a fade is; a fade of no length is done at once.
float Progress(float elapsed, float duration) { return duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f; }

// Alpha is replaced on the colour read back from the image, so a tint already on it survives the
// fade.
void SetAlpha(engine::Image& image, float alpha) {
    engine::Color color = image.GetColor();
    color.a = alpha;
    image.SetColor(color);
}

// Null until the store model is initialized, so callers test the result. The product is looked up
// on every call and follows the category and selection of that moment.
StoreProduct* SelectedProduct() {
    return StoreController::IsInitialized()
               ? StoreController::GetSelectedProduct(StoreUIController::CurrentProductType())
               : nullptr;
}

void ShowCoins(engine::Text* text, int coins) {
    if (text) text->SetText(std::to_string(coins));
}

// Walks a stage list: each stage sets its start value, waits its delay, starts its tween and
// waits its duration.
template <class Stage, class SetStart, class StartTween>
engine::Routine StageList(std::vector<Stage> stages, SetStart setStart, StartTween startTween) {
    // The stages and both callbacks are taken by value and live in this routine's frame. That is
    // why the lambda below may capture by reference: the frame waits here while the inner routine
    // runs.
    for (const Stage& stage : stages) {
        // The start value is set before the delay, so an element already rests at its start while
        // it waits for its tween.
        setStart(stage);
        co_await StoreUIController::AnimationStageRoutine(stage, [&] { startTween(stage); });
    }
}

}  // namespace

// Counts the preview routines alive; the last one to end (normally or stopped with its object)
// clears previewAnimationPlaying unless a cancelling change is about to start the next one.
struct StoreUIController::PreviewRun {
    PreviewRun() {
        // Runs may overlap, so they are counted rather than flagged. With two alive, the first to
        // end brings the count to 1 and previewAnimationPlaying stays true.
        ++previewRoutines_;
        previewAnimationPlaying = true;
    }
    ~PreviewRun() {
        // While a restart waits, the flag stays up although the count is 0. A ChangePreview call
        // in that gap then replaces the pending product instead of starting a second run.
        if (--previewRoutines_ == 0 && !restartWaiting_) previewAnimationPlaying = false;
    }
    // A copy would be destroyed as well and lower the count twice for one increment.
    PreviewRun(const PreviewRun&) = delete;
    PreviewRun& operator=(const PreviewRun&) = delete;
};

// Stopping a stage routine does not stop a tween it has already started, so the handles are kept
// here for PlayStages to kill. An empty handle is left out.
void StoreUIController::Track(Velnora::TweenHandle<> tween) {
    if (tween) stageTweens_.push_back(std::move(tween));
}

engine::Routine StoreUIController::AnimationStageRoutine(AnimationStage stage, std::function<void()> animationEvent) {
    // A stage without delay starts its tween at once instead of giving up a frame to an empty
    // wait.
    if (stage.delay != 0.0f) co_await engine::WaitSeconds{stage.delay};
    if (animationEvent) animationEvent();
    // The tween runs on its own; this wait only holds back the next stage. With a delay of 0.1 and
    // a duration of 0.3 the next stage begins after about 0.4 seconds.
    co_await engine::WaitSeconds{stage.duration};
}

engine::Routine StoreUIController::CircleScaleAnimation(std::vector<AnimationStageScale> stages) {
    return StageList(
        std::move(stages),
        [](const AnimationStageScale& stage) {
            // The instance is looked up again at every step, because the screen may be gone by the
            // time a later stage runs.
            if (instance && instance->storeBackground)
                instance->storeBackground->GetTransform().SetLocalScale(stage.minValue);
        },
        [](const AnimationStageScale& stage) {
            if (instance && instance->storeBackground)
                Track(DOScale(instance->storeBackground->GetTransform(), stage.maxValue, stage.duration)
                          .SetEasing(stage.ease));
        });
}

engine::Routine StoreUIController::CircleColorAnimation(std::vector<AnimationStageColor> stages) {
    // A stage from white tints to the product on show; any other stage tints back to white.
    return StageList(
        std::move(stages),
        [](const AnimationStageColor& stage) {
            // Only a stage from white forces its start colour. A stage back to white begins from
            // whatever tint the background has, so a closing that interrupts an opening does not
            // jump.
            if (instance && instance->storeBackground && stage.minValue == engine::Color::White())
                instance->storeBackground->SetColor(engine::Color::White());
        },
        [](const AnimationStageColor& stage) {
            if (!instance || !instance->storeBackground) return;
            engine::Color target = engine::Color::White();
            // The target is chosen when the tween starts, after the delay, so it is the product
            // selected by then. Without a selected product the target stays white.
            if (stage.minValue == engine::Color::White())
                if (StoreProduct* product = SelectedProduct()) target = product->StoreBackgroundColor();
            Track(DOColor(*instance->storeBackground, target, stage.duration).SetEasing(stage.ease));
        });
}

namespace {

// The position lists of the panel and of the shine work alike on their own element.
template <class Element>
engine::Routine PositionList(std::vector<AnimationStageAnchoredPosition> stages, Element element) {
    // The element is passed as a function and asked for at each step, not as a pointer fixed at
    // the start. A null answer skips that step while the timing of the list goes on.
    return StageList(
        std::move(stages),
        [element](const AnimationStageAnchoredPosition& stage) {
            if (engine::RectTransform* rect = element()) rect->SetAnchoredPosition(stage.minValue);
        },
        [element](const AnimationStageAnchoredPosition& stage) {
            if (engine::RectTransform* rect = element())
                StoreUIController::Track(
                    DOAnchoredPosition(*rect, glm::vec3(stage.maxValue, 0.0f), stage.duration).SetEasing(stage.ease));
        });
}

}  // namespace

engine::Routine StoreUIController::PanelPositionAnim(std::vector<AnimationStageAnchoredPosition> stages) {
    return PositionList(std::move(stages), [] { return instance ? instance->storePanel : nullptr; });
}

engine::Routine StoreUIController::PreviewPositionAnim(std::vector<AnimationStageAnchoredPosition> stages) {
    return PositionList(std::move(stages), [] { return instance ? instance->shineTransform : nullptr; });
}

engine::Routine StoreUIController::PanelFadeAnim(std::vector<AnimationStageFade> stages) {
    return StageList(
        std::move(stages),
        [](const AnimationStageFade& stage) {
            // The start alpha goes to the whole panel through its canvas group, so its children
            // fade together.
            if (instance && instance->storePanelCanvasGroup) instance->storePanelCanvasGroup->SetAlpha(stage.minValue);
        },
        [](const AnimationStageFade& stage) {
            if (instance && instance->storePanelCanvasGroup)
                Track(DOFade(*instance->storePanelCanvasGroup, stage.maxValue, stage.duration).SetEasing(stage.ease));
        });
}

engine::Routine StoreUIController::PreviewFadeAnim(std::vector<AnimationStageFade> stages) {
    // The preview fades from wherever it is.
    return StageList(
        std::move(stages), [](const AnimationStageFade&) {},
        [](const AnimationStageFade& stage) {
            if (instance && instance->previewImage)
                Track(DOFade(*instance->previewImage, stage.maxValue, stage.duration).SetEasing(stage.ease));
        });
}

// Takes a tuple of references to six stage lists and starts one routine for each, all running side
// by side. The caller must have checked that instance is set.
template <class Lists>
void StoreUIController::PlayStages(const Lists& lists) {
    // An opening cut short by a closing (or the other way round) hands its elements over whole.
    for (engine::RoutineHandle handle : stageRoutines_) instance->StopRoutine(handle);
    // The tweens need their own kill: stopping the routines only prevents further stages, while a
    // tween already under way would go on pulling its element against the new one.
    for (const auto& tween : stageTweens_) tween.Kill();
    stageRoutines_.clear();
    // Emptied before the new routines start, because those add their own tweens to this list
    // through Track.
    stageTweens_.clear();
    // The tuple is unpacked by position, so both callers must pass scale, colour, panel position,
    // panel fade, preview position and preview fade in exactly this order.
    const auto& [scale, color, panelPosition, panelFade, previewPosition, previewFade] = lists;
    stageRoutines_ = {instance->StartRoutine(CircleScaleAnimation(scale)),
                      instance->StartRoutine(CircleColorAnimation(color)),
                      instance->StartRoutine(PanelPositionAnim(panelPosition)),
                      instance->StartRoutine(PanelFadeAnim(panelFade)),
                      instance->StartRoutine(PreviewPositionAnim(previewPosition)),
                      instance->StartRoutine(PreviewFadeAnim(previewFade))};
}

void StoreUIController::OpenStore() {
    if (!instance) return;
    StoreUIController& screen = *instance;
    // A closing may still have its delayed call pending. Left alive, it would switch off the
    // canvas of the store that has just been opened again.
    closeCall_.Kill();
    closeCall_ = nullptr;
    ShowCoins(screen.coinsAmountText, GameController::CoinsCount());
    if (screen.storeCanvas) screen.storeCanvas->SetEnabled(true);
    if (AdsManager::IsForcedAdEnabled(true)) AdsManager::HideBanner();
    // The sprite is set directly here, without the cross-fade of PreviewRoutine; the opening's own
    // preview stages bring it into view.
    if (StoreProduct* product = SelectedProduct(); product && screen.previewImage)
        screen.previewImage->SetSpriteName(product->PreviewSprite());
    if (const auto& config = screen.animationConfig)
        PlayStages(std::tie(config->circleScale, config->circleColor, config->panelPosition, config->panelFade,
                            config->previewPosition, config->previewFade));
    // Rebuilds the category that was current when the store was last shown, so closing and opening
    // again keeps the tab.
    InitStoreUI(CurrentProductType());
    // Coins bought in here fly into the store's own counter.
    Velnora::CurrencyCloudController::FlyTo(screen.coinsIconTransform, screen.floatingText);

    if (screen.coinsPanelTransform) {
        screen.coinsPanelTransform->SetLocalScale(glm::vec3(0.0f));
        DOPushScale(*screen.coinsPanelTransform, glm::vec3(POP_HALF), glm::vec3(1.0f), POP_SHORT, POP_LONG,
                    Ease::Type::Linear, Ease::Type::BackOut);
    }
    // Both ways of closing stay off until the close button has popped in, so an opening cannot be
    // turned round by a press halfway.
    for (engine::Button* button : {screen.closeButton, screen.backgroundCloseButton})
        if (button) button->SetEnabled(false);
    if (screen.closeButtonTransform) {
        screen.closeButtonTransform->SetLocalScale(glm::vec3(0.0f));
        // The completion runs about half a second later, so it holds references it can test
        // instead of the raw pointers.
        engine::Ref<engine::Button> close(screen.closeButton), background(screen.backgroundCloseButton);
        DOPushScale(*screen.closeButtonTransform, glm::vec3(POP_HALF), glm::vec3(1.0f), POP_SHORT, POP_LONG,
                    Ease::Type::Linear, Ease::Type::BackOut)
            .OnComplete([close, background] {
                if (close) close->SetEnabled(true);
                if (background) background->SetEnabled(true);
            });
    }
}

void StoreUIController::CloseStoreButton() {
    if (!CanInteract()) return;
    GameAudioController::PlayButtonAudio();
    // The same six lists in the same order as in OpenStore, taken from the config's return set.
    if (animationConfig)
        PlayStages(std::tie(animationConfig->circleScaleBack, animationConfig->circleColorBack,
                            animationConfig->panelPositionBack, animationConfig->panelFadeBack,
                            animationConfig->previewPositionBack, animationConfig->previewFadeBack));
    if (coinsPanelTransform)
        DOPushScale(*coinsPanelTransform, glm::vec3(POP_HALF), glm::vec3(0.0f), POP_LONG, POP_SHORT, Ease::Type::BackIn,
                    Ease::Type::Linear);
    engine::Ref<engine::Canvas> canvas(storeCanvas);
    // The canvas stays enabled until the return stages have had their time, or they would not be
    // seen. Until then IsOpen still reports true. Without a config the delay is 0.
    closeCall_ = Velnora::Tween::DelayedCall(animationConfig ? animationConfig->BackDuration() : 0.0f, [canvas] {
        // The call has fired, so its handle is dropped and a later OpenStore has nothing left to
        // kill.
        closeCall_ = nullptr;
        if (canvas) canvas->SetEnabled(false);
        // Takes back the flight target set in OpenStore, since the store's counter is about to be
        // out of view.
        Velnora::CurrencyCloudController::FlyTo(nullptr, nullptr);
        // Uses the same condition as the hiding in OpenStore, so the banner comes back only where
        // opening took it away.
        if (AdsManager::IsForcedAdEnabled(true)) AdsManager::ShowBanner();
    });
    // Switched off at once, so a second press cannot start the closing again while it plays.
    for (engine::Button* button : {closeButton, backgroundCloseButton})
        if (button) button->SetEnabled(false);
    if (closeButtonTransform)
        DOPushScale(*closeButtonTransform, glm::vec3(POP_HALF), glm::vec3(0.0f), POP_LONG, POP_SHORT,
                    Ease::Type::BackIn, Ease::Type::Linear);
}

// ---- the preview ------------------------------------------------------------------------------

engine::Routine StoreUIController::DoFade(float start, float end, float duration, std::function<void(float)> action) {
    // Moves from start to end by the share of time elapsed. From 1 to 0 over 0.2 seconds, 0.05
    // seconds in gives 1 + 0.25 * (0 - 1) = 0.75.
    float elapsed = 0.0f;
    co_await engine::NextFrame{};
    // A cancel ends the loop on the next frame and falls through to the last call, so the value
    // lands on its end rather than stopping halfway.
    while (!shouldKillPreviewAnimation) {
        elapsed += engine::Time::DeltaTime();
        action(start + Progress(elapsed, duration) * (end - start));
        if (elapsed >= duration) break;
        co_await engine::NextFrame{};
    }
    // Sets the exact end value for a finished and for a cancelled fade alike.
    action(end);
}

engine::Routine StoreUIController::DoColor(engine::Color start, engine::Color end, float duration,
                                           std::function<void(engine::Color)> action) {
    // Works like DoFade, with a colour in place of a number: one frame of waiting first, and a
    // jump to the end colour when cancelled.
    float elapsed = 0.0f;
    co_await engine::NextFrame{};
    while (!shouldKillPreviewAnimation) {
        elapsed += engine::Time::DeltaTime();
        // Progress is capped at 1, so the unclamped blend cannot overshoot the end colour after a
        // long frame.
        action(engine::Color::LerpUnclamped(start, end, Progress(elapsed, duration)));
        if (elapsed > duration) break;
        co_await engine::NextFrame{};
    }
    action(end);
}

// Fades the old picture out, tints the background, swaps the sprite and fades the new one in. The
// product is asked for at each use, so a run may follow a selection that changes while it plays.
engine::Routine StoreUIController::PreviewRoutine(std::function<StoreProduct*()> product) {
    // Declared before any return, so every way out of the routine, the early ones included, lowers
    // the count again.
    PreviewRun run;
    engine::Image* preview = instance ? instance->previewImage : nullptr;
    engine::Image* background = instance ? instance->storeBackground : nullptr;
    if (!preview || !background) co_return;
    const auto setAlpha = [preview](float alpha) { SetAlpha(*preview, alpha); };
    // Starts from the alpha the preview has now, since an earlier run may have left it at any
    // value.
    co_await DoFade(Alpha(*preview), 0.0f, PREVIEW_FADE_DURATION, setAlpha);
    // A run cancelled here has already jumped to alpha 0 and leaves the preview hidden. The run
    // started by RestartPreview brings it back.
    if (shouldKillPreviewAnimation) co_return;
    if (StoreProduct* shown = product())
        co_await DoColor(background->GetColor(), shown->StoreBackgroundColor(), PREVIEW_FADE_DURATION,
                         [background](engine::Color color) { background->SetColor(color); });
    if (shouldKillPreviewAnimation) co_return;
    // Swapped while the alpha is 0, so the change of picture is not seen.
    if (StoreProduct* shown = product()) preview->SetSpriteName(shown->PreviewSprite());
    co_await DoFade(0.0f, 1.0f, PREVIEW_FADE_DURATION, setAlpha);
}

// The pointer is kept for the whole run, so the product must outlive it.
engine::Routine StoreUIController::ChangePreviewRoutine(StoreProduct* product) {
    return PreviewRoutine([product] { return product; });
}

// Passes the lookup itself rather than its result, so each step uses whatever is selected then.
engine::Routine StoreUIController::CRUpdateProductPreviewStoreItem() { return PreviewRoutine(SelectedProduct); }

engine::Routine StoreUIController::RestartPreview() {
    // The cancelled routine ends on its next frame; only then does the new one start.
    do co_await engine::NextFrame{};
    while (previewRoutines_ > 0);
    // Cleared only once no run is left. Any earlier, a run that had not yet seen the cancel would
    // carry on beside the new one.
    shouldKillPreviewAnimation = false;
    restartWaiting_ = false;
    // Takes the last product asked for and empties the slot, so requests made during the wait end
    // in a single run.
    StoreProduct* product = std::exchange(pendingPreview_, nullptr);
    // With nothing to start, the flag that PreviewRun left up for the sake of this restart is
    // taken down here.
    if (product && instance) instance->StartRoutine(ChangePreviewRoutine(product));
    else if (previewRoutines_ == 0) previewAnimationPlaying = false;
}

void StoreUIController::ChangePreview(StoreProduct& product) {
    if (!instance) return;
    if (!previewAnimationPlaying) {
        instance->StartRoutine(ChangePreviewRoutine(&product));
        return;
    }
    // While A is showing, a request for B cancels it and waits; a request for C before the restart
    // only replaces B. Once A has ended, C alone is started.
    shouldKillPreviewAnimation = true;
    pendingPreview_ = &product;
    if (!restartWaiting_) {
        restartWaiting_ = true;
        instance->StartRoutine(RestartPreview());
    }
}

void StoreUIController::UpdateProductPreviewStoreItem() {
    // Does not cancel a run already under way; previewRoutines_ counts both.
    if (instance) instance->StartRoutine(CRUpdateProductPreviewStoreItem());
}

// ---- the random unlock ------------------------------------------------------------------------

void StoreUIController::UnlockRandomButton() {
    GameAudioController::PlayButtonAudio();
    // An empty list must stop here, because the animation draws from it without checking.
    if (closedSkinsOnCurrentPageIndexes.empty() || !StoreController::IsInitialized()) return;
    const int price = CurrentProductType() == StoreProductType::CharacterSkin ? StoreController::CharacterSkinPrice()
                                                                              : StoreController::EnvironmentSkinPrice();
    // Having exactly the price is enough. A press during a running draw is refused before any
    // coins are taken.
    if (price > GameController::CoinsCount() || isAnimationRunning) return;
    // Paid before the draw starts, so the counter drops at the press and not when the highlight
    // stops.
    GameController::SpendCoins(price);
    ShowCoins(coinsAmountText, GameController::CoinsCount());
    StartRoutine(RandomUnlockAnimation());
}

engine::Routine StoreUIController::RandomUnlockAnimation() {
    isAnimationRunning = true;
    if (blockRaycastImage) blockRaycastImage->GetGameObject().SetActive(true);
    // A reference to the shared list, not a copy. The hops below change its order, which does no
    // harm because UpdateCurrentPage rebuilds it at the end.
    std::vector<int>& lockable = closedSkinsOnCurrentPageIndexes;
    const auto pick = [&] {
        // Relies on Range leaving out its upper end and on the list not being empty. The values
        // are positions on the page, not product ids.
        return lockable[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(lockable.size())))];
    };
    float delay = RANDOM_FIRST_DELAY;
    int index = pick();
    const auto page = static_cast<std::size_t>(currentPageIndex);
    const std::vector<StoreItemUI*> tiles =
        page < pagesList.size() ? pagesList[page]->StoreItemsList() : std::vector<StoreItemUI*>{};
    // With a single locked product there is nothing to hop between, so it is bought without the
    // show.
    if (lockable.size() > 1) {
        for (StoreItemUI* tile : tiles) tile->SetHighlightState(false);
        float elapsed = 0.0f;
        while (true) {
            // The hops have slowed to the limit. The tile lit last is the result and is held for
            // half a delay more before the purchase.
            if (delay >= RANDOM_MAX_DELAY) {
                co_await engine::WaitSeconds{delay * 0.5f};
                break;
            }
            GameAudioController::PlayButtonAudio();
            elapsed += delay;
            // The delay grows in a straight line with the time spent. If the minimum were 0.1, the
            // maximum 0.5 and the ramp 2 seconds, then after 1 second it would be 0.1 + 0.4 * 1 /
            // 2 = 0.3.
            delay = RANDOM_MIN_DELAY + (RANDOM_MAX_DELAY - RANDOM_MIN_DELAY) * elapsed / RANDOM_RAMP_SECONDS;
            // Never the same tile twice in a row: the one lit now sits out this draw.
            const int previous = index;
            // The previous index was drawn from this list, so find succeeds. From [0, 2, 5] with 2
            // lit, the draw is from [0, 5], and the list ends as [0, 5, 2].
            lockable.erase(std::find(lockable.begin(), lockable.end(), previous));
            index = pick();
            lockable.push_back(previous);
            for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i]->SetHighlightState(static_cast<int>(i) == index);
            co_await engine::WaitSeconds{delay};
        }
    }
    if (static_cast<std::size_t>(index) < skinsOnCurrentPageList.size()) {
        StoreProduct& product = *skinsOnCurrentPageList[static_cast<std::size_t>(index)];
        // The preview changes only if the purchase went through; the price was already taken in
        // UnlockRandomButton.
        if (StoreController::TryToBuyProduct(product)) ChangePreview(product);
    }
    // Redrawn whatever came of it, so no highlight is left behind.
    UpdateCurrentPage(true);
    // Released after the redraw, so the next draw works on the rebuilt list of locked products.
    isAnimationRunning = false;
    if (blockRaycastImage) blockRaycastImage->GetGameObject().SetActive(false);
}

// ---- coins for a video ------------------------------------------------------------------------

void StoreUIController::GetCoinsForAds(int num) {
    GameAudioController::PlayButtonAudio();
    // The video outlasts this call and the screen may be gone when it ends, so the callback tests
    // a reference instead of using this.
    engine::Ref<StoreUIController> self(this);
    AdsManager::ShowRewardBasedVideo(
        [self, num](bool rewarded) {
            if (!rewarded) return;
            // A num of 0 stands for the amount set in the store database; any other value is paid
            // as given.
            const int amount =
                num != 0 ? num
                         : (StoreController::IsInitialized() ? StoreController::Database().CoinsForAdsAmount() : 0);
            const engine::Ref<engine::Text> counter(self ? self->coinsAmountText : nullptr);
            auto pay = [amount, counter] {
                // Read when the payment happens, so coins gained or spent since the button press
                // are counted. With 120 coins and a reward of 50 the counter runs from 120 to 170.
                const int from = GameController::CoinsCount();
                Velnora::Tween::DoFloat(static_cast<float>(from), static_cast<float>(from + amount),
                                        COIN_COUNT_DURATION, [counter](float value) {
                                            if (counter) counter->SetText(std::to_string(std::lround(value)));
                                        });
                // The coins are credited at once and do not wait for the counter. The starting
                // value above has to be read before this line.
                GameController::CollectCoins(amount);
            };
            engine::RectTransform* source = self && self->getCoinsButtonObject
                                                ? self->getCoinsButtonObject->GetComponent<engine::RectTransform>()
                                                : nullptr;
            // Without a button to fly from, the coins are paid directly, so a reward is not lost
            // with the screen.
            if (!source) {
                pay();
                return;
            }
            // Appended, not "+" + text: GCC 12 takes that for an overlapping copy (-Wrestrict).
            Velnora::CurrencyCloudController::SpawnCurrency(*source, COIN_CLOUD_ELEMENTS,
                                                            std::string("+").append(std::to_string(amount)), pay);
        },
        true);
}
