/*
 * Walks a canvas's tree depth first, handing down the world matrix, the parent's rectangle and the
 * group state. WalkCanvas takes the starting values from the canvas and what lies above it, and
 * Visit derives each child's from its parent's. The group state is passed by value, so a group on
 * one branch does not affect its siblings.
 */
#include "engine/ui/canvas_walk.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <typeinfo>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// A point is scaled first, then rotated, then moved.
glm::mat4 LocalMatrix(const Transform& transform) {
    return glm::scale(
        glm::translate(glm::mat4(1.0f), transform.LocalPosition()) * glm::mat4_cast(transform.LocalRotation()),
        transform.LocalScale());
}

void Visit(Transform& node, const glm::mat4& world, const Rect& parentRect, GroupState groups, CanvasVisitor& visitor) {
    GameObject& object = node.GetGameObject();
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    const Graphic* graphic = nullptr;
    const RectTransform* rect = nullptr;
    // The whole list is scanned before the visitor is called, so a group or a disabled canvas
    // counts for this object's own graphic whatever the component order. The first rectangle and
    // the first graphic win.
    for (const auto& owned : object.Components()) {
        const Component* component = owned.get();
        // Rectangles are on every element: tell them by their exact type, which is cheaper than a cast.
        if (typeid(*component) == typeid(RectTransform)) {
            if (!rect) rect = static_cast<const RectTransform*>(component);
        } else if (const auto* asGraphic = dynamic_cast<const Graphic*>(component)) {
            if (!graphic) graphic = asGraphic;
        } else if (const auto* group = dynamic_cast<const CanvasGroup*>(component)) {
            if (group->Enabled()) groups = group->Apply(groups);
        } else if (const auto* canvas = dynamic_cast<const Canvas*>(component)) {
            if (!canvas->Enabled()) return;  // a disabled nested canvas hides its subtree
        }
    }
    Rect own = rect ? rect->RectIn(parentRect) : Rect{};
    // The element refers to values that live only during the walk, so a visitor that keeps the
    // matrix or area must copy them.
    if (graphic && graphic->Enabled()) visitor.Visit({object, *graphic, rect, world, own, groups});
    for (Transform* child : node.Children()) Visit(*child, world * LocalMatrix(*child), own, groups, visitor);
}

}  // namespace

void WalkCanvas(Canvas& canvas, CanvasVisitor& visitor) {
    Transform& root = canvas.GetTransform();
    Transform* above = root.Parent();
    const RectTransform* parentRect = above ? above->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // Starts above the canvas because Visit applies the canvas's own group; starting on it would
    // count that alpha twice.
    GroupState groups = above ? CanvasGroup::InheritedState(above->GetGameObject()) : GroupState{};
    Visit(root, canvas.CanvasToWorldMatrix(), parentRect ? parentRect->Rect() : Rect{}, groups, visitor);
}

}  // namespace engine
