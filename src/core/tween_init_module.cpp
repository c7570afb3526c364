/*
 * Attaches the Tween component and initialises it at once with the counts and log switch held by
 * the module.
 */
#include "core/tween_init_module.h"

#include "core/initialiser.h"
#include "core/tween.h"

namespace Velnora {

void TweenInitModule::CreateComponent(Initialiser& initialiser) {
    auto* tween = initialiser.GetGameObject().AddComponent<Tween>();
    tween->Init(tweensUpdateCount, tweensPhysicsUpdateCount, tweensPostUpdateCount, enableSystemLogs);
}

}  // namespace Velnora
