/*
 * CreateComponent in each module ends in an Init that is either empty or writes one info line
 * saying which define is disabled.
 */
#include "core/service_init_modules.h"

#include "core/initialiser.h"
#include "engine/base/log.h"

namespace Velnora {

void AppsFlyerManager::Init(const std::string&, const std::string&, engine::GameObject&) {}

void AppsFlyerInitModule::CreateComponent(Initialiser& initialiser) {
    // The manager is a plain object owned by the module, so calling this again destroys the
    // previous one and starts with a fresh one.
    manager_ = std::make_unique<AppsFlyerManager>();
    manager_->Init(developerKey, appleID, initialiser.GetGameObject());
}

void FacebookManager::Init(const std::string&) {}

void FacebookInitModule::CreateComponent(Initialiser& initialiser) {
    // This manager is a component, so it is attached to the initialiser's object and the module
    // keeps no pointer to it.
    initialiser.GetGameObject().AddComponent<FacebookManager>()->Init(appID);
}

void FirebaseManager::Init() { engine::Log::Info("[Firebase]: MODULE_FIREBASE define is disabled!"); }

void FirebaseInitModule::CreateComponent(Initialiser&) { FirebaseManager::Init(); }

void FirebaseDynamicLinks::Init() {
    engine::Log::Info("[Firebase Dynamic Links]: MODULE_FIREBASE_DYNAMIC_LINKS or MODULE_FIREBASE define is disabled!");
}

void FirebaseDynamicLinksInitModule::CreateComponent(Initialiser&) { FirebaseDynamicLinks::Init(); }

void FirebaseMessages::Init() {
    engine::Log::Info("[Firebase Messages]: MODULE_FIREBASE_MESSAGES or MODULE_FIREBASE define is disabled!");
}

void FirebaseMessagesInitModule::CreateComponent(Initialiser&) { FirebaseMessages::Init(); }

void OneSignalManager::Init(const std::string&) {}

void OneSignalInitModule::CreateComponent(Initialiser&) {
    manager_ = std::make_unique<OneSignalManager>();
    manager_->Init(GetAppID());
}

}  // namespace Velnora
