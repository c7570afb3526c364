/*
 * Passes the initialiser to each entry of initModules in turn; entries must be non-null, as none
 * is checked.
 */
#include "core/project_init_settings.h"

namespace Velnora {

void ProjectInitSettings::Init(Initialiser& initialiser) {
    for (auto& module : initModules) module->CreateComponent(initialiser);
}

void ProjectInitSettings::StartInit(Initialiser& initialiser) {
    for (auto& module : initModules) module->StartInit(initialiser);
}

}  // namespace Velnora
