#include "scenes/environment_templates.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/content_library.h"
#include "engine/physics/box_collider.h"
#include "engine/render/animation_clip.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/scene_contract.h"
#include "presentation/arrow_sign.h"
#include "presentation/building_sign.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_start_panel.h"
#include "presentation/environment_win_panel.h"
#include "presentation/rotate.h"
#include "presentation/traffic_light.h"
#include "scenes/model_builder.h"
#include "scenes/prop_models.h"
#include "scenes/road_models.h"
#include "scenes/skin_styles.h"
#include "scenes/template_kit.h"
#include "scenes/town_kit.h"
#include "scenes/town_streets.h"

namespace {

using namespace Town;
using namespace TemplateKit;

// How far beyond its edge of the lot the controller puts each side of the town, and where the
// street frames sit in those sides' frames (their z = STREET_EDGE on the road's outer edge).
constexpr float SIDE_DISTANCE = 5.0f;
constexpr float STREET_OFFSET = 0.25f + ROAD_WIDTH - STREET_EDGE - SIDE_DISTANCE;
constexpr float FLOOR_SIZE = 240.0f;

// Everything the template draws, built once per skin and shared by its copies.
struct EnvironmentModels {
    MaterialRef lit = LitMaterial();
    MaterialRef glow;
    MeshRef road, kerb, bayStrip, floor;
    StreetModels streets[4];
    PropModels props;
    Color ground, bayLine;
};

std::shared_ptr<const EnvironmentModels> BuildModels(const EnvironmentSkinStyle& style) {
    auto models = std::make_shared<EnvironmentModels>();
    models->road = Road(style);
    models->kerb = Kerb(style);
    // Bay strips are scaled from their corner; the pattern material paints the bays.
    models->bayStrip = ModelBuilder().Add(Mesh::Plane({1.0f, 1.0f}), {0.5f, 0.0f, 0.5f}, style.bayLine).Build();
    // The floor leaves out the middle, where the lot and its roads always lie (those of a 5 x 6 lot,
    // and the pavements beyond them for a smaller one): nothing shades the ground twice there.
    const Color land = style.water.value_or(style.terrain);
    const glm::vec2 low{-4.1f, -4.1f}, high{9.1f, 10.1f}, half{FLOOR_SIZE * 0.5f, FLOOR_SIZE * 0.5f};
    ModelBuilder floor;
    const auto area = [&](glm::vec2 from, glm::vec2 to) {
        floor.Add(Mesh::Plane(to - from), {(from.x + to.x) * 0.5f, -0.01f, (from.y + to.y) * 0.5f}, land);
    };
    area({-half.x, -half.y}, {half.x, low.y});
    area({-half.x, high.y}, {half.x, half.y});
    area({-half.x, low.y}, {low.x, high.y});
    area({high.x, low.y}, {half.x, high.y});
    models->floor = floor.Build();
    for (int side = 0; side < 4; ++side) models->streets[side] = BuildStreet(style, side);
    models->props = BuildProps(style);
    models->glow = models->props.glow;
    models->ground = style.ground;
    models->bayLine = style.bayLine;
    return models;
}

// A rectangle of `size` centred on `anchor` of its parent, carrying a T.
template <class T>
T* UiChild(const char* name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 size) {
    return Rect(name, parent, anchor, anchor, {0.5f, 0.5f}, {0.0f, 0.0f}, size)->GetGameObject().AddComponent<T>();
}

// A line of lettering across the panel, centred on `anchor`.
engine::Text* PanelLabel(const char* name, engine::Transform* parent, glm::vec2 anchor, const std::string& text,
                         int size) {
    return Label(
        Rect(name, parent, anchor, anchor, {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, static_cast<float>(size) * 1.4f}), text,
        size, engine::TextAnchor::MiddleCenter);
}

// A world-space canvas lying flat on the lot, its lower-left corner on the lot's corner: the
// panels size it to 100 canvas units per cell, so it covers the lot whatever the level.
engine::Transform* LotCanvas(const char* name, engine::Transform* parent) {
    engine::Transform* transform = Child(name, parent, {0.0f, 0.02f, 0.0f}, {90.0f, 0.0f, 0.0f});
    transform->SetLocalScale(glm::vec3(0.01f));
    auto& object = transform->GetGameObject();
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->SetPivot({0.0f, 0.0f});
    object.AddComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    object.AddComponent<engine::CanvasGroup>();
    // A dark glass over the lot, so the white lettering reads on every ground colour.
    auto* backdrop =
        Rect("Backdrop", transform, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-40.0f, -40.0f})
            ->GetGameObject()
            .AddComponent<engine::Image>();
    backdrop->SetSpriteName("ui/panel");
    backdrop->SetType(engine::Image::Type::Sliced);
    backdrop->SetColor({0.08f, 0.1f, 0.2f, 0.55f});
    backdrop->SetRaycastTarget(false);
    return transform;
}

// A prop the player can tap: on the props' layer, with a box to hit.
engine::GameObject& TappableProp(const char* name, engine::Transform* parent, glm::vec3 local, glm::vec3 boxCentre,
                                 glm::vec3 boxSize) {
    engine::GameObject& object = Child(name, parent, local)->GetGameObject();
    object.SetLayer(SceneContract::PROPS_LAYER);
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetCenter(boxCentre);
    box->SetSize(boxSize);
    return object;
}

void AddTrafficLight(engine::Transform* parent, glm::vec3 local, const PropModels& models) {
    engine::GameObject& object =
        TappableProp("TrafficLight", parent, local, {0, (LIGHT_Y + 0.6f) * 0.5f, 0}, {0.8f, LIGHT_Y + 0.6f, 0.8f});
    Show(object.GetTransform(), models.trafficLight, models.lit);
    auto* animator = object.AddComponent<engine::Animator>();
    animator->AddTransition("Slight Rotation Trigger",
                            Clip("Slight Rotation", "", engine::AnimatedProperty::LocalRotation,
                                 {{0, {0, 0, 0}}, {0.4f, {0, 0, 4}}, {0.8f, {0, 0, -3}}, {1.2f, {0, 0, 0}}}));
    animator->AddTransition(
        "Tap Rotation Trigger",
        Clip("Tap Rotation", "", engine::AnimatedProperty::LocalRotation,
             {{0, {0, 0, 0}}, {0.15f, {0, 0, 12}}, {0.35f, {0, 0, -9}}, {0.55f, {0, 0, 5}}, {0.8f, {0, 0, 0}}}));
    auto* light = object.AddComponent<TrafficLight>();
    light->animator = animator;
    engine::GameObject** lit[3] = {&light->topColoredLight, &light->middleColoredLight, &light->bottomColoredLight};
    engine::GameObject** unlit[3] = {&light->topGrayLight, &light->middleGrayLight, &light->bottomGrayLight};
    static constexpr const char* NAMES[3][2] = {
        {"TopLight", "TopLightOff"}, {"MiddleLight", "MiddleLightOff"}, {"BottomLight", "BottomLightOff"}};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at{0.0f, LIGHT_Y + 0.3f - 0.3f * static_cast<float>(i), -0.14f};
        auto colored = std::make_shared<engine::Material>("unlit");
        colored->SetColor("_Color", models.lampColors[i]);
        auto gray = std::make_shared<engine::Material>("unlit");
        gray->SetColor("_Color", models.lampOff);
        engine::Transform* on = Child(NAMES[i][0], &object.GetTransform(), at);
        Show(*on, models.lamp, colored);
        engine::Transform* off = Child(NAMES[i][1], &object.GetTransform(), at);
        Show(*off, models.lamp, gray);
        off->GetGameObject().SetActive(false);
        *lit[i] = &on->GetGameObject();
        *unlit[i] = &off->GetGameObject();
    }
}

void AddArrowSign(engine::Transform* parent, glm::vec3 local, const PropModels& models, const Color& arrows) {
    engine::GameObject& object = TappableProp("ArrowSign", parent, local, {0, (ARROW_BOARD_Y + 0.5f) * 0.5f, 0},
                                              {1.5f, ARROW_BOARD_Y + 0.5f, 0.6f});
    Show(object.GetTransform(), models.arrowSign, models.lit);
    // Six arrows on the board (leaning back with it): four chevrons along the top that light one
    // by one, a big arrow and a small one below. They glow, so they read like a lit sign.
    auto material = std::make_shared<engine::Material>("unlit");
    material->SetColor("_Color", arrows);
    static constexpr const char* ARROWS[6] = {"TopArrow1", "TopArrow2",   "TopArrow3",
                                              "TopArrow4", "MiddleArrow", "BottomArrow"};
    const glm::quat lean = engine::QuatFromEuler({ARROW_SIGN_LEAN, 0, 0});
    for (int i = 0; i < 6; ++i) {
        const float x = i < 4 ? -0.42f + 0.28f * static_cast<float>(i) : (i == 4 ? 0.05f : -0.35f);
        const float up = i < 4 ? 0.22f : (i == 4 ? -0.08f : -0.26f);
        const glm::vec3 at = glm::vec3(0.0f, ARROW_BOARD_Y, 0.0f) + lean * glm::vec3(x, up, -0.07f);
        engine::Transform* arrow = Child(ARROWS[i], &object.GetTransform(), at, {ARROW_SIGN_LEAN, 0, 0});
        Show(*arrow, i == 4 ? models.bigArrow : models.arrow, material);
    }
    auto* animator = object.AddComponent<engine::Animator>();
    const auto blink = [](const char* name, const char* path) {
        return Clip(name, path, engine::AnimatedProperty::LocalScale,
                    {{0, {1, 1, 1}}, {0.1f, {1.5f, 1.5f, 1.5f}}, {0.4f, {1, 1, 1}}});
    };
    animator->AddTransition("Bottom Arrow Trigger", blink("Bottom Arrow", "BottomArrow"));
    animator->AddTransition("Middle Arrow Trigger", blink("Middle Arrow", "MiddleArrow"));
    animator->AddTransition("Top Arrow First Trigger", blink("Top Arrow First", "TopArrow1"));
    animator->AddTransition("Top Arrow Second Trigger", blink("Top Arrow Second", "TopArrow2"));
    animator->AddTransition("Top Arrow Third Trigger", blink("Top Arrow Third", "TopArrow3"));
    animator->AddTransition("Top Arrow Fourth Trigger", blink("Top Arrow Fourth", "TopArrow4"));
    object.AddComponent<ArrowSign>()->animator = animator;
}

void AddBuildingSign(engine::Transform* parent, glm::vec3 local, const PropModels& models) {
    engine::GameObject& object = TappableProp("BuildingSign", parent, local, {0, 0, 0}, {1.7f, 0.8f, 0.6f});
    Show(object.GetTransform(), models.signBracket, models.lit);
    // The board hangs from its right end: when it falls it swings down on that corner.
    engine::Transform* board = Child("Board", &object.GetTransform(), {0.8f, 0.0f, 0.0f});
    Show(*board, models.signBoard, models.lit);
    auto* animator = object.AddComponent<engine::Animator>();
    animator->AddTransition(
        "Has Fallen Trigger",
        Clip("Has Fallen", "Board", engine::AnimatedProperty::LocalRotation,
             {{0, {0, 0, 0}}, {0.3f, {0, 0, 52}}, {0.5f, {0, 0, 36}}, {0.7f, {0, 0, 46}}, {0.9f, {0, 0, 42}}}));
    object.AddComponent<BuildingSign>()->animator = animator;
}

// The sides beyond the lot's edges; the controller moves the top, right and bottom ones with
// the lot's size. The kerbs hang off frames that follow the far edges, each turned so that its
// local x runs along its edge.
void BuildSides(EnvironmentController& env, engine::Transform* r, const EnvironmentModels& models) {
    env.topEnvironment = Child("TopEnvironment", r);
    env.rightEnvironment = Child("RightEnvironment", r);
    env.bottomEnvironment = Child("BottomEnvironment", r);
    env.leftEnvironment = Child("LeftEnvironment", r);
    engine::Transform* rightFrame = Child("RightFrame", env.rightEnvironment, {}, {0, 180, 0});
    engine::Transform* bottomFrame = Child("BottomFrame", env.bottomEnvironment, {}, {0, -90, 0});
    env.leftBorder = Child("LeftBorder", r, {-0.25f, 0, 0}, {0, 90, 0});
    env.topBorder = Child("TopBorder", env.topEnvironment, {0, 0, -4.75f});
    env.rightBorder = Child("RightBorder", rightFrame, {4.75f, 0, 0}, {0, 90, 0});
    env.bottomBorder = Child("BottomBorder", bottomFrame, {4.75f, 0, 0}, {0, 90, 0});
    for (engine::Transform* kerb : {env.leftBorder, env.topBorder, env.rightBorder, env.bottomBorder})
        Show(*kerb, models.kerb, models.lit);
}

// The town: a street along each side beyond its road, in the side's frame (x along the side
// from the corner where its road starts, z away from the lot). Returns the top street, where the
// props stand.
engine::Transform* BuildStreets(const EnvironmentController& env, const EnvironmentModels& models) {
    engine::Transform* streets[4] = {
        Child("TopStreet", env.topEnvironment, {0, 0, STREET_OFFSET}),
        Child("RightStreet", env.rightEnvironment, {STREET_OFFSET, 0, 0}, {0, 90, 0}),
        Child("BottomStreet", env.bottomEnvironment, {0, 0, -STREET_OFFSET}, {0, 180, 0}),
        Child("LeftStreet", env.leftEnvironment, {-(0.25f + ROAD_WIDTH - STREET_EDGE), 0, 0}, {0, -90, 0}),
    };
    for (int side = 0; side < 4; ++side) {
        for (const MeshRef& piece : models.streets[side].lit) Show(*Child("Piece", streets[side]), piece, models.lit);
        for (const MeshRef& piece : models.streets[side].glow)
            Show(*Child("Lights", streets[side]), piece, models.glow);
    }
    return streets[0];
}

// The roads run clockwise round the lot; each carries its exit trigger (fitted by the
// controller to the lot's edge) and is drawn along its frame's +x.
void BuildRoads(EnvironmentController& env, engine::Transform* r, const EnvironmentModels& models) {
    env.topRoad = Child("TopRoad", r);
    env.rightRoad = Child("RightRoad", r, {}, {0, 90, 0});
    env.bottomRoad = Child("BottomRoad", r, {}, {0, 180, 0});
    env.leftOutRoad = Child("LeftOutRoad", r);
    for (engine::Transform* road : {env.topRoad, env.rightRoad, env.bottomRoad, env.leftOutRoad})
        road->GetGameObject().AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    for (engine::Transform* road : {env.topRoad, env.rightRoad, env.bottomRoad})
        Show(*Child("Asphalt", road), models.road, models.lit);
    // The left road, on the fixed left side, runs up from the bottom road's far edge.
    Show(*Child("LeftAsphalt", env.leftEnvironment, {-0.25f, 0, -0.25f}, {0, -90, 0}), models.road, models.lit);
    env.leftOutRoadEndPoint = Child("LeftOutRoadEndPoint", r);
    env.bottomRoadEndPoint = Child("BottomRoadEndPoint", r);
    env.rightRoadEndPoint = Child("RightRoadEndPoint", r);
    env.topRoadEndPoint = Child("TopRoadEndPoint", r);
}

// The lot's floor: the bay strips show the pattern that cross-fades with the clear look.
void BuildParking(EnvironmentController& env, engine::Transform* r, const EnvironmentModels& models) {
    auto pattern = std::make_shared<engine::Material>("parking");
    pattern->SetColor("_Color", models.ground);
    pattern->SetColor("_LineColor", models.bayLine);
    pattern->SetVector(EnvironmentController::TILING_ID, {1.0f, 1.0f, 0.0f, 0.0f});
    pattern->SetFloat(EnvironmentController::BLEND_ID, 1.0f);
    env.parkingPatternMaterial = pattern;
    env.bottomParking = Child("BottomParking", r, {}, {0, 180, 0});
    env.middleParking = Child("MiddleParking", r);
    env.topParking = Child("TopParking", r);
    for (engine::Transform* strip : {env.bottomParking, env.middleParking, env.topParking})
        Show(*strip, models.bayStrip, pattern);
}

// The ground everything stands on and the coins land on: the land (or the sea) round the town;
// and the trigger the coins fly into, which the win panel moves onto its coin icon.
void BuildGround(EnvironmentController& env, engine::Transform* r, const EnvironmentModels& models) {
    engine::Transform* floor = Child("Ground", r);
    floor->GetGameObject().SetTag(SceneContract::FLOOR_TAG);
    auto* floorBox = floor->GetGameObject().AddComponent<engine::BoxCollider>();
    floorBox->SetCenter({0.0f, -5.0f, 0.0f});
    floorBox->SetSize({FLOOR_SIZE, 10.0f, FLOOR_SIZE});
    Show(*floor, models.floor, models.lit);

    engine::Transform* gather = Child("CoinsGatherPoint", r);
    gather->GetGameObject().SetTag(SceneContract::COINS_GATHER_POINT_TAG);
    env.coinsGatherTrigger = gather->GetGameObject().AddComponent<engine::BoxCollider>();
    env.coinsGatherTrigger->SetIsTrigger(true);
    env.coinsGatherTrigger->SetSize({1.5f, 3.0f, 1.5f});
    env.coinsGatherTrigger->SetEnabled(false);
}

// Tappable props on the pavement beyond the top road, where the camera sees them best: the
// traffic light at the corner, the arrow sign beside it, the shop sign on a front wall; and the
// rotor on a roof.
void PlaceProps(engine::Transform* topStreet, const EnvironmentModels& models) {
    const PropModels& props = models.props;
    AddTrafficLight(topStreet, {TRAFFIC_LIGHT_X, 0.1f, 0.35f}, props);
    AddArrowSign(topStreet, {ARROW_SIGN_X, 0.1f, 0.5f}, props, models.props.lampColors[1]);
    AddBuildingSign(topStreet, models.streets[0].signSpot, props);
    engine::Transform* rotor = Child("Rotor", topStreet, models.streets[0].rotorSpot);
    Show(*rotor, props.rotor, props.lit);
    rotor->GetGameObject().AddComponent<Rotate>();
}

const glm::vec2 PANEL_TOP{0.5f, 1.0f}, PANEL_MIDDLE{0.5f, 0.5f}, PANEL_BOTTOM{0.5f, 0.0f};

// The start panel: title and tap-to-play.
void BuildStartPanel(EnvironmentStartPanel& start, engine::Transform* r) {
    engine::Transform* startCanvas = LotCanvas("StartCanvas", r);
    start.startCanvas = startCanvas->GetGameObject().GetComponent<engine::Canvas>();
    start.startCanvasGroup = startCanvas->GetGameObject().GetComponent<engine::CanvasGroup>();
    start.startCanvasRect = startCanvas->GetGameObject().GetComponent<engine::RectTransform>();
    start.titleImage = UiChild<engine::Image>("Title", startCanvas, PANEL_MIDDLE, {500.0f, 250.0f});
    start.titleImage->SetSpriteName("ui/title");
    start.tapToPlayText = PanelLabel("TapToPlay", startCanvas, {0.5f, 0.25f}, "TAP TO PLAY", 60);
    startCanvas->GetGameObject().SetActive(false);
}

// The win panel: headline, coin icon and count, the bonus button standing in the scene.
void BuildWinPanel(EnvironmentWinPanel& win, engine::Transform* r) {
    engine::Transform* winCanvas = LotCanvas("WinCanvas", r);
    win.winCanvas = winCanvas->GetGameObject().GetComponent<engine::Canvas>();
    win.winCanvasGroup = winCanvas->GetGameObject().GetComponent<engine::CanvasGroup>();
    win.winCanvasGroup->SetAlpha(0.0f);
    win.winCanvasRect = winCanvas->GetGameObject().GetComponent<engine::RectTransform>();
    win.perfectText = PanelLabel("Perfect", winCanvas, PANEL_TOP, "PERFECT!", 90);
    win.coinImage = UiChild<engine::Image>("Coin", winCanvas, PANEL_TOP, {120.0f, 120.0f});
    win.coinImage->SetSpriteName("ui/coin");
    win.coinsText = PanelLabel("Coins", winCanvas, PANEL_TOP, "", 70);
    win.getX3Button = UiChild<engine::Button>("GetX3", winCanvas, PANEL_BOTTOM, {400.0f, 130.0f});
    engine::GameObject& button = win.getX3Button->GetGameObject();
    // The button stands on its lower edge: the panel puts the touch box from there up one button
    // height, so the box covers exactly the picture.
    button.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
    auto* buttonImage = button.AddComponent<engine::Image>();
    buttonImage->SetSpriteName("ui/button_green");
    buttonImage->SetType(engine::Image::Type::Sliced);
    button.SetLayer(SceneContract::WORLD_SPACE_BUTTONS_LAYER);
    button.SetTag(SceneContract::WORLD_SPACE_BUTTON_TAG);
    win.buttonCollider = button.AddComponent<engine::BoxCollider>();
    win.videoImage = UiChild<engine::Image>("Video", &button.GetTransform(), PANEL_MIDDLE, {80.0f, 80.0f});
    win.videoImage->SetSpriteName("ui/video");
    win.getX3ButtonText = PanelLabel("GetX3Text", &button.GetTransform(), PANEL_MIDDLE, "GET x5", 56);
    win.noThanksText = PanelLabel("NoThanks", winCanvas, PANEL_BOTTOM, "NO, THANKS", 40);
    winCanvas->GetGameObject().SetActive(false);
}

void BuildEnvironment(engine::GameObject& root, const EnvironmentModels& models) {
    engine::Transform* r = &root.GetTransform();
    auto* env = root.AddComponent<EnvironmentController>();
    auto* start = root.AddComponent<EnvironmentStartPanel>();
    auto* win = root.AddComponent<EnvironmentWinPanel>();
    BuildSides(*env, r, models);
    engine::Transform* topStreet = BuildStreets(*env, models);
    BuildRoads(*env, r, models);
    BuildParking(*env, r, models);
    BuildGround(*env, r, models);
    PlaceProps(topStreet, models);
    BuildStartPanel(*start, r);
    BuildWinPanel(*win, r);
}

}  // namespace

std::string EnvironmentTemplates::TemplateName(int skinId) {
    return "EnvironmentSkin" + std::to_string(skinId) + "/Environment";
}

engine::TemplateRef EnvironmentTemplates::Make(const EnvironmentSkinStyle& style) {
    // A place is modelled when it is first shown: a run sees one or two of the skins, and building
    // them all would cost the start-up time and memory of every one.
    auto models = std::make_shared<std::shared_ptr<const EnvironmentModels>>();
    return engine::MakeTemplate(TemplateName(style.id), [style, models](engine::GameObject& root) {
        if (!*models) *models = BuildModels(style);
        BuildEnvironment(root, **models);
    });
}

void EnvironmentTemplates::Register(Velnora::ContentLibrary& library, const EnvironmentSkinStyle& style) {
    library.RegisterTemplate(Make(style));
}
