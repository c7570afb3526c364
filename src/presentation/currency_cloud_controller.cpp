/*
 * Sends pooled coin pictures from a source to a counter through one registered instance, which
 * Awake puts in `currencyCloud` and the static functions look up. SpawnCurrency first clears away
 * the previous cloud, then starts a chain of tweens per picture: burst, hover, flight, landing.
 * The caller's callback waits in `pendingArrival_` until the first landing or the next cloud takes
 * it out, so it runs once. FlyTo swaps the target and label that later clouds use, and Awake must
 * have saved the HUD's pair before that.
 */
#include "presentation/currency_cloud_controller.h"

#include <utility>

#include "core/pool.h"
#include "core/pool_settings.h"
#include "core/tween.h"
#include "core/tween_extensions.h"
#include "engine/base/random.h"
#include "engine/base/statics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Velnora {

CurrencyCloudController* CurrencyCloudController::currencyCloud = nullptr;

namespace {

engine::StaticReset resetCurrencyCloud([] { CurrencyCloudController::currencyCloud = nullptr; });

constexpr float LABEL_GROW_DURATION = 0.3f;
constexpr float LABEL_FADE_DURATION = 0.5f;
constexpr float LABEL_RISE = 150.0f;
constexpr float ELEMENT_FADE_IN = 0.2f;
constexpr float MIN_BURST_DURATION = 0.2f;
constexpr float MAX_BURST_DURATION = 0.4f;
constexpr float HOVER_DURATION = 0.1f;
constexpr float FLIGHT_DURATION = 0.5f;
constexpr float FLIGHT_SCALE = 0.5f;
constexpr float PULSE_SCALE = 1.2f;
constexpr float PULSE_UP_DURATION = 0.15f;
constexpr float PULSE_DOWN_DURATION = 0.1f;

// Runs in two steps: the label grows from nothing in 0.3 s, then fades and rises by 150 together
// in 0.5 s before it is hidden. Scale, position and alpha are all set anew because the previous
// showing left the label moved up and transparent.
void ShowFloatingText(engine::Text& label, const glm::vec3& position, const std::string& text) {
    label.GetGameObject().SetActive(true);
    label.SetText(text);
    engine::Transform& transform = label.GetTransform();
    transform.SetLocalScale(glm::vec3(0.0f));
    transform.SetPosition(position);
    engine::Color color = label.GetColor();
    color.a = 1.0f;
    label.SetColor(color);
    engine::Ref<engine::Text> ref(&label);
    TweenExtensions::DOScale(transform, 1.0f, LABEL_GROW_DURATION).SetEasing(Ease::Type::CubicOut).OnComplete([ref] {
        if (!ref) return;
        TweenExtensions::DOFade(*ref, 0.0f, LABEL_FADE_DURATION).SetEasing(Ease::Type::ExpoIn);
        engine::Transform& labelTransform = ref->GetTransform();
        TweenExtensions::DOMove(labelTransform, labelTransform.Position() + glm::vec3(0.0f, LABEL_RISE, 0.0f),
                                LABEL_FADE_DURATION)
            .SetEasing(Ease::Type::QuadIn)
            .OnComplete([ref] {
                if (ref) ref->GetGameObject().SetActive(false);
            });
    });
}

// The way back goes to a fixed 1.0 and not to the scale found at the start, so pulses from several
// landing pictures do not add up. The target is therefore expected to rest at scale 1.
void Pulse(engine::RectTransform& target) {
    engine::Ref<engine::RectTransform> ref(&target);
    TweenExtensions::DOScale(target.GetTransform(), PULSE_SCALE, PULSE_UP_DURATION).OnComplete([ref] {
        if (ref) TweenExtensions::DOScale(ref->GetTransform(), 1.0f, PULSE_DOWN_DURATION);
    });
}

}  // namespace

CurrencyCloudController::CurrencyCloudController() = default;
CurrencyCloudController::~CurrencyCloudController() = default;

void CurrencyCloudController::Awake() {
    currencyCloud = this;
    // Saved before FlyTo can replace them; these copies are the only way back to the HUD's
    // counter.
    hudTargetRect_ = coinsTargetRect;
    hudFloatingText_ = floatingText;
    coinsPool = std::make_unique<Pool>(PoolSettings(COINS_POOL_NAME, coinsTemplate, COINS_POOL_SIZE, true));
    coinsPool->Initialize();
}

void CurrencyCloudController::OnDestroy() {
    // Another instance may have registered itself since, and its pointer must survive the end of
    // this one.
    if (currencyCloud == this) currencyCloud = nullptr;
    if (coinsPool) coinsPool->Clear();
}

void CurrencyCloudController::SpawnCurrency(engine::RectTransform& source, int elementsAmount, const std::string& text,
                                            SimpleCallback onCurrencyHittedTarget) {
    CurrencyCloudController* cloud = currencyCloud;
    if (!cloud || !cloud->coinsPool || !cloud->coinsTargetRect) {
        if (onCurrencyHittedTarget) onCurrencyHittedTarget();
        return;
    }
    engine::RectTransform& target = *cloud->coinsTargetRect;
    // Take away an earlier cloud still in flight, and stop its tweens so that they leave the
    // pictures handed out again below alone; what it was bringing arrives now.
    for (const auto& tween : cloud->cloudTweens)
        tween.Kill();
    cloud->cloudTweens.clear();
    cloud->coinsPool->ReturnToPoolEverything();
    // The member is emptied before the call, so the same callback cannot be run again by a later
    // landing. It also has to happen before the new callback is stored in the next line, which
    // would otherwise overwrite the earlier one.
    if (SimpleCallback earlier = std::exchange(cloud->pendingArrival_, nullptr)) earlier();
    cloud->pendingArrival_ = onCurrencyHittedTarget;

    const glm::vec3 sourcePosition = source.GetTransform().Position();
    if (!text.empty() && cloud->floatingText) ShowFloatingText(*cloud->floatingText, sourcePosition, text);

    const float canvasScale = cloud->mainCanvas ? cloud->mainCanvas->ScaleFactor() : 1.0f;
    // The callback runs for the first picture of this call that reaches the counter.
    auto arrived = std::make_shared<bool>(false);
    engine::Ref<CurrencyCloudController> cloudRef(cloud);
    engine::Ref<engine::RectTransform> targetRef(&target);
    // Every tween of the chain passes through here, also those created later inside completion
    // callbacks. One left out would go on moving a picture after the next cloud has taken it over.
    const auto track = [cloudRef](TweenHandle<> tween) {
        if (cloudRef && tween) cloudRef->cloudTweens.push_back(tween);
    };
    for (int i = 0; i < elementsAmount; ++i) {
        // A pool that has nothing to give only makes the cloud smaller; the other pictures still
        // fly.
        engine::GameObject* element = cloud->coinsPool->GetPooledObject(true);
        if (!element) continue;
        engine::Transform& transform = element->GetTransform();
        // As a sibling of the current target, the picture moves to another parent when FlyTo has
        // chosen a counter elsewhere. A reused picture still has the state of its last flight,
        // such as scale 0.5 and the counter's position, so the whole transform is reset.
        transform.SetParent(target.GetTransform().Parent());
        transform.SetAsFirstSibling();
        transform.SetPosition(sourcePosition);
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        transform.SetLocalScale(glm::vec3(1.0f));
        engine::Image* image = element->GetComponent<engine::Image>();
        if (image) {
            if (!cloud->coinSprites.empty())
                image->SetSpriteName(
                    cloud->coinSprites[engine::Random::Range(0, static_cast<int>(cloud->coinSprites.size()))]);
            image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        }
        // Differing burst times spread out the landings: with the hover of 0.1 s and the flight of
        // 0.5 s a picture needs between 0.8 s and 1.0 s. The fade-in of 0.2 s is no longer than
        // the shortest burst.
        const float burstDuration = engine::Random::Range(MIN_BURST_DURATION, MAX_BURST_DURATION);
        if (image) track(TweenExtensions::DOFade(*image, 1.0f, ELEMENT_FADE_IN));
        const glm::vec3 u = engine::Random::InsideUnitSphere();
        // The radius follows the canvas scale, so the cloud keeps its size relative to the
        // interface: at scale 1.5 it reaches 300. The z of the random point is dropped to keep the
        // pictures in the plane of the source.
        const float reach = CLOUD_SPHERE_RADIUS * canvasScale;
        const glm::vec3 burst = sourcePosition + glm::vec3(u.x * reach, u.y * reach, 0.0f);
        engine::Ref<engine::GameObject> elementRef(element);
        // `arrived` is shared by the pictures of one call: the first to land runs the callback,
        // the later ones only pulse the counter and hide.
        const auto land = [elementRef, targetRef, arrived, cloudRef] {
            if (!*arrived) {
                *arrived = true;
                if (cloudRef)
                    if (SimpleCallback callback = std::exchange(cloudRef->pendingArrival_, nullptr)) callback();
            }
            if (targetRef) Pulse(*targetRef);
            if (elementRef) elementRef->SetActive(false);
        };
        // The target's position is read when the flight starts, not when the picture is spawned,
        // so a counter that moved during the burst is still hit.
        const auto fly = [elementRef, targetRef, track, land] {
            if (!elementRef || !targetRef) return;
            engine::Transform& flying = elementRef->GetTransform();
            track(TweenExtensions::DOScale(flying, FLIGHT_SCALE, FLIGHT_DURATION).SetEasing(Ease::Type::ExpoIn));
            track(TweenExtensions::DOMove(flying, targetRef->GetTransform().Position(), FLIGHT_DURATION)
                      .SetEasing(Ease::Type::SineIn)
                      .OnComplete(land));
        };
        track(TweenExtensions::DOMove(transform, burst, burstDuration)
                  .SetEasing(Ease::Type::CubicOut)
                  .OnComplete([track, fly] { track(Tween::DelayedCall(HOVER_DURATION, fly)); }));
    }
}

// Each argument falls back to the HUD on its own, so a target without a label still uses the HUD's
// label. Pictures already in flight keep the target they were spawned with.
void CurrencyCloudController::FlyTo(engine::RectTransform* target, engine::Text* text) {
    CurrencyCloudController* cloud = currencyCloud;
    if (!cloud) return;
    cloud->coinsTargetRect = target ? target : cloud->hudTargetRect_;
    cloud->floatingText = text ? text : cloud->hudFloatingText_;
}

}  // namespace Velnora
