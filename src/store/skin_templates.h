#pragma once
#include <string>
#include <vector>

#include "engine/scene/template.h"

namespace Velnora {
class ContentLibrary;
}

// The scene templates of a skin, by the names content gives them. The scene layer builds and
// registers the templates after the catalogue has loaded, so a name is looked up each time it is
// asked for; a name nobody registered (or no library at all) yields nothing. The library outlives
// the catalogue that points to it.
struct SkinTemplates {
    const Velnora::ContentLibrary* library = nullptr;

    engine::TemplateRef Find(const std::string& name) const;
    // The template named at `index`; nothing when the index is outside the list.
    engine::TemplateRef At(const std::vector<std::string>& names, int index) const;
};
