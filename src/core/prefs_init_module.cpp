/*
 * Starts the settings store through prefsSettings, which must be set beforehand.
 */
#include "core/prefs_init_module.h"

namespace Velnora {

void PrefsInitModule::CreateComponent(Initialiser& /*initialiser*/) { prefsSettings->Init(); }

}  // namespace Velnora
