/*
 * Stores each change on the object first, then tells the engine through its counters, activation
 * refresh or component registry, so the engine works from the new state.
 */
#include "engine/scene/game_object.h"

#include <stdexcept>

#include "engine/scene/component.h"
#include "engine/scene/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateGameObject(std::move(name), parent);
}

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    // Goes up even when the name is unchanged; cached Find answers rely on it.
    ++engine_->hierarchyChanges_;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("engine: layers are 0 to 31");
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->RefreshActivation(*this);
}

bool GameObject::IsPersistent() const {
    const Transform* root = &transform_;
    while (root->Parent()) root = root->Parent();
    // Only the root's flag counts, so a child's own flag is ignored.
    return root->GetGameObject().persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> component, int typeIndex, std::uint8_t frameCallbacks) {
    // Stays valid after the move below, which transfers ownership but not the component itself.
    Component& added = *component;
    added.gameObject_ = this;
    added.typeIndex_ = typeIndex;
    added.frameCallbacks_ = frameCallbacks;
    components_.push_back(std::move(component));
    // Comes last, so the engine sees owner, type and callbacks already set.
    engine_->RegisterComponent(added);
}

bool GameObject::IsRemoved(const Component& component) {
    // Components going down with their whole object don't count as removed, so GetComponent still
    // finds them.
    return component.Is(Component::Lifecycle::Destroying) && !component.GetGameObject().destroying_;
}

void GameObject::OnParentChanged() {
    ++engine_->structureVersion_;
    engine_->RefreshActivation(*this);
}

}  // namespace engine
