#pragma once
#include "engine/scene/template.h"
#include "level/element_kind.h"

// A car kind of the catalogue.
class MovableObject : public ElementKind {
public:
    // This kind's car in the car skin selected now (read again after every skin change); none when
    // the skin has no template at shopIndex.
    engine::TemplateRef Template() const;
};
