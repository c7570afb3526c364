#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// A UI element with its rectangle set: anchors, pivot, anchored position, size.
inline engine::RectTransform* AddRect(const std::string& name, engine::Transform* parent, glm::vec2 anchorMin,
                                      glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    return engine::RectTransform::Create(name, parent, anchorMin, anchorMax, pivot, position, size);
}

// An image covering x, y, width, height of its parent, measured from the parent's lower-left
// corner (on an overlay canvas without a scaler: screen pixels).
inline engine::Image* AddImage(const std::string& name, engine::Transform* parent, float x, float y, float width,
                               float height) {
    engine::RectTransform* rect = AddRect(name, parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {width, height});
    return rect->GetGameObject().AddComponent<engine::Image>();
}

// An overlay canvas covering the screen.
inline engine::Canvas* AddOverlayCanvas(const std::string& name, int sortingOrder = 0) {
    return engine::Canvas::AddOverlay(*engine::GameObject::Create(name), sortingOrder);
}
