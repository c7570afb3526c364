/*
 * Finds a graphic's rectangle on its own object and its canvas through GetComponentInParent,
 * afresh on every call.
 */
#include "engine/graphic.h"

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

}  // namespace engine
