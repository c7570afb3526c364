/*
 * Builds the store's animation settings from a content node. FromContent reads twelve stage lists
 * through ReadList, which fills the timing shared by all stages with ReadBase and the start and
 * end values with the ReadValues overload for the stage type. Once the lists are in, the closing
 * time is worked out from them. Bad input is reported through the node's Fail with the key at
 * fault.
 */
#include "store/store_animation_config.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/platform/content.h"

namespace {

// The finite test is needed beside the sign test because NaN < 0 is false and would slip through.
// The fallback passes the same check.
float ReadTime(const engine::ContentNode& node, std::string_view key, float fallback) {
    const float value = node.Get<float>(key, fallback);
    if (!std::isfinite(value) || value < 0.0f) node.Fail(key, "must be a time of 0 seconds or more");
    return value;
}

void ReadBase(const engine::ContentNode& node, AnimationStage& stage) {
    // The stage's own initial values serve as fallbacks: a stage without these keys keeps a delay
    // of 0 and a duration of 0.5 seconds.
    stage.delay = ReadTime(node, "delay", stage.delay);
    stage.duration = ReadTime(node, "duration", stage.duration);
    if (node.Has("ease")) stage.ease = Velnora::Ease::Read(node, "ease");
}

// A vector written as an array of N numbers.
template <int N>
glm::vec<N, float> ReadVector(const engine::ContentNode& node, std::string_view key, glm::vec<N, float> fallback) {
    if (!node.Has(key)) return fallback;
    const std::vector<engine::ContentNode> items = node.Items(key);
    // The length is checked before the loop indexes the items; two numbers for a three-part vector
    // would otherwise be read past the end.
    if (items.size() != static_cast<std::size_t>(N)) node.Fail(key, "must be " + std::to_string(N) + " numbers");
    glm::vec<N, float> value;
    for (int i = 0; i < N; ++i) value[i] = items[static_cast<std::size_t>(i)].As<float>();
    return value;
}

void ReadValues(const engine::ContentNode& node, AnimationStageColor& stage) {
    stage.minValue = node.Get<engine::Color>("minValue", stage.minValue);
    stage.maxValue = node.Get<engine::Color>("maxValue", stage.maxValue);
}

void ReadValues(const engine::ContentNode& node, AnimationStageAnchoredPosition& stage) {
    stage.minValue = ReadVector<2>(node, "minValue", stage.minValue);
    stage.maxValue = ReadVector<2>(node, "maxValue", stage.maxValue);
}

void ReadValues(const engine::ContentNode& node, AnimationStageScale& stage) {
    stage.minValue = ReadVector<3>(node, "minValue", stage.minValue);
    stage.maxValue = ReadVector<3>(node, "maxValue", stage.maxValue);
}

void ReadValues(const engine::ContentNode& node, AnimationStageFade& stage) {
    stage.minValue = node.Get<float>("minValue", stage.minValue);
    stage.maxValue = node.Get<float>("maxValue", stage.maxValue);
}

// An absent list plays nothing.
template <class Stage>
std::vector<Stage> ReadList(const engine::ContentNode& content, std::string_view key) {
    std::vector<Stage> stages;
    if (!content.Has(key)) return stages;
    for (const engine::ContentNode& node : content.Items(key)) {
        // A fresh stage for each node, so a field left out gets the type's default and not the
        // previous stage's value.
        Stage stage;
        ReadBase(node, stage);
        // Overload resolution picks the reader by stage type; a new stage type needs its own
        // ReadValues.
        ReadValues(node, stage);
        stages.push_back(stage);
    }
    return stages;
}

}  // namespace

void StoreAnimationConfig::UpdateBackDuration() {
    // Stages within a list add up, while the lists are compared with each other. Two stages of 0.1
    // delay and 0.5 duration make 1.2 seconds; if the other five lists are shorter, the result is
    // 1.2. An empty list counts as 0.
    backDuration = std::max({GetListDuration(circleColorBack), GetListDuration(circleScaleBack),
                             GetListDuration(panelPositionBack), GetListDuration(panelFadeBack),
                             GetListDuration(previewPositionBack), GetListDuration(previewFadeBack)});
}

std::shared_ptr<StoreAnimationConfig> StoreAnimationConfig::FromContent(const engine::ContentNode& content) {
    auto config = std::make_shared<StoreAnimationConfig>();
    config->circleScale = ReadList<AnimationStageScale>(content, "circleScale");
    config->circleColor = ReadList<AnimationStageColor>(content, "circleColor");
    config->circleScaleBack = ReadList<AnimationStageScale>(content, "circleScaleBack");
    config->circleColorBack = ReadList<AnimationStageColor>(content, "circleColorBack");
    config->panelPosition = ReadList<AnimationStageAnchoredPosition>(content, "panelPosition");
    config->panelFade = ReadList<AnimationStageFade>(content, "panelFade");
    config->panelPositionBack = ReadList<AnimationStageAnchoredPosition>(content, "panelPositionBack");
    config->panelFadeBack = ReadList<AnimationStageFade>(content, "panelFadeBack");
    config->previewPosition = ReadList<AnimationStageAnchoredPosition>(content, "previewPosition");
    config->previewFade = ReadList<AnimationStageFade>(content, "previewFade");
    config->previewPositionBack = ReadList<AnimationStageAnchoredPosition>(content, "previewPositionBack");
    config->previewFadeBack = ReadList<AnimationStageFade>(content, "previewFadeBack");
    // Has to follow the reading of all six closing lists, since a list filled later would not be
    // counted.
    config->UpdateBackDuration();
    return config;
}
