/*
 * Calls Init on the listed assets in list order; a null entry or one without the IInitialized
 * interface is logged and skipped, so it does not hold up the rest.
 */
#include "core/data_asset_init_module.h"

#include "engine/base/log.h"

namespace Velnora {

void DataAssetInitModule::CreateComponent(Initialiser& /*initialiser*/) {
    for (const auto& asset : initObjects) {
        if (!asset) {
            engine::Log::Error("[Initialiser]: Scriptable object can't be null!");
            continue;
        }
        auto* initialized = dynamic_cast<IInitialized*>(asset.get());
        if (!initialized) {
            engine::Log::Error("[Initialiser]: Object " + asset->Name() + " should implement IInitialized interface!");
            continue;
        }
        initialized->Init();
    }
}

}  // namespace Velnora
