#pragma once
#include "engine/scene/template.h"
#include "level/element_kind.h"

// An obstacle kind of the catalogue.
class Obstacle : public ElementKind {
public:
    // This kind's obstacle in the environment skin selected now; none when the skin has no template
    // at shopIndex.
    engine::TemplateRef Template() const;
};
