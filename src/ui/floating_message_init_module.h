#pragma once
#include "core/init_module.h"
#include "engine/scene/template.h"

namespace Velnora {

// Installs the toast overlay at start-up: a copy of `canvas` under the initialiser's object.
class FloatingMessageInitModule : public InitModule {
public:
    FloatingMessageInitModule() { moduleName = "Floating Message"; }
    engine::TemplateRef canvas;

    void CreateComponent(Initialiser& initialiser) override;
};

}  // namespace Velnora
