#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

#include "core/data_asset.h"
#include "level/field_element.h"

// What car kinds and obstacle kinds share: where the kind's template sits in a skin and its
// footprint on the grid. The kind's name (Name()) is how level files refer to it.
class ElementKind : public Velnora::DataAsset {
public:
    std::int32_t shopIndex = 0;
    Velnora::FieldElement fieldElement;

    glm::ivec2 Size() const { return fieldElement.size; }
};
