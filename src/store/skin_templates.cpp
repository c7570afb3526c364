/*
 * Turns template names into templates, giving null for whatever cannot be found.
 */
#include "store/skin_templates.h"

#include "core/content_library.h"

engine::TemplateRef SkinTemplates::Find(const std::string& name) const {
    return library ? library->FindTemplate(std::string_view(name)) : nullptr;
}

engine::TemplateRef SkinTemplates::At(const std::vector<std::string>& names, int index) const {
    // With 3 names, 0 to 2 are looked up; -1 and 3 give null.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return nullptr;
    return Find(names[static_cast<std::size_t>(index)]);
}
