#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/pool.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"

namespace Velnora {

// Describes a pool to create. The constructor describes a Single pool; a Multi pool sets `type`
// and `multiPoolTemplatesList` afterwards.
struct PoolSettings {
    PoolSettings(std::string poolName, engine::TemplateRef copied, int copies, bool willGrow,
                 engine::Transform* container = nullptr)
        : name(std::move(poolName)),
          singlePoolTemplate(std::move(copied)),
          size(copies),
          autoSizeIncrement(willGrow),
          objectsContainer(container) {}

    std::string name;  // the registry key
    Pool::PoolType type = Pool::PoolType::Single;
    engine::TemplateRef singlePoolTemplate;
    std::vector<Pool::MultiPoolTemplate> multiPoolTemplatesList;
    int size = 10;                                  // copies per template created at initialisation
    bool autoSizeIncrement = true;                  // may grow on demand
    engine::Transform* objectsContainer = nullptr;  // parent of the copies; none: the scene root
};

}  // namespace Velnora
