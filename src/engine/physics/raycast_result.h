#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/object.h"
#include "engine/scene/game_object.h"

namespace engine {

// One UI element under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;  // the element hit (empty: nothing was hit)
    float distance = 0.0f;       // from the camera along the ray; 0 on overlay canvases
    glm::vec2 screenPosition{0.0f};
    glm::vec3 worldPosition{0.0f};
    int sortingOrder = 0;  // of the element's root canvas
    int depth = 0;         // draw order inside its canvas (higher is drawn later, on top)

    bool IsValid() const { return gameObject.Get() != nullptr; }
};

}  // namespace engine
