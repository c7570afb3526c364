#pragma once
#include "engine/scene/component.h"

namespace engine {

// What the canvas groups on an element and above it add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades a whole UI subtree at once and can make it ignore the pointer (BlocksRaycasts false: the
// pointer passes through to what lies below) or its controls inert (Interactable false). Groups
// nest: alphas multiply and either flag switched off anywhere above switches it off below, up to a
// group that ignores its parents. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // The state below this group, given the state above it (walks from the root down use this).
    GroupState Apply(const GroupState& above) const;
    // The state in effect on an object, from the groups on it and its ancestors.
    static GroupState InheritedState(const GameObject& object);

private:
    float alpha_ = 1.0f;
    bool blocksRaycasts_ = true;
    bool interactable_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
