/*
 * Instantiates the templates in list order, so an earlier entry's copy is made before a later
 * one's.
 */
#include "core/template_init_module.h"

#include "core/initialiser.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"

namespace Velnora {

void TemplateInitModule::CreateComponent(Initialiser& initialiser) {
    for (const auto& recipe : templates) {
        if (!recipe) {
            engine::Log::Error("[Initialiser]: Custom prefab can't be null!");
            // An empty entry doesn't stop the ones after it.
            continue;
        }
        engine::Instantiate(*recipe, &initialiser.GetTransform());
    }
}

}  // namespace Velnora
