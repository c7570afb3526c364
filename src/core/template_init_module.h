#pragma once
#include <vector>

#include "core/init_module.h"
#include "engine/scene/template.h"

namespace Velnora {

// Puts a copy of each extra template under the initialiser's object, so it lives for the whole run.
class TemplateInitModule : public InitModule {
public:
    TemplateInitModule() { moduleName = "Custom Prefab Initialization"; }
    std::vector<engine::TemplateRef> templates;  // an empty entry is reported and skipped

    void CreateComponent(Initialiser& initialiser) override;
};

}  // namespace Velnora
