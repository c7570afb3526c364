/*
 * Turns the screen size and a reference resolution into one scale factor, computed on each call so
 * that a resize is picked up.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/screen.h"
#include "engine/scene/game_object.h"

namespace engine {

CanvasScaler* CanvasScaler::AddScaler(GameObject& object, glm::vec2 referenceResolution, float matchWidthOrHeight) {
    auto* scaler = object.AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(referenceResolution);
    scaler->SetMatchWidthOrHeight(matchWidthOrHeight);
    return scaler;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = std::clamp(match, 0.0f, 1.0f); }

float CanvasScaler::ScaleFactor() const {
    // Both ratios must be positive for the logarithms, and a zero reference cannot be divided by.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || Screen::Width() <= 0 ||
        Screen::Height() <= 0)
        return 1.0f;
    float logWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution_.x);
    float logHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution_.y);
    // At 1600 x 600 against 800 x 600 the logs are 1 and 0: match 0 gives 2, match 0.5 about 1.41,
    // match 1 gives 1.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight_);
}

}  // namespace engine
