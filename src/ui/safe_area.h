#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/base/object.h"
#include "engine/base/rect.h"
#include "engine/platform/screen.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace Velnora {

// Keeps its panels inside the part of the screen that no notch or rounded corner covers, by
// anchoring them to the screen's safe area. ConformX / ConformY off lets a panel span the whole
// width / height anyway.
class SafeArea : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> panels;
    bool ConformX = true;
    bool ConformY = true;
    engine::Rect LastSafeArea;
    glm::ivec2 LastScreenSize{0, 0};
    engine::ScreenOrientation LastOrientation = engine::ScreenOrientation::AutoRotation;

    // Re-fits the panels when the safe area, the screen size or the orientation has changed.
    void Refresh();

protected:
    void Awake() override { Refresh(); }
    // Windows are resized and phones turned while the game runs.
    void Update() override { Refresh(); }

private:
    void ApplySafeArea(engine::Rect area);
};

}  // namespace Velnora
