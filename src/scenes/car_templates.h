#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/template.h"

namespace Velnora {
class ContentLibrary;
class LevelDatabase;
}  // namespace Velnora
struct CarSkinStyle;

// The car templates of the car skins: one per car kind of the catalogue, named as the store
// catalogue names them ("CarSkin1/Car"). A car is a kinematic body with its box collider on the
// cars' layer, a MovableController, and the body model (turned a yaw of 90 inside the car, so
// it can wobble) with the shine and grey-out material, a hit burst at the bumper and an exhaust.
class CarTemplates {
public:
    static constexpr int CAR_LAYER = 8;
    static constexpr const char* BODY_NAME = "Body";
    static constexpr const char* HIT_PARTICLE_NAME = "HitParticle";
    static constexpr const char* EXHAUST_PARTICLE_NAME = "ExhaustParticle";

    static std::string TemplateName(int skinId, const std::string& kindName);
    // The car of that footprint (width, length) in that skin.
    static engine::TemplateRef Make(const CarSkinStyle& style, const std::string& kindName, glm::ivec2 footprint);
    // Every car kind of the database's catalogue in that skin.
    static void Register(Velnora::ContentLibrary& library, const CarSkinStyle& style,
                         const Velnora::LevelDatabase& database);
};
