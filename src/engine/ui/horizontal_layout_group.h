#pragma once
#include "engine/ui/layout_group.h"

namespace engine {

// Lines the children up from left to right, each at its own size, with `Spacing` between them.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }

    void SetLayout() override;

private:
    float spacing_ = 0.0f;
};

}  // namespace engine
