#pragma once
#include <memory>
#include <vector>

#include "core/init_module.h"

namespace Velnora {

// Hands Init() to data assets that need it at start-up (the store catalogue, the debug colours).
class DataAssetInitModule : public InitModule {
public:
    DataAssetInitModule() { moduleName = "Scriptable Object Initialization"; }
    std::vector<std::shared_ptr<DataAsset>> initObjects;  // an empty entry is reported and skipped

    void CreateComponent(Initialiser& initialiser) override;
};

}  // namespace Velnora
