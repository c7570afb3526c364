#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "core/data_asset.h"
#include "core/ease.h"
#include "engine/base/color.h"

namespace engine {
class ContentNode;
}

// One step of a store animation: wait `delay` seconds, then tween over `duration` with `ease`.
struct AnimationStage {
    float delay = 0.0f;
    float duration = 0.5f;
    Velnora::Ease::Type ease = Velnora::Ease::Type::Linear;

    float Delay() const { return delay; }
    float Duration() const { return duration; }
    Velnora::Ease::Type Ease() const { return ease; }
};

// The background disc's tint. A stage from white tints to the previewed product's colour, any
// other one back to white; `maxValue` is kept for the content but not used.
struct AnimationStageColor : AnimationStage {
    engine::Color minValue = engine::Color::White();
    engine::Color maxValue = engine::Color::Black();

    engine::Color MinValue() const { return minValue; }
};

struct AnimationStageAnchoredPosition : AnimationStage {
    glm::vec2 minValue{0.0f};
    glm::vec2 maxValue{0.0f};

    glm::vec2 MinValue() const { return minValue; }
    glm::vec2 MaxValue() const { return maxValue; }
};

struct AnimationStageScale : AnimationStage {
    glm::vec3 minValue{0.0f};
    glm::vec3 maxValue{0.0f};

    glm::vec3 MinValue() const { return minValue; }
    glm::vec3 MaxValue() const { return maxValue; }
};

struct AnimationStageFade : AnimationStage {
    float minValue = 0.0f;
    float maxValue = 0.0f;

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
};

// How the store opens and closes (content/store_animation_config.json): six stage lists for the
// opening (disc scale and tint, panel position and fade, shine position, preview fade) and six for
// the closing. The store canvas goes off `backDuration` seconds after a close, once the longest
// closing list has played; it is worked out when the content loads.
class StoreAnimationConfig : public Velnora::DataAsset {
public:
    static constexpr const char* KIND = "StoreAnimationConfig";

    std::vector<AnimationStageScale> circleScale;
    std::vector<AnimationStageColor> circleColor;
    std::vector<AnimationStageScale> circleScaleBack;
    std::vector<AnimationStageColor> circleColorBack;
    std::vector<AnimationStageAnchoredPosition> panelPosition;
    std::vector<AnimationStageFade> panelFade;
    std::vector<AnimationStageAnchoredPosition> panelPositionBack;
    std::vector<AnimationStageFade> panelFadeBack;
    std::vector<AnimationStageAnchoredPosition> previewPosition;
    std::vector<AnimationStageFade> previewFade;
    std::vector<AnimationStageAnchoredPosition> previewPositionBack;
    std::vector<AnimationStageFade> previewFadeBack;
    float backDuration = 0.0f;

    const std::vector<AnimationStageScale>& CircleScale() const { return circleScale; }
    const std::vector<AnimationStageColor>& CircleColor() const { return circleColor; }
    const std::vector<AnimationStageScale>& CircleScaleBack() const { return circleScaleBack; }
    const std::vector<AnimationStageColor>& CircleColorBack() const { return circleColorBack; }
    const std::vector<AnimationStageAnchoredPosition>& PanelPosition() const { return panelPosition; }
    const std::vector<AnimationStageFade>& PanelFade() const { return panelFade; }
    const std::vector<AnimationStageAnchoredPosition>& PanelPositionBack() const { return panelPositionBack; }
    const std::vector<AnimationStageFade>& PanelFadeBack() const { return panelFadeBack; }
    const std::vector<AnimationStageAnchoredPosition>& PreviewPosition() const { return previewPosition; }
    const std::vector<AnimationStageFade>& PreviewFade() const { return previewFade; }
    const std::vector<AnimationStageAnchoredPosition>& PreviewPositionBack() const { return previewPositionBack; }
    const std::vector<AnimationStageFade>& PreviewFadeBack() const { return previewFadeBack; }
    float BackDuration() const { return backDuration; }

    // The time a list takes: the sum of every stage's delay and duration.
    template <class Stage>
    static float GetListDuration(const std::vector<Stage>& stages) {
        float total = 0.0f;
        for (const Stage& stage : stages) total += stage.delay + stage.duration;
        return total;
    }
    // backDuration from the closing lists: the longest of them.
    void UpdateBackDuration();

    // Reads the asset; a stage with a negative or non-finite time, an unknown ease or a value of
    // the wrong shape is a content error naming the file and the field.
    static std::shared_ptr<StoreAnimationConfig> FromContent(const engine::ContentNode& content);
};
