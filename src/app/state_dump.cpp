/*
 * Builds a JSON snapshot of the running game and writes it to a file. CaptureState gathers the
 * sections through one helper for each larger part, and these read the spawner, the controllers,
 * the screens and the engine's scene objects at the moment of the call. StateDumpText turns the
 * result into text, and WriteStateDump puts that text on disk. Something absent shows up as null,
 * an empty value or a left-out key, depending on the section, so a reader of the dump has to allow
 * for all three.
 */
#include "app/state_dump.h"

#include <algorithm>
#include <fstream>

#include "ads/ads_manager.h"
#include "ads/gdpr_panel.h"
#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/movable_controller.h"
#include "gameplay/obstacle_controller.h"
#include "gameplay/ui_touch_handler.h"
#include "level/level.h"
#include "level/movable_object.h"
#include "level/obstacle.h"
#include "presentation/environment_controller.h"
#include "presentation/hint_controller.h"
#include "presentation/tutorial_controller.h"
#include "services/achievements_screen.h"
#include "services/leaderboard_screen.h"
#include "store/store_controller.h"
#include "store/store_item_ui.h"
#include "store/store_page.h"
#include "store/store_ui_controller.h"
#include "ui/settings_button_base.h"
#include "ui/settings_panel.h"

using nlohmann::json;

namespace {

constexpr std::size_t LOG_LINES_KEPT = 50;

// The two overloads give plain arrays, [x, y, z] or [x, y], chosen by the vector's type.
json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }
json Vec(const glm::vec2& v) { return json::array({v.x, v.y}); }

// The fields shared by cars and obstacles. Callers add their own keys to the returned object, so
// these three names are taken. The scale is the local one, so a scaled parent does not show in it.
json Placement(const engine::Transform& transform) {
    return {{"position", Vec(transform.Position())},
            {"euler", Vec(transform.EulerAngles())},
            {"scale", Vec(transform.LocalScale())}};
}

const char* FinishStageName(FinishSnap::FinishStage stage) {
    switch (stage) {
        case FinishSnap::FinishStage::WAITING: return "WAITING";
        case FinishSnap::FinishStage::MOVING_IN_PARKING: return "MOVING_IN_PARKING";
        case FinishSnap::FinishStage::ROTATING: return "ROTATING";
        case FinishSnap::FinishStage::FINISHING: return "FINISHING";
    }
    // Reached only by a value outside the four cases. A stage added to the enum would be reported
    // as WAITING until it gets a case of its own.
    return "WAITING";
}

json Cars() {
    json cars = json::array();
    const auto& movables = LevelObjectsSpawner::Movables();
    for (std::size_t i = 0; i < movables.size(); ++i) {
        const MovableController* car = movables[i];
        // Empty slots are skipped but still counted by i. With a car in slots 0 and 2 and nothing
        // in slot 1, the array has two entries whose "index" values are 0 and 2, so look a car up
        // by "index" and not by its place in the array.
        if (!car) continue;
        json entry = Placement(car->GetTransform());
        entry["index"] = i;
        // Both links to the level data may be null. The key is still written then, with an empty
        // string.
        entry["kind"] = car->Data() && car->Data()->MovableObject() ? car->Data()->MovableObject()->Name() : "";
        entry["object"] = car->GetGameObject().Name();
        entry["active"] = car->GetGameObject().ActiveInHierarchy();
        entry["isMoving"] = car->IsMoving();
        entry["IsFinishing"] = car->IsFinishing();
        entry["finishStage"] = FinishStageName(car->GetFinishSnap().stage);
        entry["IsInteractable"] = car->IsInteractable();
        cars.push_back(std::move(entry));
    }
    return cars;
}

// Follows the same rules as Cars: empty slots are skipped, "index" is the position in the
// spawner's list, and "kind" is empty when the level data is not there.
json Obstacles() {
    json obstacles = json::array();
    const auto& list = LevelObjectsSpawner::Obstacles();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ObstacleController* obstacle = list[i];
        if (!obstacle) continue;
        json entry = Placement(obstacle->GetTransform());
        entry["index"] = i;
        entry["kind"] = obstacle->Data() && obstacle->Data()->Obstacle() ? obstacle->Data()->Obstacle()->Name() : "";
        entry["active"] = obstacle->GetGameObject().ActiveInHierarchy();
        obstacles.push_back(std::move(entry));
    }
    return obstacles;
}

json Environment() {
    EnvironmentController* environment = LevelController::Environment();
    // The "environment" key stays in the dump with the value null, which tells "no environment"
    // from one with zero coins.
    if (!environment) return nullptr;
    json state = {{"winAmountOfCoins", environment->winAmountOfCoins},
                  {"collectedAmount", environment->collectedAmount}};
    // The first renderer whose material has the blend property decides the value and ends the
    // search. If none has it, "_BlendCoef" is left out rather than written as 0.
    for (auto* renderer : environment->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const auto& material = renderer->SharedMaterial();
        if (material && material->HasProperty(EnvironmentController::BLEND_ID)) {
            state["_BlendCoef"] = material->GetFloat(EnvironmentController::BLEND_ID);
            break;
        }
    }
    // Only direct children are listed, keyed by object name. Children that share a name share a
    // key, and the last one's position is kept.
    json pieces = json::object();
    for (engine::Transform* child : environment->GetTransform().Children())
        pieces[child->GetGameObject().Name()] = Vec(child->Position());
    state["pieces"] = std::move(pieces);
    return state;
}

// Every element of every canvas, by path: active flag, anchored position, text and alpha.
void AddUiElements(engine::Transform& transform, const std::string& path, json& out) {
    engine::GameObject& object = transform.GetGameObject();
    json element = {{"active", object.ActiveInHierarchy()}};
    // The keys from here on depend on the components the object has. A missing "text" means there
    // is no Text component, while an empty string means there is one with nothing in it.
    if (auto* rect = object.GetComponent<engine::RectTransform>())
        element["anchoredPosition"] = Vec(rect->AnchoredPosition());
    if (auto* text = object.GetComponent<engine::Text>()) element["text"] = text->GetText();
    if (auto* group = object.GetComponent<engine::CanvasGroup>()) element["alpha"] = group->Alpha();
    // The result is flat: a button inside a panel is stored under one key such as
    // "Canvas/Panel/Button", not as nested objects. Siblings with the same name get the same path,
    // so the later one replaces the earlier. The recursion below passes the same out object down.
    out[path] = std::move(element);
    for (engine::Transform* child : transform.Children())
        AddUiElements(*child, path + "/" + child->GetGameObject().Name(), out);
}

json Ui(engine::Engine& engine) {
    json ui = json::object();
    for (auto* canvas : engine.FindObjectsOfType<engine::Canvas>(true)) {
        engine::Transform& transform = canvas->GetTransform();
        // Nested canvases are part of their root's tree.
        bool nested = false;
        // Looks at every ancestor up to the root, so a canvas counts as nested even with plain
        // objects between it and the outer canvas. Without this test its elements would appear
        // twice: once under the root's path and once under a path starting at its own name.
        for (engine::Transform* up = transform.Parent(); up; up = up->Parent())
            nested |= up->GetGameObject().GetComponent<engine::Canvas>() != nullptr;
        if (!nested) AddUiElements(transform, canvas->GetGameObject().Name(), ui);
    }
    return ui;
}

// The game services' leaderboard screen: whether it is up, the board and the rows it shows while it is.
json LeaderboardScreenState(engine::Engine& engine) {
    const LeaderboardScreen* screen = engine.FindObjectOfType<LeaderboardScreen>(true);
    // A null screen counts as closed. The code below reads through the pointer only when open is
    // true, so this test also guards those reads.
    const bool open = screen && screen->IsOpen();
    json rows = json::array();
    // There is at most one row, the player's own, and its rank is the constant 1. The score is
    // dereferenced, so it has to be tested first; an open screen without a score gives an empty
    // list.
    if (open && screen->PlayerScore())
        rows.push_back({{"rank", 1}, {"player", LeaderboardScreen::PLAYER_NAME}, {"score", *screen->PlayerScore()}});
    return {{"open", open}, {"board", open ? screen->Board() : ""}, {"rows", std::move(rows)}};
}

// The ads consent window: whether it is up, and the choice stored (null before the first): whether
// the player accepted personalised ads.
json ConsentWindowState() {
    // The stored flag is written inverted: a stored true comes out as "personalisedAds" false.
    // Before any choice is stored the value is null, so a reader must not treat null as a refusal.
    // Both arms are wrapped in json to give the conditional a single type.
    return {{"open", GDPRPanel::IsPanelOpened()},
            {"personalisedAds", AdsManager::IsGDPRStateExist() ? json(!AdsManager::GetGDPRState()) : json(nullptr)}};
}

json Store() {
    // The saved data is read only once the store is initialised; until then the whole section is
    // null.
    if (!StoreController::IsInitialized()) return nullptr;
    const StoreSaveData& saved = StoreController::SavedData();
    return {{"unlockedProductsIds", saved.unlockedProductsIds},
            {"selectedCharacterSkinId", saved.selectedCharacterSkinId},
            {"selectedEnvironmentSkinId", saved.selectedEnvironmentSkinId},
            {"selectedCoinsTabSkinId", saved.selectedCoinsTabSkinId}};
}

// The store screen as a player sees it: open or not, the category and page on screen, every tile
// of the current category with what it shows, the preview, the balance it shows and whether it
// takes presses now.
json StoreScreen() {
    // Null means there is no store screen object at all. When there is one, the fields below are
    // filled in whether it is open or not, so check "open" before taking them as visible.
    StoreUIController* screen = StoreUIController::instance;
    if (!screen) return nullptr;
    json pages = json::array();
    // Each page adds one array, even an empty one, so a position in "pages" is the page's position
    // in pagesList.
    for (StorePage* page : StoreUIController::pagesList) {
        json tiles = json::array();
        for (StoreItemUI* tile : page->StoreItemsList()) {
            const StoreProduct* product = tile->ProductRef();
            // Tiles without a product are dropped, so an entry's place in its array can be lower
            // than the tile's place on the page. Identify tiles by "productId".
            if (!product) continue;
            tiles.push_back({{"productId", product->ID()},
                             {"name", product->ProductName()},
                             {"owned", StoreController::IsProductUnlocked(*product)},
                             {"selected", StoreController::GetSelectedProductSkinID(product->Type()) == product->ID()},
                             {"highlighted", tile->IsHighlighted()},
                             {"picture", tile->productImage ? tile->productImage->SpriteName() : ""}});
        }
        pages.push_back(std::move(tiles));
    }
    // A null object reads as false, the same as a hidden one.
    const auto activeObject = [](const engine::GameObject* object) { return object && object->ActiveInHierarchy(); };
    return {{"open", StoreUIController::IsOpen()},
            {"CurrentProductType", static_cast<int>(StoreUIController::CurrentProductType())},
            {"currentPageIndex", StoreUIController::currentPageIndex},
            {"pagesAmount", StoreUIController::pagesAmount},
            {"pages", std::move(pages)},
            {"closedSkinsOnCurrentPageIndexes", StoreUIController::closedSkinsOnCurrentPageIndexes},
            {"previewSprite", screen->previewImage ? screen->previewImage->SpriteName() : ""},
            {"coinsText", screen->coinsAmountText ? screen->coinsAmountText->GetText() : ""},
            {"unlockRandomShown", activeObject(screen->unlockRandomButtonObject)},
            {"unlockRandomPrice", screen->unlockRandomPriceText ? screen->unlockRandomPriceText->GetText() : ""},
            {"tab3ContentShown", activeObject(screen->tab3Content)},
            {"CanInteract", StoreUIController::CanInteract()},
            {"isAnimationRunning", StoreUIController::isAnimationRunning}};
}

// The game services' achievements screen: whether it is up, and what it lists while it is.
json AchievementsScreenState(engine::Engine& engine) {
    const AchievementsScreen* screen = engine.FindObjectOfType<AchievementsScreen>(true);
    // As with the leaderboard, a screen that is absent or closed gives "open" false and no rows,
    // and the pointer is used only when this is true.
    const bool open = screen && screen->IsOpen();
    json rows = json::array();
    if (open)
        for (const AchievementRow& row : screen->Rows())
            rows.push_back({{"id", row.id}, {"title", row.title}, {"unlocked", row.unlocked}});
    return {{"open", open}, {"rows", std::move(rows)}};
}

// The settings column: unfolded or moving, and each option in the panel's order, shown or not,
// whether it applies, and the picture it shows (null for a missing button).
json SettingsPanelState() {
    const Velnora::SettingsPanel* panel = Velnora::SettingsPanel::Instance();
    if (!panel) return nullptr;
    json buttons = json::array();
    for (const auto& info : panel->SettingsButtonsInfo()) {
        const Velnora::SettingsButtonBase* button = info.SettingsButton();
        // A null entry keeps the place of a missing button, so the entries after it still match
        // the panel's order.
        if (!button) {
            buttons.push_back(nullptr);
            continue;
        }
        // The image is optional: null means the button has no Image component, unlike the store's
        // fields, which use an empty string when the image is absent.
        const auto* image = button->GetComponent<engine::Image>();
        buttons.push_back({{"name", button->Name()},
                           {"shown", button->GetGameObject().ActiveInHierarchy()},
                           {"active", button->IsActive()},
                           {"sprite", image ? json(image->SpriteName()) : json(nullptr)}});
    }
    return {{"unfolded", panel->IsActiveSettingsButton()},
            {"animating", panel->isAnimationActive},
            {"panelActive", Velnora::SettingsPanel::IsPanelActive()},
            {"buttons", std::move(buttons)}};
}

json LastLogLines() {
    auto lines = engine::Log::Lines();
    json out = json::array();
    std::size_t first = lines.size() > LOG_LINES_KEPT ? lines.size() - LOG_LINES_KEPT : 0;
    for (std::size_t i = first; i < lines.size(); ++i)
        out.push_back({{"level", engine::ToString(lines[i].level)}, {"text", lines[i].text}});
    return out;
}

// The hint: its stage and, while one is shown, the car (as `swipe-car` counts the cars on the
// field, and as the level lists them), the way to swipe it on the screen and along the car, the
// barrier to wait for (and whether it stands as the swipe needs it now) and the length of the
// clearing order it starts.
json HintState() {
    json hint = {{"stage", HintController::StageName(HintController::CurrentStage())}};
    const HintController::Hint* shown = HintController::Current();
    // With no hint shown the section holds only "stage", so a reader must test for the other keys
    // before using them.
    if (!shown) return hint;
    const auto& cars = LevelObjectsSpawner::Movables();
    // The position in the spawner's list is the same number Cars writes as "index": a match in the
    // third slot gives 2. If the hinted car is not in the list the result is -1, which `swipe-car`
    // would refuse as an index.
    const auto found = std::find(cars.begin(), cars.end(), HintController::HintedCar());
    hint["car"] = found == cars.end() ? -1 : static_cast<int>(found - cars.begin());
    hint["levelCar"] = shown->swipe.car;
    hint["direction"] = HintController::DirectionName(shown->screenDirection);
    hint["forwards"] = shown->swipe.forwards;
    hint["leaves"] = shown->swipe.leaves;
    hint["barrier"] = shown->swipe.barrier;
    // A negative barrier means the swipe waits for none, and "barrierOpen" is then left out
    // instead of being given a value that means nothing.
    if (shown->swipe.barrier >= 0) hint["barrierOpen"] = shown->swipe.barrierOpen;
    hint["ready"] = HintController::ReadyToSwipe();
    hint["swipesLeft"] = shown->swipesLeft;
    hint["shortest"] = shown->shortest;
    return hint;
}

// The networks serving each format and the rewarded videos asked for and answered.
json Ads() {
    json ads = {{"rewardedRequests", AdsManager::RewardedVideoRequests()},
                {"rewardedAnswers", AdsManager::RewardedVideoAnswers()}};
    // The two counters are always written, but "networks" appears only when there are settings to
    // read.
    if (const AdsData* settings = AdsManager::Settings())
        ads["networks"] = {{"banner", ToString(settings->bannerType)},
                           {"interstitial", ToString(settings->interstitialType)},
                           {"rewardedVideo", ToString(settings->rewardedVideoType)}};
    return ads;
}

}  // namespace

// The top-level key names are set here, so anything that reads dumps depends on these strings.
// nlohmann::json keeps object keys sorted, so the order of the assignments does not affect the
// order in the file.
json CaptureState(engine::Engine& engine) {
    json state;
    state["frame"] = engine::Time::FrameCount();
    state["time"] = engine::Time::ScaledTime();
    state["game"] = {{"CurrentLevelId", GameController::CurrentLevelId()},
                     {"ActualLevelId", GameController::ActualLevelId()},
                     {"CoinsCount", GameController::CoinsCount()},
                     {"CarsSkinId", GameController::CarsSkinId()},
                     {"EnvironmentSkinId", GameController::EnvironmentSkinId()},
                     {"StartStage", GameController::StartStage()},
                     {"WinStage", GameController::WinStage()},
                     {"TurnsAfterRewardVideo", GameController::TurnsAfterRewardVideo()}};
    state["touch"] = {{"Enabled", UITouchHandler::Enabled()}, {"CanReplay", UITouchHandler::CanReplay()}};
    json level = {{"cars", Cars()}, {"obstacles", Obstacles()}};
    // Without a current level "size" is left out, but "cars" and "obstacles" are still written,
    // because they come from the spawner's lists and not from the level.
    if (const Velnora::Level* current = LevelController::CurrentLevel())
        level["size"] = json::array({current->Size().x, current->Size().y});
    state["level"] = std::move(level);
    // With no main camera the key is absent altogether, unlike "environment" or "store", which
    // stay in the dump as null.
    if (engine::Camera* camera = engine::Camera::Main())
        state["camera"] = {{"position", Vec(camera->GetTransform().Position())},
                           {"euler", Vec(camera->GetTransform().EulerAngles())},
                           {"fieldOfView", camera->FieldOfView()}};
    state["environment"] = Environment();
    state["ui"] = Ui(engine);
    state["hint"] = HintState();
    state["tutorial"] = {{"Active", TutorialController::Active()},
                         {"CurrentStepId", TutorialController::CurrentStepId()}};
    state["leaderboardScreen"] = LeaderboardScreenState(engine);
    state["consentWindow"] = ConsentWindowState();
    state["store"] = Store();
    state["storeScreen"] = StoreScreen();
    state["achievementsScreen"] = AchievementsScreenState(engine);
    state["settingsPanel"] = SettingsPanelState();
    state["ads"] = Ads();
    state["log"] = LastLogLines();
    return state;
}

std::string StateDumpText(engine::Engine& engine) {
    // Log lines and names may hold bytes that are not UTF-8 (a damaged file's text, a path):
    // they are written as U+FFFD rather than failing the whole dump.
    return CaptureState(engine).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void WriteStateDump(const std::filesystem::path& file, engine::Engine& engine) {
    // A bare name such as state.json has an empty parent path, so there is no folder to create.
    // Folders that already exist are left alone, and a failure to create one throws before any
    // state is captured.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // The full text is built before WriteAtomic is called, so an exception while capturing leaves
    // an earlier dump of the same name untouched.
    engine::files::WriteAtomic(file, StateDumpText(engine));
}
