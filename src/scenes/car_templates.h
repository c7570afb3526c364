#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/scene/template.h"

namespace Velnora {
class ContentLibrary;
class LevelDatabase;
}  // namespace Velnora
struct CarSkinStyle;
class StoreDatabase;
namespace engine {
struct Mesh;
}

// The car templates of the car skins: one per car kind of the catalogue, named as the store
// catalogue names them ("CarSkin1/Car"). A car is a kinematic body with its box collider on the
// cars' layer, a MovableController, and the body model (turned a yaw of 90 inside the car, so
// it can wobble) with the shine and grey-out material, a hit burst at the bumper and an exhaust.
// Copies of one template take the skin's body colours in turn, so neighbours on a lot differ.
class CarTemplates {
public:
    static constexpr const char* BODY_NAME = "Body";
    static constexpr const char* HIT_PARTICLE_NAME = "HitParticle";
    static constexpr const char* EXHAUST_PARTICLE_NAME = "ExhaustParticle";

    static std::string TemplateName(int skinId, const std::string& kindName);
    // The car of that footprint (width, length) in that skin.
    static engine::TemplateRef Make(const CarSkinStyle& style, const std::string& kindName, glm::ivec2 footprint);
    // The body model of that footprint in that skin, in its own frame: the car's length along x
    // with the front at -x (the body rests at a yaw of 90 inside the car), its width along z, the
    // wheels on the ground. The store photographs it for the skin's icons. `colorIndex` picks the
    // body colour of the skin's palette (wrapping round); the first is the skin's own look.
    static std::shared_ptr<const engine::Mesh> BodyMesh(const CarSkinStyle& style, glm::ivec2 footprint,
                                                        std::size_t colorIndex = 0);
    // Every car kind of the database's catalogue in that skin.
    static void Register(Velnora::ContentLibrary& library, const CarSkinStyle& style,
                         const Velnora::LevelDatabase& database);
    // Every car kind of the catalogue has a model in every car skin of the store (`storeFile`): the
    // registered template the skin names at the kind's shop index. A kind without one would never
    // reach the lot, so it is a content error: on the kind's "shopIndex" in the catalogue when the
    // skins list no template there, on the skin's entry when that names no registered model.
    static void CheckModels(const Velnora::LevelDatabase& database, const StoreDatabase& store,
                            const std::string& storeFile);
};
