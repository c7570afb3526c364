/*
 * Combines the canvas groups on an object and its ancestors into one state, climbing the tree
 * afresh on each call.
 */
#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/scene/game_object.h"

namespace engine {

GroupState CanvasGroup::Apply(const GroupState& above) const {
    GroupState own{alpha_, interactable_, blocksRaycasts_};
    if (ignoreParentGroups_) return own;
    return {above.alpha * own.alpha, above.interactable && own.interactable,
            above.blocksRaycasts && own.blocksRaycasts};
}

GroupState CanvasGroup::InheritedState(const GameObject& object) {
    // Collect the enabled groups up to the first that ignores its parents, then apply them top down.
    std::vector<const CanvasGroup*> groups;
    for (const Transform* transform = &object.GetTransform(); transform; transform = transform->Parent()) {
        const auto* group = transform->GetGameObject().GetComponent<CanvasGroup>();
        // A disabled group is skipped before its ignore flag is read, so it cannot cut off the
        // groups above it.
        if (!group || !group->Enabled()) continue;
        groups.push_back(group);
        if (group->ignoreParentGroups_) break;
    }
    GroupState state;
    // With alphas 0.5 outside and 0.5 inside the result is 0.25; with no groups the defaults
    // remain.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) state = (*it)->Apply(state);
    return state;
}

}  // namespace engine
