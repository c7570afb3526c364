#pragma once
#include <memory>
#include <vector>

#include "core/init_module.h"

namespace Velnora {

// The project's module list; the array order is the execution order.
class ProjectInitSettings : public DataAsset {
public:
    std::vector<std::unique_ptr<InitModule>> initModules;

    const std::vector<std::unique_ptr<InitModule>>& InitModules() const { return initModules; }
    // CreateComponent on every module, in order.
    void Init(Initialiser& initialiser);
    // StartInit on every module, in order.
    void StartInit(Initialiser& initialiser);
};

}  // namespace Velnora
