#pragma once
#include <string>

#include "engine/scene/template.h"

namespace Velnora {
class ContentLibrary;
}
struct EnvironmentSkinStyle;

// The environment template of an environment skin ("EnvironmentSkin10/Environment"): the town
// blocks beyond the lot's edges, the kerbs, the roads round the lot with their exit triggers and
// the end points of the departing cars, the parking-bay strips with the ground's pattern material,
// the floor the coins land on, the start and win panels lying on the lot with the bonus button,
// the coin gather trigger and the tappable props. The EnvironmentController fits it all to each
// level; the pieces it moves are built here in the frames it expects.
class EnvironmentTemplates {
public:
    static std::string TemplateName(int skinId);
    static engine::TemplateRef Make(const EnvironmentSkinStyle& style);
    static void Register(Velnora::ContentLibrary& library, const EnvironmentSkinStyle& style);
};
