#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/content_library.h"
#include "engine/base/bounds.h"
#include "engine/platform/content.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "gameplay/game_controller.h"
#include "gameplay/movable_controller.h"
#include "level/level.h"
#include "level/level_database.h"
#include "presentation/arrow_sign.h"
#include "presentation/building_sign.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_controller.h"
#include "presentation/traffic_light.h"
#include "scenes/car_templates.h"
#include "scenes/model_builder.h"
#include "scenes/skin_styles.h"
#include "store/car_skin_product.h"
#include "store/environment_skin_product.h"
#include "store/store_controller.h"
#include "store/store_database.h"
#include "test_support.h"

namespace {

template <class T>
std::vector<T*> ProductsOf(StoreProductType type) {
    std::vector<T*> found;
    for (const auto& product : StoreController::Database().products)
        if (product->Type() == type)
            if (auto* typed = dynamic_cast<T*>(product.get())) found.push_back(typed);
    return found;
}

glm::vec3 Corner(const engine::Mesh& mesh, std::size_t triangle, int k) {
    return mesh.positions[mesh.indices[triangle * 3 + static_cast<std::size_t>(k)]];
}

}  // namespace

// A face wound the wrong way is culled, and the solid shows a hole where it should be closed: every
// triangle of a frustum must face out of it, agree with its normals, and together they must close.
TEST(ModelBuilderSolids, EveryFaceOfAFrustumLooksOutward) {
    struct Case {
        const char* name;
        glm::vec3 bottom;
        glm::vec2 top, shift;
        std::size_t triangles;
    };
    for (const Case& c :
         {Case{"box", {1, 1, 1}, {1, 1}, {0, 0}, 12}, Case{"taper", {1.2f, 0.4f, 0.8f}, {0.7f, 0.5f}, {0, 0}, 12},
          Case{"gable", {2, 1, 1.5f}, {2, 0}, {0, 0}, 8}, Case{"pyramid", {1, 1, 1}, {0, 0}, {0, 0}, 6},
          Case{"windscreen", {1, 0.3f, 0.7f}, {0.5f, 0.55f}, {0.2f, 0}, 12}}) {
        SCOPED_TRACE(c.name);
        const engine::Mesh mesh = ModelBuilder::Frustum(c.bottom, c.top, c.shift);
        ASSERT_EQ(mesh.TriangleCount(), c.triangles);
        glm::vec3 centre(0.0f);
        for (const glm::vec3& p : mesh.positions) centre += p;
        centre /= static_cast<float>(mesh.positions.size());
        glm::vec3 closure(0.0f);
        for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
            const glm::vec3 a = Corner(mesh, t, 0), b = Corner(mesh, t, 1), c3 = Corner(mesh, t, 2);
            const glm::vec3 facing = glm::cross(b - a, c3 - a);
            ASSERT_GT(glm::length(facing), 1e-6f) << "triangle " << t << " has no area";
            EXPECT_GT(glm::dot(facing, (a + b + c3) / 3.0f - centre), 0.0f) << "triangle " << t << " faces in";
            EXPECT_GT(glm::dot(glm::normalize(facing), mesh.normals[mesh.indices[t * 3]]), 0.99f) << "triangle " << t;
            closure += facing;
        }
        EXPECT_LT(glm::length(closure), 1e-4f) << "the faces do not close the solid";
    }
}

// A long street is drawn in pieces: every triangle lands whole, with its colours, in the piece its
// centre lies in, and nothing is lost or drawn twice.
TEST(ModelBuilderSolids, SplittingAlongXKeepsEveryTriangleOnce) {
    ModelBuilder model;
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    for (int i = 0; i < 8; ++i)
        model.Add(engine::Mesh::Box({0.5f, 1.0f, 0.5f}), {static_cast<float>(i) * 1.5f - 2.0f, 0.5f, 0.0f},
                  i % 2 ? red : blue);
    model.Add(engine::Mesh::Box({20.0f, 0.1f, 1.0f}), {4.0f, 0.0f, 0.0f}, red);  // crosses every piece
    const auto whole = model.Build();
    const auto pieces = ModelBuilder::SplitAlongX(*whole, 0.0f, 4.0f, 3);
    ASSERT_EQ(pieces.size(), 3u);
    std::size_t triangles = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const engine::Mesh& piece = *pieces[k];
        ASSERT_EQ(piece.normals.size(), piece.positions.size());
        ASSERT_EQ(piece.colors.size(), piece.positions.size());
        triangles += piece.TriangleCount();
        for (std::size_t t = 0; t < piece.TriangleCount(); ++t) {
            const float x = (Corner(piece, t, 0).x + Corner(piece, t, 1).x + Corner(piece, t, 2).x) / 3.0f;
            // The first piece takes what lies before it, the last what lies beyond.
            if (k > 0) {
                EXPECT_GE(x, 4.0f * static_cast<float>(k) - 1e-4f);
            }
            if (k + 1 < pieces.size()) {
                EXPECT_LT(x, 4.0f * static_cast<float>(k + 1) + 1e-4f);
            }
        }
    }
    EXPECT_EQ(triangles, whole->TriangleCount());
    EXPECT_EQ(pieces[0]->colors.front(), blue);
}

TEST(SceneryContent, NewSkinFieldsHaveDefaultsAndTheirErrorsNameTheField) {
    const std::string car =
        R"({"id": 1, "name": "A", "body": "#FF0000", "window": "#0000FF", "wheel": "#000000", "light": "#FFFF00",)"
        R"( "roofHeight": 0.3, "cornerRadius": 0.1, "acceleration": 40, "maxSpeed": 20)";
    const std::string place =
        R"({"id": 10, "name": "B", "ground": "#888888", "bayLine": "#FFFFFF", "road": "#444444", "roadLine": "#FFFFFF",)"
        R"( "kerb": "#CCCCCC", "prop": "#FFFFFF", "propAccent": "#2244CC", "blockColors": ["#AA8866"], "blockHeights": [2])";
    const auto cars = [](const std::string& skin) {
        return SkinStyles::ReadCars(engine::ContentNode::Parse(R"({"skins": [)" + skin + "]}", "skins/cars.json"));
    };
    const auto places = [](const std::string& skin) {
        return SkinStyles::ReadEnvironments(
            engine::ContentNode::Parse(R"({"skins": [)" + skin + "]}", "skins/environments.json"));
    };
    // Left out, a palette is the single body colour and the roof follows the body.
    const CarSkinStyle plain = cars(car + "}").front();
    EXPECT_EQ(plain.bodyColors, std::vector<engine::Color>{plain.body});
    EXPECT_FALSE(plain.cabin.has_value());
    EXPECT_EQ(plain.roofDetail, CarSkinStyle::RoofDetail::None);
    const EnvironmentSkinStyle town = places(place + "}").front();
    EXPECT_EQ(town.theme, EnvironmentSkinStyle::Theme::City);
    EXPECT_EQ(town.blockHeights, std::vector<float>{2.0f});
    EXPECT_EQ(town.coneColors.size(), 2u);
    EXPECT_FALSE(town.water.has_value());

    struct Case {
        bool isCar;
        std::string extra, field;
    };
    for (const Case& c :
         {Case{true, R"("bodyColors": [])", "bodyColors"}, Case{true, R"("stripeKind": "zigzag")", "stripeKind"},
          Case{true, R"("roofDetail": "sofa")", "roofDetail"}, Case{true, R"("wheelRadius": 0.5)", "wheelRadius"},
          Case{false, R"("theme": "moon")", "theme"}, Case{false, R"("coneColors": ["#FF0000"])", "coneColors"},
          Case{false, R"("plant": "tree")", "plant"}, Case{false, R"("water": "blue")", "water"}}) {
        SCOPED_TRACE(c.extra);
        try {
            if (c.isCar) cars(car + ", " + c.extra + "}");
            else places(place + ", " + c.extra + "}");
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), c.isCar ? "skins/cars.json" : "skins/environments.json");
            EXPECT_NE(error.Field().find(c.field), std::string::npos) << error.Field();
        }
    }
}

// A car model stays on its footprint (neighbours on the lot never overlap) and within a modest
// triangle budget (a big lot holds thirty of them), in every colour of every skin.
TEST(CarModels, EveryModelFitsItsFootprintAndTheBudget) {
    engine::Engine engine(TestConfig());
    const SkinStyles skins = SkinStyles::Load();
    ASSERT_FALSE(skins.cars.empty());
    for (const CarSkinStyle& style : skins.cars)
        for (glm::ivec2 footprint : {glm::ivec2(1, 2), glm::ivec2(1, 3), glm::ivec2(1, 4)})
            for (std::size_t color = 0; color < style.bodyColors.size(); ++color) {
                SCOPED_TRACE(style.name + " " + std::to_string(footprint.y) + " colour " + std::to_string(color));
                const auto mesh = CarTemplates::BodyMesh(style, footprint, color);
                // The body's length runs along its x, its width along z.
                const glm::vec3 low = mesh->bounds.center - mesh->bounds.extents;
                const glm::vec3 high = mesh->bounds.center + mesh->bounds.extents;
                EXPECT_LE(std::max(-low.x, high.x), static_cast<float>(footprint.y) * 0.5f - 0.05f);
                EXPECT_LE(std::max(-low.z, high.z), static_cast<float>(footprint.x) * 0.5f - 0.02f);
                EXPECT_GE(low.y, -1e-3f);
                EXPECT_LE(high.y, 1.2f);
                EXPECT_GE(mesh->TriangleCount(), 300u);
                EXPECT_LE(mesh->TriangleCount(), 1400u);
                ASSERT_EQ(mesh->colors.size(), mesh->positions.size());
                // The body colour is the chassis', the first part of the model.
                EXPECT_EQ(mesh->colors.front(), style.bodyColors[color]);
            }
}

// The game as the executable runs it, for what needs the store's skins and the camera.
class SceneryTest : public ::testing::Test {
protected:
    SceneryTest() { BootGame(engine, library); }

    const Velnora::LevelDatabase& Database() const { return *GameController::LevelDatabase(); }

    TempFolder data;
    engine::Engine engine{[this] {
        engine::EngineConfig config = TestConfig();
        config.dataFolder = data.Path();
        return config;
    }()};
    Velnora::ContentLibrary library;
};

// Pools make their copies one after another: each copy takes the next body colour, so two cars
// of one kind side by side are told apart, and the whole palette comes round.
TEST_F(SceneryTest, CopiesOfACarTakeTheSkinsBodyColoursInTurn) {
    const SkinStyles skins = SkinStyles::Load();
    const auto products = ProductsOf<CarSkinProduct>(StoreProductType::CharacterSkin);
    ASSERT_EQ(products.size(), skins.cars.size());
    for (CarSkinProduct* product : products) {
        const auto style = std::find_if(skins.cars.begin(), skins.cars.end(),
                                        [&](const CarSkinStyle& s) { return s.id == product->ID(); });
        ASSERT_NE(style, skins.cars.end());
        const std::size_t palette = style->bodyColors.size();
        ASSERT_GE(palette, 3u) << style->name;
        for (int kind = 0; kind < Database().MovableObjectsCount(); ++kind) {
            SCOPED_TRACE(style->name + " kind " + std::to_string(kind));
            std::vector<engine::Color> bodies;
            for (std::size_t copy = 0; copy < palette + 1; ++copy) {
                engine::GameObject* car =
                    engine::Instantiate(product->GetMovableObject(Database().GetMovableObject(kind)->shopIndex));
                bodies.push_back(car->GetComponent<MovableController>()->movableRenderer->SharedMesh()->colors.front());
                engine.DestroyImmediate(*car);
            }
            for (std::size_t i = 0; i + 1 < palette; ++i) EXPECT_NE(bodies[i], bodies[i + 1]) << "copy " << i;
            EXPECT_EQ(bodies[palette], bodies[0]);
            for (const engine::Color& color : style->bodyColors)
                EXPECT_NE(std::find(bodies.begin(), bodies.end(), color), bodies.end());
        }
    }
}

// The three tappable props stand where the player sees them on every lot size the game ships,
// in the menu's view and in the game's, in every environment skin.
TEST_F(SceneryTest, ThePropsStandInViewOnEveryLotSize) {
    engine.RunSeconds(2.5);  // the start-up zoom, to the menu's own view
    // Where the camera stands for each lot size, in each view.
    struct View {
        Velnora::Level level;
        const char* name;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<View> views;
    std::set<std::pair<int, int>> sizes;
    for (const auto& level : Database().levels) sizes.insert({level->size.x, level->size.y});
    engine::Camera* camera = CameraController::MainCamera();
    for (auto [width, height] : sizes) {
        Velnora::Level level;
        level.size = {width, height};
        CameraController::Init(level);
        views.push_back({level, "menu", camera->GetTransform().Position(), camera->GetTransform().Rotation()});
        CameraController::ChangeAngleToGamePosition(level);
        engine.RunSeconds(1.0);
        views.push_back({level, "game", camera->GetTransform().Position(), camera->GetTransform().Rotation()});
    }
    std::vector<engine::GameObject*> environments;
    for (EnvironmentSkinProduct* skin : ProductsOf<EnvironmentSkinProduct>(StoreProductType::EnvironmentSkin))
        environments.push_back(engine::Instantiate(skin->SkinTemplate()));
    ASSERT_EQ(environments.size(), 9u);
    for (const View& view : views) {
        camera->GetTransform().SetPosition(view.position);
        camera->GetTransform().SetRotation(view.rotation);
        for (engine::GameObject* root : environments) {
            root->GetComponent<EnvironmentController>()->Init(view.level, false);
            // The lamps of the light, the arrow board and the shop sign's board (its object's centre).
            const std::pair<const engine::Transform*, float> props[3] = {
                {&root->GetComponentInChildren<TrafficLight>()->GetTransform(), 1.8f},
                {&root->GetComponentInChildren<ArrowSign>()->GetTransform(), 1.1f},
                {&root->GetComponentInChildren<BuildingSign>()->GetTransform(), 0.0f}};
            for (const auto& [prop, lift] : props) {
                const glm::vec3 p = camera->WorldToScreenPoint(prop->Position() + glm::vec3(0.0f, lift, 0.0f));
                const bool inside = p.z > 0 && p.x > 0 && p.y > 0 && p.x < static_cast<float>(camera->PixelWidth()) &&
                                    p.y < static_cast<float>(camera->PixelHeight()) * 0.97f;
                EXPECT_TRUE(inside) << view.name << " " << view.level.size.x << "x" << view.level.size.y << " "
                                    << root->Name() << " " << prop->GetGameObject().Name() << " at " << p.x << ", "
                                    << p.y;
            }
        }
    }
    for (engine::GameObject* root : environments) engine.DestroyImmediate(*root);
}

// The town beside each road stands off the roads, on the smallest and the largest lot, and the
// asphalt reaches past the sweep of a bus turning onto its road (about 3.5 beyond the lot's edge).
// And an environment is drawn by few renderers with a modest number of triangles.
TEST_F(SceneryTest, TheTownStandsOffTheRoadsAndIsCheapToDraw) {
    constexpr float SWEEP = 3.6f;
    glm::ivec2 smallest{1000, 1000}, largest{0, 0};
    for (const auto& level : Database().levels) {
        if (level->size.x * level->size.y < smallest.x * smallest.y) smallest = level->size;
        if (level->size.x * level->size.y > largest.x * largest.y) largest = level->size;
    }
    for (EnvironmentSkinProduct* skin : ProductsOf<EnvironmentSkinProduct>(StoreProductType::EnvironmentSkin)) {
        SCOPED_TRACE(skin->skinTemplate);
        engine::GameObject* root = engine::Instantiate(skin->SkinTemplate());
        auto* env = root->GetComponent<EnvironmentController>();
        std::size_t renderers = 0, triangles = 0;
        for (auto* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            ++renderers;
            triangles += renderer->SharedMesh()->TriangleCount();
        }
        EXPECT_LE(renderers, 80u);
        EXPECT_LE(triangles, 90000u);
        // The asphalt runs along its road's x, from the lot's side out along z.
        const engine::Transform* asphalt = env->topRoad->Find("Asphalt");
        ASSERT_NE(asphalt, nullptr);
        const engine::Bounds& road =
            asphalt->GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMesh()->bounds;
        const float near = 0.25f, far = 0.25f + road.center.z + road.extents.z;
        EXPECT_GE(far, SWEEP);
        for (glm::ivec2 size : {smallest, largest}) {
            Velnora::Level level;
            level.size = size;
            env->Init(level, false);
            const float w = static_cast<float>(size.x), h = static_cast<float>(size.y), e = 0.01f;
            // On the asphalt of a road, below the cars' roofs.
            const auto onRoad = [&](glm::vec3 p) {
                if (p.y > 1.2f) return false;
                return (p.z > h + near + e && p.z < h + far - e && p.x > -far + e) ||
                       (p.x > w + near + e && p.x < w + far - e && p.z < h + far - e) ||
                       (p.z < -near - e && p.z > -far + e && p.x < w + far - e) ||
                       (p.x < -near - e && p.x > -far + e && p.z > -far + e);
            };
            int blocking = 0;
            for (engine::Transform* side :
                 {env->topEnvironment, env->rightEnvironment, env->bottomEnvironment, env->leftEnvironment})
                for (engine::Transform* street : {side->Find("TopStreet"), side->Find("RightStreet"),
                                                  side->Find("BottomStreet"), side->Find("LeftStreet")}) {
                    if (!street) continue;
                    for (auto* renderer : street->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
                        const glm::mat4 toWorld = renderer->GetTransform().LocalToWorldMatrix();
                        for (const glm::vec3& p : renderer->SharedMesh()->positions) {
                            const glm::vec3 world(toWorld * glm::vec4(p, 1.0f));
                            if (onRoad(world) && blocking++ < 3)
                                ADD_FAILURE()
                                    << size.x << "x" << size.y << ": " << renderer->GetGameObject().Name()
                                    << " stands on the road at " << world.x << ", " << world.y << ", " << world.z;
                        }
                    }
                }
            EXPECT_EQ(blocking, 0);
        }
        engine.DestroyImmediate(*root);
    }
}
