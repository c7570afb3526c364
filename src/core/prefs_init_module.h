#pragma once
#include <memory>

#include "core/init_module.h"
#include "core/prefs_settings.h"

namespace Velnora {

// Makes the settings asset the active settings store and loads it. Comes before every module
// whose service reads settings.
class PrefsInitModule : public InitModule {
public:
    PrefsInitModule() { moduleName = "Prefs Settings"; }
    std::shared_ptr<PrefsSettings> prefsSettings;

    void CreateComponent(Initialiser& initialiser) override;
};

}  // namespace Velnora
