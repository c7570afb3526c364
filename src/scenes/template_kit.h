#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/color.h"
#include "engine/render/animation_clip.h"
#include "engine/ui/text.h"

namespace engine {
class Button;
class Canvas;
class CanvasScaler;
class GameObject;
class Material;
class MeshRenderer;
class RectTransform;
class Image;
class Transform;
struct Mesh;
}  // namespace engine

// The small builders every template is put together with: children in their parent's frame,
// models shown with a material, rectangles and labels on a canvas, and one-track animation clips.
namespace TemplateKit {

using MeshRef = std::shared_ptr<const engine::Mesh>;
using MaterialRef = std::shared_ptr<engine::Material>;
using ClipRef = std::shared_ptr<const engine::AnimationClip>;

// A new object under `parent` at `local`, turned by `euler` (degrees).
engine::Transform* Child(const char* name, engine::Transform* parent, glm::vec3 local = glm::vec3(0.0f),
                         glm::vec3 euler = glm::vec3(0.0f));
// Draws `mesh` with `material` on `part`.
engine::MeshRenderer* Show(engine::Transform& part, MeshRef mesh, MaterialRef material);

// The shaded material, and the glowing one that shows the models' own colours at full strength.
MaterialRef LitMaterial();
MaterialRef GlowMaterial();

// A clip of one track: `property` of the object at `path` (from the animator's object) through
// `keys`; it lasts until the last key.
ClipRef Clip(const char* name, const std::string& path, engine::AnimatedProperty property,
             std::vector<engine::AnimationKey> keys);

// A new canvas rectangle under `parent`.
engine::RectTransform* Rect(const char* name, engine::Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
// ... stretched over the whole of its parent.
engine::RectTransform* FullRect(const char* name, engine::Transform* parent);
// White text filling `rect`; it never takes a press from what lies under it.
engine::Text* Label(engine::RectTransform* rect, const std::string& text, int size, engine::TextAnchor alignment);

// Every screen canvas is designed at this size; the scaler fits it to the screen.
inline constexpr float CANVAS_REFERENCE_WIDTH = 1080.0f;
inline constexpr float CANVAS_REFERENCE_HEIGHT = 1920.0f;
// `object` becomes a screen-space canvas drawn in `sortingOrder` among the others.
engine::Canvas* OverlayCanvas(engine::GameObject& object, int sortingOrder);
// ... scaled from the reference size, matching the width.
engine::CanvasScaler* Scaler(engine::GameObject& object);
// A button showing `sprite` (kept at its own shape) with an optional caption: inside the button
// on the sliced button sprites ("ui/button_..."), under the icon on round icons. Without
// `onClick` the button is left for its controller to wire.
engine::Button* Button(engine::RectTransform* rect, const char* sprite, const std::string& caption,
                       std::function<void()> onClick = {});
// A picture that takes no presses: `sprite` tinted `color`, kept at its own shape unless sliced.
engine::Image* Picture(engine::RectTransform* rect, const char* sprite, engine::Color color = engine::Color::White(),
                       bool sliced = false);

}  // namespace TemplateKit
