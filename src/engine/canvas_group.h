#pragma once
#include "engine/component.h"

namespace engine {

// Fades (and later blocks input to) a whole UI subtree at once.
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
