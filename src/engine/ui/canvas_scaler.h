#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace engine {

// Scales an overlay canvas with the screen: the canvas is laid out at the reference resolution
// and scaled by a blend of the width and height ratios (0 follows the width, 1 the height),
// blended in log space so that halving one side and doubling the other cancel out.
class CanvasScaler : public Component {
public:
    // Scales the overlay canvas of `object` from `referenceResolution`, blending as `matchWidthOrHeight` says.
    static CanvasScaler* AddScaler(GameObject& object, glm::vec2 referenceResolution, float matchWidthOrHeight = 0.0f);

    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const glm::vec2& resolution) { referenceResolution_ = resolution; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match);  // kept within 0..1

    // Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const;

private:
    glm::vec2 referenceResolution_{800.0f, 600.0f};
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace engine
