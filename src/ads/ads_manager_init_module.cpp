/*
 * Passes the init module itself, settings included, to the manager's start-up.
 */
#include "ads/ads_manager_init_module.h"

#include "ads/ads_manager.h"

void AdsManagerInitModule::CreateComponent(Velnora::Initialiser&) { AdsManager::Init(*this, loadAdOnStart); }
