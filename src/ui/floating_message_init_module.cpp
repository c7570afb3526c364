/*
 * Makes a copy of the toast's canvas, resets its local transform and runs FloatingMessage::Init on
 * it, which makes it the one ShowMessage uses.
 */
#include "ui/floating_message_init_module.h"

#include <glm/gtc/quaternion.hpp>

#include "core/initialiser.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "ui/floating_message.h"

namespace Velnora {

void FloatingMessageInitModule::CreateComponent(Initialiser&) {
    engine::GameObject* parent = Initialiser::InitialiserObject();
    engine::GameObject* copy =
        canvas ? engine::Instantiate(*canvas, parent ? &parent->GetTransform() : nullptr) : nullptr;
    FloatingMessage* message = copy ? copy->GetComponent<FloatingMessage>() : nullptr;
    // One check covers both an unset canvas and a copy without the component.
    if (!message) {
        engine::Log::Error("[Floating Message]: The canvas template has no FloatingMessage to install!");
        return;
    }
    engine::Transform& transform = copy->GetTransform();
    transform.SetLocalScale(glm::vec3(1.0f));
    transform.SetLocalPosition(glm::vec3(0.0f));
    // glm::quat takes w first, so this is no rotation.
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    message->Init();
}

}  // namespace Velnora
