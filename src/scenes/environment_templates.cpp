#include "scenes/environment_templates.h"

#include <memory>

#include "core/content_library.h"
#include "engine/animation_clip.h"
#include "engine/animator.h"
#include "engine/box_collider.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "presentation/arrow_sign.h"
#include "presentation/building_sign.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_start_panel.h"
#include "presentation/environment_win_panel.h"
#include "presentation/rotate.h"
#include "presentation/traffic_light.h"
#include "scenes/model_builder.h"
#include "scenes/skin_styles.h"

namespace {

using Mesh = engine::Mesh;
using MeshRef = std::shared_ptr<const Mesh>;
using MaterialRef = std::shared_ptr<engine::Material>;

constexpr float ROAD_WIDTH = 5.0f;
constexpr float ROAD_LENGTH = 90.0f;  // past the farthest end point of the largest lot
constexpr float FLOOR_SIZE = 240.0f;

engine::Transform* Child(const char* name, engine::Transform* parent, glm::vec3 local = glm::vec3(0.0f),
                         glm::vec3 euler = glm::vec3(0.0f)) {
    auto* object = engine::GameObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(local);
    object->GetTransform().SetLocalEulerAngles(euler);
    return &object->GetTransform();
}

void Show(engine::Transform& part, MeshRef mesh, MaterialRef material) {
    part.GetGameObject().AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

template <class T>
T* UiChild(const char* name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 size) {
    engine::Transform* transform = Child(name, parent);
    auto* rect = transform->GetGameObject().AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetSizeDelta(size);
    return transform->GetGameObject().AddComponent<T>();
}

engine::Text* Label(const char* name, engine::Transform* parent, glm::vec2 anchor, const std::string& text, int size) {
    auto* label = UiChild<engine::Text>(name, parent, anchor, {560.0f, static_cast<float>(size) * 1.4f});
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(engine::Color::White());
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    return label;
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
    return transform;
}

using ClipRef = std::shared_ptr<const engine::AnimationClip>;

ClipRef Clip(const char* name, const std::string& path, engine::AnimatedProperty property,
             std::vector<engine::AnimationKey> keys) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.duration = keys.back().time;
    clip.tracks.push_back({path, property, std::move(keys)});
    return std::make_shared<const engine::AnimationClip>(std::move(clip));
}

// Everything the template draws, built once per skin and shared by its copies.
struct EnvironmentModels {
    MaterialRef lit = std::make_shared<engine::Material>("lit");
    MeshRef road, kerb, bayStrip, floor, blocks[4], trafficLight, lamp, arrowSign, arrow, buildingSign, rotor;
    engine::Color ground, bayLine, lampColors[3], lampOff;
};

// One row of town blocks along a side, in the side's own frame: x along the side, z away from it.
MeshRef BlockRow(const EnvironmentSkinStyle& style, float fromX, float toX, float nearZ, int seed) {
    ModelBuilder model;
    int i = seed;
    for (float x = fromX; x < toX; x += 4.0f, ++i) {
        const float height = style.blockHeights[static_cast<std::size_t>(i) % style.blockHeights.size()];
        const engine::Color& color = style.blockColors[static_cast<std::size_t>(i) % style.blockColors.size()];
        const float depth = 3.0f + static_cast<float>(i % 2);
        model.Add(Mesh::Box({3.4f, height, depth}), {x + 1.7f, height * 0.5f, nearZ + depth * 0.5f}, color);
        // A roof edge, so the blocks read from above.
        model.Add(Mesh::Box({3.0f, 0.08f, depth - 0.4f}), {x + 1.7f, height + 0.04f, nearZ + depth * 0.5f}, style.kerb);
    }
    return model.Build();
}

std::shared_ptr<const EnvironmentModels> BuildModels(const EnvironmentSkinStyle& style) {
    auto models = std::make_shared<EnvironmentModels>();
    // A road runs along its frame's +x from a little before the lot's corner, its lane 2.5 out.
    ModelBuilder road;
    road.Add(Mesh::Plane({ROAD_LENGTH, ROAD_WIDTH}), {ROAD_LENGTH * 0.5f - ROAD_WIDTH, 0.005f, ROAD_WIDTH * 0.5f}, style.road);
    for (float x = -ROAD_WIDTH + 1.0f; x < ROAD_LENGTH - ROAD_WIDTH; x += 2.0f)
        road.Add(Mesh::Box({1.0f, 0.01f, 0.12f}), {x, 0.01f, ROAD_WIDTH * 0.5f + 0.6f}, style.roadLine);
    models->road = road.Build();
    // Kerbs are scaled along their local x to the edge's length.
    models->kerb = ModelBuilder().Add(Mesh::Box({1.0f, 0.15f, 0.3f}), {0, 0.075f, 0}, style.kerb).Build();
    // Bay strips are scaled from their corner; the pattern material paints the bays.
    models->bayStrip = ModelBuilder().Add(Mesh::Plane({1.0f, 1.0f}), {0.5f, 0.0f, 0.5f}, style.bayLine).Build();
    models->floor = ModelBuilder().Add(Mesh::Plane({FLOOR_SIZE, FLOOR_SIZE}), {0, -0.01f, 0}, style.ground).Build();
    models->blocks[0] = BlockRow(style, -14.0f, 40.0f, 0.6f, 0);    // top: beyond the top road
    models->blocks[1] = BlockRow(style, -14.0f, 40.0f, 0.6f, 1);    // right, turned
    models->blocks[2] = BlockRow(style, -14.0f, 40.0f, 0.6f, 2);    // bottom, turned
    models->blocks[3] = BlockRow(style, -20.0f, 40.0f, 0.75f, 3);   // left, turned

    models->trafficLight = ModelBuilder()
                               .Add(Mesh::Cylinder(0.08f, 2.0f, 10), {0, 1.0f, 0}, style.kerb)
                               .Add(Mesh::RoundedBox({0.4f, 1.0f, 0.3f}, 0.06f), {0, 2.3f, 0}, style.propAccent)
                               .Build();
    models->lamp = ModelBuilder().Add(Mesh::Sphere(0.1f, 10, 6), {0, 0, 0}, engine::Color::White()).Build();
    models->arrowSign = ModelBuilder()
                            .Add(Mesh::Cylinder(0.07f, 1.6f, 10), {0, 0.8f, 0}, style.kerb)
                            .Add(Mesh::Box({1.2f, 0.9f, 0.06f}), {0, 2.0f, 0}, style.propAccent)
                            .Build();
    models->arrow = ModelBuilder().Add(Mesh::Box({0.22f, 0.14f, 0.02f}), {0, 0, 0}, style.prop).Build();
    models->buildingSign = ModelBuilder().Add(Mesh::RoundedBox({1.6f, 0.6f, 0.12f}, 0.05f), {0, 0, 0}, style.prop).Build();
    models->rotor = ModelBuilder()
                        .Add(Mesh::Cylinder(0.05f, 0.8f, 8), {0, 0.4f, 0}, style.kerb)
                        .Add(Mesh::Box({1.0f, 0.06f, 0.12f}), {0, 0.85f, 0}, style.prop)
                        .Build();
    models->ground = style.ground;
    models->bayLine = style.bayLine;
    models->lampColors[0] = {0.9f, 0.15f, 0.1f, 1.0f};
    models->lampColors[1] = {1.0f, 0.75f, 0.1f, 1.0f};
    models->lampColors[2] = {0.2f, 0.85f, 0.3f, 1.0f};
    models->lampOff = {0.25f, 0.25f, 0.25f, 1.0f};
    return models;
}

// A prop the player can tap: on the props' layer, with a box to hit.
engine::GameObject& TappableProp(const char* name, engine::Transform* parent, glm::vec3 local, glm::vec3 boxCentre,
                                 glm::vec3 boxSize) {
    engine::GameObject& object = Child(name, parent, local)->GetGameObject();
    object.SetLayer(EnvironmentTemplates::PROPS_LAYER);
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetCenter(boxCentre);
    box->SetSize(boxSize);
    return object;
}

void AddTrafficLight(engine::Transform* parent, glm::vec3 local, const EnvironmentModels& models) {
    engine::GameObject& object = TappableProp("TrafficLight", parent, local, {0, 1.5f, 0}, {0.8f, 3.0f, 0.8f});
    Show(object.GetTransform(), models.trafficLight, models.lit);
    auto* animator = object.AddComponent<engine::Animator>();
    animator->AddTransition("Slight Rotation Trigger",
                            Clip("Slight Rotation", "", engine::AnimatedProperty::LocalRotation,
                                 {{0, {0, 0, 0}}, {0.4f, {0, 0, 4}}, {0.8f, {0, 0, -3}}, {1.2f, {0, 0, 0}}}));
    animator->AddTransition("Tap Rotation Trigger",
                            Clip("Tap Rotation", "", engine::AnimatedProperty::LocalRotation,
                                 {{0, {0, 0, 0}}, {0.15f, {0, 0, 12}}, {0.35f, {0, 0, -9}}, {0.55f, {0, 0, 5}}, {0.8f, {0, 0, 0}}}));
    auto* light = object.AddComponent<TrafficLight>();
    light->animator = animator;
    engine::GameObject** lit[3] = {&light->topColoredLight, &light->middleColoredLight, &light->bottomColoredLight};
    engine::GameObject** unlit[3] = {&light->topGrayLight, &light->middleGrayLight, &light->bottomGrayLight};
    static constexpr const char* NAMES[3][2] = {{"TopLight", "TopLightOff"}, {"MiddleLight", "MiddleLightOff"},
                                                {"BottomLight", "BottomLightOff"}};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at{0.0f, 2.6f - 0.3f * static_cast<float>(i), -0.16f};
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

void AddArrowSign(engine::Transform* parent, glm::vec3 local, const EnvironmentModels& models) {
    engine::GameObject& object = TappableProp("ArrowSign", parent, local, {0, 1.3f, 0}, {1.3f, 2.6f, 0.6f});
    Show(object.GetTransform(), models.arrowSign, models.lit);
    // Six arrows on the board: four along the top that light one by one, two below.
    static constexpr const char* ARROWS[6] = {"TopArrow1", "TopArrow2", "TopArrow3", "TopArrow4", "MiddleArrow",
                                              "BottomArrow"};
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 at = i < 4 ? glm::vec3(-0.42f + 0.28f * static_cast<float>(i), 2.25f, -0.05f)
                                   : glm::vec3(0.0f, i == 4 ? 1.95f : 1.7f, -0.05f);
        engine::Transform* arrow = Child(ARROWS[i], &object.GetTransform(), at);
        Show(*arrow, models.arrow, models.lit);
    }
    auto* animator = object.AddComponent<engine::Animator>();
    const auto blink = [](const char* name, const char* path) {
        return Clip(name, path, engine::AnimatedProperty::LocalScale,
                    {{0, {1, 1, 1}}, {0.1f, {1.4f, 1.4f, 1.4f}}, {0.4f, {1, 1, 1}}});
    };
    animator->AddTransition("Bottom Arrow Trigger", blink("Bottom Arrow", "BottomArrow"));
    animator->AddTransition("Middle Arrow Trigger", blink("Middle Arrow", "MiddleArrow"));
    animator->AddTransition("Top Arrow First Trigger", blink("Top Arrow First", "TopArrow1"));
    animator->AddTransition("Top Arrow Second Trigger", blink("Top Arrow Second", "TopArrow2"));
    animator->AddTransition("Top Arrow Third Trigger", blink("Top Arrow Third", "TopArrow3"));
    animator->AddTransition("Top Arrow Fourth Trigger", blink("Top Arrow Fourth", "TopArrow4"));
    object.AddComponent<ArrowSign>()->animator = animator;
}

void AddBuildingSign(engine::Transform* parent, glm::vec3 local, const EnvironmentModels& models) {
    engine::GameObject& object = TappableProp("BuildingSign", parent, local, {0, 0, 0}, {1.7f, 0.7f, 0.6f});
    engine::Transform* board = Child("Board", &object.GetTransform());
    Show(*board, models.buildingSign, models.lit);
    auto* animator = object.AddComponent<engine::Animator>();
    animator->AddTransition("Has Fallen Trigger",
                            Clip("Has Fallen", "Board", engine::AnimatedProperty::LocalRotation,
                                 {{0, {0, 0, 0}}, {0.3f, {0, 0, 35}}, {0.5f, {0, 0, 25}}, {0.7f, {0, 0, 30}}}));
    object.AddComponent<BuildingSign>()->animator = animator;
}

void BuildEnvironment(engine::GameObject& root, const EnvironmentModels& models) {
    engine::Transform* r = &root.GetTransform();
    auto* env = root.AddComponent<EnvironmentController>();
    auto* start = root.AddComponent<EnvironmentStartPanel>();
    auto* win = root.AddComponent<EnvironmentWinPanel>();

    // The sides beyond the lot's edges; the controller moves the top, right and bottom ones with
    // the lot's size. The kerbs hang off frames that follow the far edges, each turned so that its
    // local x runs along its edge.
    env->topEnvironment = Child("TopEnvironment", r);
    env->rightEnvironment = Child("RightEnvironment", r);
    env->bottomEnvironment = Child("BottomEnvironment", r);
    env->leftEnvironment = Child("LeftEnvironment", r);
    engine::Transform* rightFrame = Child("RightFrame", env->rightEnvironment, {}, {0, 180, 0});
    engine::Transform* bottomFrame = Child("BottomFrame", env->bottomEnvironment, {}, {0, -90, 0});
    env->leftBorder = Child("LeftBorder", r, {-0.25f, 0, 0}, {0, 90, 0});
    env->topBorder = Child("TopBorder", env->topEnvironment, {0, 0, -4.75f});
    env->rightBorder = Child("RightBorder", rightFrame, {4.75f, 0, 0}, {0, 90, 0});
    env->bottomBorder = Child("BottomBorder", bottomFrame, {4.75f, 0, 0}, {0, 90, 0});
    for (engine::Transform* kerb : {env->leftBorder, env->topBorder, env->rightBorder, env->bottomBorder})
        Show(*kerb, models.kerb, models.lit);

    // Town blocks: the top row beyond the top road, the right and bottom rows in their sides'
    // frames, the left row beside the left road (the left side never moves).
    Show(*Child("TopBlocks", env->topEnvironment, {0, 0, 0.4f}), models.blocks[0], models.lit);
    Show(*Child("RightBlocks", env->rightEnvironment, {0.4f, 0, 0}, {0, 90, 0}), models.blocks[1], models.lit);
    Show(*Child("BottomBlocks", env->bottomEnvironment, {0, 0, -0.4f}, {0, 180, 0}), models.blocks[2], models.lit);
    Show(*Child("LeftBlocks", env->leftEnvironment, {-5.25f, 0, 0}, {0, -90, 0}), models.blocks[3], models.lit);

    // The roads run clockwise round the lot; each carries its exit trigger (fitted by the
    // controller to the lot's edge) and is drawn along its frame's +x.
    env->topRoad = Child("TopRoad", r);
    env->rightRoad = Child("RightRoad", r, {}, {0, 90, 0});
    env->bottomRoad = Child("BottomRoad", r, {}, {0, 180, 0});
    env->leftOutRoad = Child("LeftOutRoad", r);
    for (engine::Transform* road : {env->topRoad, env->rightRoad, env->bottomRoad, env->leftOutRoad})
        road->GetGameObject().AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    for (engine::Transform* road : {env->topRoad, env->rightRoad, env->bottomRoad})
        Show(*Child("Asphalt", road), models.road, models.lit);
    // The left road, on the fixed left side, runs up from below the lot.
    Show(*Child("LeftAsphalt", env->leftEnvironment, {-0.25f, 0, -ROAD_WIDTH}, {0, -90, 0}), models.road, models.lit);
    env->leftOutRoadEndPoint = Child("LeftOutRoadEndPoint", r);
    env->bottomRoadEndPoint = Child("BottomRoadEndPoint", r);
    env->rightRoadEndPoint = Child("RightRoadEndPoint", r);
    env->topRoadEndPoint = Child("TopRoadEndPoint", r);

    // The lot's floor: the bay strips show the pattern that cross-fades with the clear look.
    auto pattern = std::make_shared<engine::Material>("parking");
    pattern->SetColor("_Color", models.ground);
    pattern->SetColor("_LineColor", models.bayLine);
    pattern->SetVector(EnvironmentController::TILING_ID, {1.0f, 1.0f, 0.0f, 0.0f});
    pattern->SetFloat(EnvironmentController::BLEND_ID, 1.0f);
    env->parkingPatternMaterial = pattern;
    env->bottomParking = Child("BottomParking", r, {}, {0, 180, 0});
    env->middleParking = Child("MiddleParking", r);
    env->topParking = Child("TopParking", r);
    for (engine::Transform* strip : {env->bottomParking, env->middleParking, env->topParking})
        Show(*strip, models.bayStrip, pattern);

    // The ground everything stands on and the coins land on.
    engine::Transform* floor = Child("Ground", r);
    floor->GetGameObject().SetTag(EnvironmentTemplates::FLOOR_TAG);
    auto* floorBox = floor->GetGameObject().AddComponent<engine::BoxCollider>();
    floorBox->SetCenter({0.0f, -5.0f, 0.0f});
    floorBox->SetSize({FLOOR_SIZE, 10.0f, FLOOR_SIZE});
    Show(*floor, models.floor, pattern);

    engine::Transform* gather = Child("CoinsGatherPoint", r);
    gather->GetGameObject().SetTag(EnvironmentTemplates::COINS_GATHER_POINT_TAG);
    env->coinsGatherTrigger = gather->GetGameObject().AddComponent<engine::BoxCollider>();
    env->coinsGatherTrigger->SetIsTrigger(true);
    env->coinsGatherTrigger->SetSize({1.5f, 3.0f, 1.5f});
    env->coinsGatherTrigger->SetEnabled(false);

    // Tappable props beside the roads, where the camera sees them.
    AddTrafficLight(env->topEnvironment, {-1.2f, 0, 0.2f}, models);
    AddArrowSign(env->bottomEnvironment, {-1.5f, 0, -0.2f}, models);
    AddBuildingSign(env->topEnvironment, {5.7f, 1.6f, 0.9f}, models);
    engine::Transform* rotor = Child("Rotor", env->topEnvironment, {10.7f, 3.5f, 2.0f});
    Show(*rotor, models.rotor, models.lit);
    rotor->GetGameObject().AddComponent<Rotate>();

    // The start panel: title and tap-to-play.
    const glm::vec2 top{0.5f, 1.0f}, middle{0.5f, 0.5f}, bottom{0.5f, 0.0f};
    engine::Transform* startCanvas = LotCanvas("StartCanvas", r);
    start->startCanvas = startCanvas->GetGameObject().GetComponent<engine::Canvas>();
    start->startCanvasGroup = startCanvas->GetGameObject().GetComponent<engine::CanvasGroup>();
    start->startCanvasRect = startCanvas->GetGameObject().GetComponent<engine::RectTransform>();
    start->titleImage = UiChild<engine::Image>("Title", startCanvas, middle, {500.0f, 250.0f});
    start->titleImage->SetSpriteName("ui/title");
    start->tapToPlayText = Label("TapToPlay", startCanvas, {0.5f, 0.25f}, "TAP TO PLAY", 60);
    startCanvas->GetGameObject().SetActive(false);

    // The win panel: headline, coin icon and count, the bonus button standing in the scene.
    engine::Transform* winCanvas = LotCanvas("WinCanvas", r);
    win->winCanvas = winCanvas->GetGameObject().GetComponent<engine::Canvas>();
    win->winCanvasGroup = winCanvas->GetGameObject().GetComponent<engine::CanvasGroup>();
    win->winCanvasGroup->SetAlpha(0.0f);
    win->winCanvasRect = winCanvas->GetGameObject().GetComponent<engine::RectTransform>();
    win->perfectText = Label("Perfect", winCanvas, top, "PERFECT!", 90);
    win->coinImage = UiChild<engine::Image>("Coin", winCanvas, top, {120.0f, 120.0f});
    win->coinImage->SetSpriteName("ui/coin");
    win->coinsText = Label("Coins", winCanvas, top, "", 70);
    win->getX3Button = UiChild<engine::Button>("GetX3", winCanvas, bottom, {400.0f, 130.0f});
    engine::GameObject& button = win->getX3Button->GetGameObject();
    button.AddComponent<engine::Image>()->SetColor({0.2f, 0.75f, 0.3f, 1.0f});
    button.SetLayer(EnvironmentTemplates::WORLD_SPACE_BUTTON_LAYER);
    button.SetTag(EnvironmentTemplates::WORLD_SPACE_BUTTON_TAG);
    win->buttonCollider = button.AddComponent<engine::BoxCollider>();
    win->videoImage = UiChild<engine::Image>("Video", &button.GetTransform(), {0.15f, 0.5f}, {80.0f, 80.0f});
    win->videoImage->SetSpriteName("ui/video");
    win->getX3ButtonText = Label("GetX3Text", &button.GetTransform(), middle, "GET x5", 56);
    win->noThanksText = Label("NoThanks", winCanvas, bottom, "NO, THANKS", 40);
    win->getX3Button->OnClick().Add([env] { env->GetX3Click(); });
    winCanvas->GetGameObject().SetActive(false);
}

}  // namespace

std::string EnvironmentTemplates::TemplateName(int skinId) {
    return "EnvironmentSkin" + std::to_string(skinId) + "/Environment";
}

engine::TemplateRef EnvironmentTemplates::Make(const EnvironmentSkinStyle& style) {
    std::shared_ptr<const EnvironmentModels> models = BuildModels(style);
    return engine::MakeTemplate(TemplateName(style.id),
                                [models](engine::GameObject& root) { BuildEnvironment(root, *models); });
}

void EnvironmentTemplates::Register(Velnora::ContentLibrary& library, const EnvironmentSkinStyle& style) {
    library.RegisterTemplate(Make(style));
}
