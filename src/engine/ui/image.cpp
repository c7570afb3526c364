/*
 * Sets up display-only pictures and keeps the fill amount in range.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Image* Image::AddPicture(RectTransform* rect, std::string sprite, Color color, bool sliced) {
    auto* image = rect->GetGameObject().AddComponent<Image>();
    image->SetSpriteName(std::move(sprite));
    image->SetColor(color);
    if (sliced) image->SetType(Type::Sliced);
    else image->SetPreserveAspect(true);
    // Graphics are raycast targets by default, so without this the picture would catch the pointer
    // over its whole rectangle.
    image->SetRaycastTarget(false);
    return image;
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine
