#pragma once
#include <type_traits>

#include "engine/base/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {

// Sends UI events to objects by handler interface, the way the event system does:
//   engine::BaseEventData data;
//   engine::ExecuteEvents::Execute(button, data, &engine::ISubmitHandler::OnSubmit);
// Only active and enabled components receive events.
class ExecuteEvents {
public:
    // Calls `function` on every component of `target` implementing `Handler`; false when there
    // was none (or no target).
    template <class Handler, class Data>
    static bool Execute(GameObject* target, std::type_identity_t<Data>& data, void (Handler::*function)(Data&)) {
        if (!target) return false;
        Ref<GameObject> alive(target);
        bool handled = false;
        // By index: a handler may add components.
        for (std::size_t i = 0; alive && i < target->Components().size(); ++i) {
            Component* component = target->Components()[i].get();
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* handler = dynamic_cast<Handler*>(component)) {
                (handler->*function)(data);
                handled = true;
            }
        }
        return handled;
    }

    template <class Handler>
    static bool CanHandleEvent(const GameObject& object) {
        for (const auto& component : object.Components())
            if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) return true;
        return false;
    }

    // The first object from `root` upwards that can handle the event, or nullptr.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* transform = root ? &root->GetTransform() : nullptr; transform; transform = transform->Parent())
            if (CanHandleEvent<Handler>(transform->GetGameObject())) return &transform->GetGameObject();
        return nullptr;
    }

    // Sends the event to the first object from `root` upwards that handles it; returns that object.
    template <class Handler, class Data>
    static GameObject* ExecuteHierarchy(GameObject* root, std::type_identity_t<Data>& data,
                                        void (Handler::*function)(Data&)) {
        GameObject* handler = GetEventHandler<Handler>(root);
        Execute(handler, data, function);
        return handler;
    }
};

}  // namespace engine
