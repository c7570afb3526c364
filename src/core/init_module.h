#pragma once
#include <string>

#include "core/data_asset.h"

namespace Velnora {

class Initialiser;

// One step of start-up: sets up one framework service. The project's module list runs them in
// order: CreateComponent when the initialiser is created, StartInit when it starts.
class InitModule : public DataAsset {
public:
    std::string moduleName = "Default Module";

    virtual void CreateComponent(Initialiser& initialiser) = 0;
    virtual void StartInit(Initialiser& /*initialiser*/) {}
};

}  // namespace Velnora
