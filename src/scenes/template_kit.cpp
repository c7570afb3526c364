/*
 * Wraps the engine's creation calls in short helpers that scene templates chain together. Rect or
 * FullRect makes a widget's object; Picture, Label or Button then adds to it and returns the
 * component for further set-up. Child and Show do the same for mesh parts. Materials and clips are
 * made new on each call.
 */
#include "scenes/template_kit.h"

#include <string_view>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace TemplateKit {

engine::Transform* Child(const char* name, engine::Transform* parent, glm::vec3 local, glm::vec3 euler) {
    auto* object = engine::GameObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(local);
    object->GetTransform().SetLocalEulerAngles(euler);
    return &object->GetTransform();
}

engine::MeshRenderer* Show(engine::Transform& part, MeshRef mesh, MaterialRef material) {
    return part.GetGameObject().AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

// Since no instance is shared between calls, here or in GlowMaterial, recolouring one part's
// material leaves the others alone.
MaterialRef LitMaterial() { return std::make_shared<engine::Material>("lit"); }

MaterialRef GlowMaterial() {
    auto material = std::make_shared<engine::Material>("unlit");
    material->SetColor("_Color", engine::Color::White());
    return material;
}

// `keys` must not be empty and must end with the latest key, whose time becomes the clip's length:
// keys at 0, 0.2 and 0.5 give a duration of 0.5.
ClipRef Clip(const char* name, const std::string& path, engine::AnimatedProperty property,
             std::vector<engine::AnimationKey> keys) {
    engine::AnimationClip clip;
    clip.name = name;
    // Read before the keys are moved into the track below.
    clip.duration = keys.back().time;
    clip.tracks.push_back({path, property, std::move(keys)});
    return std::make_shared<const engine::AnimationClip>(std::move(clip));
}

engine::RectTransform* Rect(const char* name, engine::Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    return engine::RectTransform::Create(name, parent, anchorMin, anchorMax, pivot, position, size);
}

engine::RectTransform* FullRect(const char* name, engine::Transform* parent) {
    return engine::RectTransform::CreateStretched(name, parent);
}

engine::Text* Label(engine::RectTransform* rect, const std::string& text, int size, engine::TextAnchor alignment) {
    return engine::Text::AddLabel(rect, text, size, engine::Color::White(), alignment);
}

engine::Canvas* OverlayCanvas(engine::GameObject& object, int sortingOrder) {
    return engine::Canvas::AddOverlay(object, sortingOrder);
}

engine::CanvasScaler* Scaler(engine::GameObject& object) {
    return engine::CanvasScaler::AddScaler(object, {CANVAS_REFERENCE_WIDTH, CANVAS_REFERENCE_HEIGHT});
}

engine::Button* Button(engine::RectTransform* rect, const char* sprite, const std::string& caption,
                       std::function<void()> onClick) {
    engine::GameObject& object = rect->GetGameObject();
    auto* image = object.AddComponent<engine::Image>();
    image->SetSpriteName(sprite);
    // The name's prefix picks the layout: "ui/button_green" is sliced with its caption inside,
    // while "ui/trophy" keeps its proportions and would have a caption below. `sprite` must not be
    // null.
    const bool sliced = std::string_view(sprite).starts_with("ui/button_");
    if (sliced) image->SetType(engine::Image::Type::Sliced);
    else image->SetPreserveAspect(true);
    auto* button = object.AddComponent<engine::Button>();
    // An empty function is not added, since calling one would throw.
    if (onClick) button->OnClick().Add(std::move(onClick));
    if (caption.empty()) return button;
    if (sliced) {
        Label(FullRect("Caption", &object.GetTransform()), caption, 40, engine::TextAnchor::MiddleCenter);
    } else {
        // The caption hangs 4 units under the icon and is 1.6 times as wide: 160 for a 100-unit
        // icon. SizeDelta is the width only when the left and right anchors meet, so this expects
        // an unstretched rect.
        Label(Rect("Caption", &object.GetTransform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -4},
                   {rect->SizeDelta().x * 1.6f, 50}),
              caption, 38, engine::TextAnchor::UpperCenter);
    }
    return button;
}

engine::Image* Picture(engine::RectTransform* rect, const char* sprite, engine::Color color, bool sliced) {
    return engine::Image::AddPicture(rect, sprite, color, sliced);
}

}  // namespace TemplateKit
