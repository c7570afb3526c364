#pragma once
#include <string>

#include "engine/scene/template.h"

namespace Velnora {
class ContentLibrary;
}
struct EnvironmentSkinStyle;

// The obstacle templates of an environment skin, named as the store catalogue names them
// ("EnvironmentSkin10/Cone"): a cone, a barrier whose arm slides open and shut, and a planter.
// Every obstacle's colliders lie on the obstacles' layer; its body wobbles when a car hits it.
class ObstacleTemplates {
public:
    static constexpr const char* BODY_NAME = "Body";
    static constexpr const char* ARM_NAME = "Arm";

    static std::string TemplateName(int skinId, const std::string& kindName);
    static engine::TemplateRef Cone(const EnvironmentSkinStyle& style);
    static engine::TemplateRef Barrier(const EnvironmentSkinStyle& style);
    static engine::TemplateRef Planter(const EnvironmentSkinStyle& style);
    static void Register(Velnora::ContentLibrary& library, const EnvironmentSkinStyle& style);
};
