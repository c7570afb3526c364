#pragma once
#include "core/init_module.h"

namespace Velnora {

// Puts the tween host on the initialiser's object with the project's slot counts.
class TweenInitModule : public InitModule {
public:
    TweenInitModule() { moduleName = "Tween"; }
    int tweensUpdateCount = 300;
    int tweensPhysicsUpdateCount = 30;
    int tweensPostUpdateCount = 0;
    bool enableSystemLogs = false;

    void CreateComponent(Initialiser& initialiser) override;
};

}  // namespace Velnora
