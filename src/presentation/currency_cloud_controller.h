#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/tween_handle.h"
#include "ads/main_thread_event.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Velnora {

class Pool;

// Bursts coin pictures out of a screen element and flies them into the coin counter.
class CurrencyCloudController : public engine::Component {
public:
    static constexpr float CLOUD_SPHERE_RADIUS = 200.0f;
    static constexpr const char* COINS_POOL_NAME = "Coin UI";
    static constexpr int COINS_POOL_SIZE = 15;

    static CurrencyCloudController* currencyCloud;

    engine::Canvas* mainCanvas = nullptr;
    engine::TemplateRef coinsTemplate;
    engine::RectTransform* coinsContainerRect = nullptr;
    engine::RectTransform* coinsTargetRect = nullptr;
    std::vector<std::string> coinSprites;
    engine::Text* floatingText = nullptr;
    std::unique_ptr<Pool> coinsPool;
    // Tweens of the cloud in flight, stopped when a new cloud takes its pictures.
    std::vector<TweenHandle<>> cloudTweens;

    CurrencyCloudController();
    ~CurrencyCloudController() override;

    // Bursts `elementsAmount` pictures out of `source` and flies them to the target; the callback
    // runs when the first one arrives. A reward is never lost on the way: without a cloud the
    // callback runs at once, and a new cloud that takes the pictures of one still in flight first
    // runs that one's callback.
    static void SpawnCurrency(engine::RectTransform& source, int elementsAmount, const std::string& text,
                              SimpleCallback onCurrencyHittedTarget);
    // Where the pictures fly and the "+N" shows from now on: a screen over the HUD (the store)
    // has a counter of its own. nullptr for both goes back to the HUD's counter.
    static void FlyTo(engine::RectTransform* target, engine::Text* text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The HUD's counter and label, which FlyTo(nullptr, nullptr) goes back to.
    engine::RectTransform* hudTargetRect_ = nullptr;
    engine::Text* hudFloatingText_ = nullptr;
    // The callback of the cloud in flight, until its first picture arrives.
    SimpleCallback pendingArrival_;
};

}  // namespace Velnora
