/*
 * Refreshes the rectangles of a subtree, then walks it from the top running layout groups.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/scene/game_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
void RunLayoutGroups(Transform& node) {
    GameObject& object = node.GetGameObject();
    // An inactive or dying element ends the walk for its whole branch.
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    // The group runs before the descent because it may resize children whose own groups read that
    // size.
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) group->SetLayout();
    for (Transform* child : node.Children()) RunLayoutGroups(*child);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    root.ForceUpdateRectTransforms();
    RunLayoutGroups(root.GetTransform());
}

}  // namespace engine
