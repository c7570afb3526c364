/*
 * Pairs each service with an InitModule subclass whose CreateComponent override sets the service
 * up through its Init. What differs is who holds the service: the AppsFlyer and OneSignal modules
 * own theirs through a unique_ptr, the Facebook one becomes a component on the initialiser's
 * object, and the Firebase ones have only static functions and keep no instance.
 */
#pragma once
// Outside services (attribution, social, analytics, push messages) that this build is compiled
// without. Their modules stay in the module list so the project's content keeps its shape; none
// of them contacts anything.
#include <memory>
#include <string>

#include "core/init_module.h"
#include "engine/scene/component.h"

namespace Velnora {

class AppsFlyerManager {
public:
    void Init(const std::string& devKey, const std::string& appleID, engine::GameObject& parentObject);
};

class AppsFlyerInitModule : public InitModule {
public:
    // Assigned in the body because a constructor's initialiser list can't name an inherited
    // member.
    AppsFlyerInitModule() { moduleName = "Appsflyer Manager"; }
    // Both settings are read when CreateComponent runs, so later changes have no effect until it
    // runs again.
    std::string developerKey;
    std::string appleID;
    void CreateComponent(Initialiser& initialiser) override;

private:
    // Null until CreateComponent runs; holding a unique_ptr also makes the module non-copyable.
    std::unique_ptr<AppsFlyerManager> manager_;
};

class FacebookManager : public engine::Component {
public:
    void Init(const std::string& appID);
};

class FacebookInitModule : public InitModule {
public:
    FacebookInitModule() { moduleName = "Facebook Manager"; }
    std::string appID;
    void CreateComponent(Initialiser& initialiser) override;
};

class FirebaseManager {
public:
    static void Init();
};

class FirebaseInitModule : public InitModule {
public:
    FirebaseInitModule() { moduleName = "Firebase Manager"; }
    void CreateComponent(Initialiser& initialiser) override;
};

class FirebaseDynamicLinks {
public:
    static void Init();
};

class FirebaseDynamicLinksInitModule : public InitModule {
public:
    FirebaseDynamicLinksInitModule() { moduleName = "Firebase Dynamic Links"; }
    void CreateComponent(Initialiser& initialiser) override;
};

class FirebaseMessages {
public:
    static void Init();
};

class FirebaseMessagesInitModule : public InitModule {
public:
    FirebaseMessagesInitModule() { moduleName = "Firebase Messages"; }
    void CreateComponent(Initialiser& initialiser) override;
};

class OneSignalManager {
public:
    void Init(const std::string& appID);
};

class OneSignalInitModule : public InitModule {
public:
    OneSignalInitModule() { moduleName = "OneSignal Manager"; }
    std::string iOSAppID;
    std::string androidAppID;
    // Returns a reference into the module, valid only while the module lives.
    const std::string& GetAppID() const { return androidAppID; }
    void CreateComponent(Initialiser& initialiser) override;

private:
    std::unique_ptr<OneSignalManager> manager_;
};

}  // namespace Velnora
