/*
 * Fits the scenery to a lot's size and runs the coin count after a win. MakeLayout computes the
 * positions and scales, which Init applies at once and NewLevelTransition reaches by tweens, while
 * LayoutExits places the triggers and end points directly in both cases. A second Init copies the
 * state of another environment, including a count in progress. After a win, ShowWinPanel starts
 * the coin rain and CollectCoin counts up to `winAmountOfCoins`; the bonus video raises that total
 * and lets the same count go on. Awake has to run first, because it finds the panels and creates
 * absent markers.
 */
#include "presentation/environment_controller.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "ads/ads_manager.h"
#include "core/ease.h"
#include "core/tween_extensions.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "gameplay/game_controller.h"
#include "gameplay/scene_contract.h"
#include "gameplay/ui_touch_handler.h"
#include "level/level.h"
#include "presentation/coins_rain.h"
#include "presentation/environment_start_panel.h"
#include "presentation/environment_win_panel.h"
#include "presentation/game_audio_controller.h"

using Velnora::Ease;
namespace TweenExtensions = Velnora::TweenExtensions;

namespace {

constexpr float TRANSITION_DURATION = 0.5f;
constexpr int BONUS_MULTIPLIER = 5;
// Trigger boxes reach from below the ground to above the car roofs.
constexpr float TRIGGER_HEIGHT = 2.0f;
// With the height of 2 the box spans y from -0.5 to 1.5.
constexpr float TRIGGER_CENTRE_Y = 0.5f;

// Where every moved piece goes for a W x H lot. One table for the immediate layout and the
// transition, so the two can never disagree.
struct Layout {
    // World positions, as are the roads and parking strips below; only the borders are placed in
    // their parent's space.
    glm::vec3 topEnvironment, rightEnvironment, bottomEnvironment;
    glm::vec3 leftBorder, topBorder, rightBorder, bottomBorder;  // local
    glm::vec3 leftBorderScale, topBorderScale, rightBorderScale, bottomBorderScale;
    glm::vec3 topRoad, rightRoad, bottomRoad;
    glm::vec3 bottomParking, middleParking, topParking;
    glm::vec3 bottomParkingScale, middleParkingScale, topParkingScale;
};

// Each border keeps one local coordinate it has now and gets half the lot's width or height in the
// other. Since that kept coordinate is written back unchanged, the function can be called again
// and again without the borders drifting.
Layout MakeLayout(const EnvironmentController& env, int width, int height, float middleDepthBase) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The bottom and top strips are placed at z 4.75 and h - 4.75, which leaves h - 9.5 between
    // them for the middle one. For a height of 12 and a base of 0.04 that is 2.54; below 10 rows
    // only the thin base depth remains.
    const float middleDepth = height < 10 ? middleDepthBase : (h - 9.5f) + middleDepthBase;
    Layout layout;
    layout.topEnvironment = {0.0f, 0.0f, h + 5.0f};
    layout.rightEnvironment = {w + 5.0f, 0.0f, h};
    layout.bottomEnvironment = {w, 0.0f, -5.0f};
    layout.leftBorder = {env.leftBorder->LocalPosition().x, 0.0f, h * 0.5f};
    layout.topBorder = {w * 0.5f, 0.0f, env.topBorder->LocalPosition().z};
    layout.rightBorder = {env.rightBorder->LocalPosition().x, 0.0f, h * 0.5f};
    layout.bottomBorder = {env.bottomBorder->LocalPosition().x, 0.0f, w * 0.5f};
    // Borders end short of the corners: a side of 8 gives a length of 6.5. A side of 1 would turn
    // the scale negative.
    layout.leftBorderScale = {h - 1.5f, 1.0f, 1.0f};
    layout.topBorderScale = {w - 1.5f, 1.0f, 1.0f};
    layout.rightBorderScale = {h - 1.5f, 1.0f, 1.0f};
    layout.bottomBorderScale = {w - 1.5f, 1.0f, 1.0f};
    layout.topRoad = {-0.25f, 0.0f, h + 0.25f};
    layout.rightRoad = {w + 0.25f, 0.0f, h + 0.25f};
    layout.bottomRoad = {w + 0.25f, 0.0f, -0.25f};
    layout.bottomParking = {w + 0.25f, 0.0f, 4.75f};
    // Starts 0.02 before the bottom strip's 4.75 and, with a base of 0.04 and a height of 12, ends
    // at 7.27, which is 0.02 past the top strip's 7.25. The lift of 0.01 keeps the overlapping
    // surfaces from lying in the same plane, where they would flicker.
    layout.middleParking = {-0.25f, 0.01f, 4.73f};
    layout.topParking = {-0.25f, 0.0f, (h - 5.0f) + 0.25f};
    layout.bottomParkingScale = {w + 0.5f, 1.0f, 5.0f};
    layout.middleParkingScale = {w + 0.5f, 1.0f, middleDepth};
    layout.topParkingScale = {w + 0.5f, 1.0f, 5.0f};
    return layout;
}

// The division is done in integers on purpose of whole repeats: widths 6, 7 and 8 all give 2. A
// width below 3 gives 0.
glm::vec4 TilingFor(int width) { return {static_cast<float>(width / 3), 1.0f, 0.0f, 0.0f}; }

// Puts the trigger box of `road` over the world box (centre, size), given where the road itself
// stands (or is heading) in the world. The road's own frame may be turned and scaled.
void PlaceTrigger(engine::Transform& road, const glm::vec3& roadPosition, const glm::vec3& centre,
                  const glm::vec3& size) {
    // Only a box added here is made a trigger; one already on the road keeps its own setting.
    // Later calls reuse the box, so a road never collects several.
    auto* box = road.GetGameObject().GetComponent<engine::BoxCollider>();
    if (!box) {
        box = road.GetGameObject().AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
    }
    const glm::quat toLocal = glm::inverse(road.Rotation());
    const glm::vec3 scale = road.LossyScale();
    // The offset is taken from the given position, not from where the road is now. During a
    // transition the box thus rides along with the road and sits on the wanted spot when the road
    // arrives.
    box->SetCenter((toLocal * (centre - roadPosition)) / scale);
    // A turned road swaps axes and can make a size negative, hence the absolute values: 7 x 2 x 2
    // on a road turned by a quarter becomes 2 x 2 x 7. This is exact only for roads turned in
    // quarter steps.
    box->SetSize(glm::abs(toLocal * size) / glm::abs(scale));
}

}  // namespace

void EnvironmentController::Awake() {
    // Both panels are looked up on this same object and may be absent; later uses test for null.
    winPanel = GetComponent<::EnvironmentWinPanel>();
    startPanel = GetComponent<::EnvironmentStartPanel>();
    // The exit along the left edge and the end points are plain markers: made here when the
    // template leaves them out.
    const auto marker = [this](engine::Transform*& field, const char* name) {
        // The field is taken by reference, so the new child is stored in the member itself.
        // GetFinishPosition reads the end points without a null check and relies on this.
        if (!field) field = &engine::GameObject::Create(name, &GetTransform())->GetTransform();
    };
    marker(leftOutRoad, "LeftOutRoad");
    marker(leftOutRoadEndPoint, "LeftOutRoadEndPoint");
    marker(bottomRoadEndPoint, "BottomRoadEndPoint");
    marker(rightRoadEndPoint, "RightRoadEndPoint");
    marker(topRoadEndPoint, "TopRoadEndPoint");
    if (coinsGatherTrigger) {
        coinsGatherTrigger->GetGameObject().SetTag(SceneContract::COINS_GATHER_POINT_TAG);
        coinsGatherTrigger->SetIsTrigger(true);
    }
    if (winPanel && winPanel->getX3Button) {
        // The bonus button is pressed through the touch ray cast at the world-space buttons.
        engine::GameObject& button = winPanel->getX3Button->GetGameObject();
        button.SetTag(SceneContract::WORLD_SPACE_BUTTON_TAG);
        button.SetLayer(SceneContract::WORLD_SPACE_BUTTONS_LAYER);
        engine::Ref<EnvironmentController> self(this);
        // The button's handler holds a Ref and tests it, so a press after this environment is gone
        // does nothing.
        winPanel->getX3Button->OnClick().Add([self] {
            if (self) self->GetX3Click();
        });
    }
}

// Puts everything in place at once, with no tweens. `clear` selects the ground without the pattern
// (blend 1) and fills the start panel; otherwise the pattern shows fully (blend 0) and the panel
// is left as it is.
void EnvironmentController::Init(const Velnora::Level& level, bool clear) {
    const Layout layout = MakeLayout(*this, level.size.x, level.size.y, 0.04f);
    topEnvironment->SetPosition(layout.topEnvironment);
    rightEnvironment->SetPosition(layout.rightEnvironment);
    bottomEnvironment->SetPosition(layout.bottomEnvironment);
    leftBorder->SetLocalPosition(layout.leftBorder);
    topBorder->SetLocalPosition(layout.topBorder);
    rightBorder->SetLocalPosition(layout.rightBorder);
    bottomBorder->SetLocalPosition(layout.bottomBorder);
    leftBorder->SetLocalScale(layout.leftBorderScale);
    topBorder->SetLocalScale(layout.topBorderScale);
    rightBorder->SetLocalScale(layout.rightBorderScale);
    bottomBorder->SetLocalScale(layout.bottomBorderScale);
    topRoad->SetPosition(layout.topRoad);
    rightRoad->SetPosition(layout.rightRoad);
    bottomRoad->SetPosition(layout.bottomRoad);
    bottomParking->SetPosition(layout.bottomParking);
    middleParking->SetPosition(layout.middleParking);
    topParking->SetPosition(layout.topParking);
    bottomParking->SetLocalScale(layout.bottomParkingScale);
    middleParking->SetLocalScale(layout.middleParkingScale);
    topParking->SetLocalScale(layout.topParkingScale);
    LayoutExits(level.size.x, level.size.y);
    // Stays off until ShowWinPanel turns it on for the coin rain.
    if (coinsGatherTrigger) coinsGatherTrigger->SetEnabled(false);

    if (parkingPatternMaterial) parkingPatternMaterial->SetVector(TILING_ID, TilingFor(level.size.x));
    if (clear) {
        if (startPanel) startPanel->Init(level);
        if (parkingPatternMaterial) parkingPatternMaterial->SetFloat(BLEND_ID, 1.0f);
    } else if (parkingPatternMaterial) {
        parkingPatternMaterial->SetFloat(BLEND_ID, 0.0f);
    }
}

// Reaches the new layout in 0.5 s. Borders are tweened in local space and the rest in world space,
// matching the setters used by Init; mixing them up would send a piece to the wrong place wherever
// its parent is not at the origin.
void EnvironmentController::NewLevelTransition(const Velnora::Level& level) {
    const Layout layout = MakeLayout(*this, level.size.x, level.size.y, 0.05f);
    const auto move = [](engine::Transform* target, const glm::vec3& value) {
        TweenExtensions::DOMove(*target, value, TRANSITION_DURATION).SetEasing(Ease::Type::SineInOut);
    };
    const auto localMove = [](engine::Transform* target, const glm::vec3& value) {
        TweenExtensions::DOLocalMove(*target, value, TRANSITION_DURATION).SetEasing(Ease::Type::SineInOut);
    };
    const auto scale = [](engine::Transform* target, const glm::vec3& value) {
        TweenExtensions::DOScale(*target, value, TRANSITION_DURATION).SetEasing(Ease::Type::SineInOut);
    };
    move(topEnvironment, layout.topEnvironment);
    move(rightEnvironment, layout.rightEnvironment);
    move(bottomEnvironment, layout.bottomEnvironment);
    localMove(leftBorder, layout.leftBorder);
    localMove(topBorder, layout.topBorder);
    localMove(rightBorder, layout.rightBorder);
    localMove(bottomBorder, layout.bottomBorder);
    scale(leftBorder, layout.leftBorderScale);
    scale(topBorder, layout.topBorderScale);
    scale(rightBorder, layout.rightBorderScale);
    scale(bottomBorder, layout.bottomBorderScale);
    move(topRoad, layout.topRoad);
    move(rightRoad, layout.rightRoad);
    move(bottomRoad, layout.bottomRoad);
    move(bottomParking, layout.bottomParking);
    move(middleParking, layout.middleParking);
    move(topParking, layout.topParking);
    scale(bottomParking, layout.bottomParkingScale);
    scale(middleParking, layout.middleParkingScale);
    scale(topParking, layout.topParkingScale);
    // Works from the new size and not from the roads' positions, because the tweens started above
    // have yet to move them.
    LayoutExits(level.size.x, level.size.y);
    if (coinsGatherTrigger) coinsGatherTrigger->SetEnabled(false);

    // Tiling changes in whole steps and so is set at once. The blend then starts from the clear
    // look, and the pattern fades in with its final tiling.
    if (parkingPatternMaterial) parkingPatternMaterial->SetVector(TILING_ID, TilingFor(level.size.x));
    StartBlend(1.0f, 0.0f);
}

void EnvironmentController::LayoutExits(int width, int height) {
    // Remembered so that another environment can lay out the same exits in
    // InitRoadsFromRefference.
    exitsSize = {width, height};
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // 0.1 + 1.0 = 1.1, so a box covers the range from 0.1 to 2.1 outside the edge.
    const float across = TRIGGER_GAP + TRIGGER_DEPTH * 0.5f;  // edge to the box centre
    // Along its edge a box reaches half a cell past the lot's corners, so no car slips by it.
    const glm::vec3 horizontal{w + 1.0f, TRIGGER_HEIGHT, TRIGGER_DEPTH};
    const glm::vec3 vertical{TRIGGER_DEPTH, TRIGGER_HEIGHT, h + 1.0f};
    // Only the three road positions are used from this layout, so the depth base passed here has
    // no effect on the exits. They are computed again because the transforms may still be on their
    // way.
    const Layout layout = MakeLayout(*this, width, height, 0.04f);
    PlaceTrigger(*topRoad, layout.topRoad, {w * 0.5f, TRIGGER_CENTRE_Y, h + across}, horizontal);
    PlaceTrigger(*rightRoad, layout.rightRoad, {w + across, TRIGGER_CENTRE_Y, h * 0.5f}, vertical);
    PlaceTrigger(*bottomRoad, layout.bottomRoad, {w * 0.5f, TRIGGER_CENTRE_Y, -across}, horizontal);
    // This marker is moved to the box centre itself, which makes the local centre of its box zero.
    // It is not tweened in a transition.
    if (leftOutRoad) {
        const glm::vec3 leftCentre{-across, TRIGGER_CENTRE_Y, h * 0.5f};
        leftOutRoad->SetPosition(leftCentre);
        PlaceTrigger(*leftOutRoad, leftCentre, leftCentre, vertical);
    }

    // A car turns right onto its road and drives on clockwise round the lot: the end point lies
    // straight ahead in its lane, far enough out to be off screen from any camera framing.
    const float far = 2.0f * (w + h) + 30.0f;
    // For a 6 x 8 lot `far` is 2 * 14 + 30 = 58: the top road ends at x 64, z 10.5, the right one
    // at z -58, the bottom one at x -58 and the left one at z 66.
    if (topRoadEndPoint) topRoadEndPoint->SetPosition({w + far, 0.0f, h + ROAD_LANE});
    if (rightRoadEndPoint) rightRoadEndPoint->SetPosition({w + ROAD_LANE, 0.0f, -far});
    if (bottomRoadEndPoint) bottomRoadEndPoint->SetPosition({-far, 0.0f, -ROAD_LANE});
    if (leftOutRoadEndPoint) leftOutRoadEndPoint->SetPosition({-ROAD_LANE, 0.0f, h + far});
}

// Takes over the look and progress of another environment, so that this one can replace it in the
// middle of a level or a win. The other one must still exist and have been laid out.
void EnvironmentController::Init(EnvironmentController& refference) {
    InitFieldFromRefference(refference);
    InitRoadsFromRefference(refference);
    InitUIFromRefference(refference);
}

// Borders are copied in local space and parking strips in world space, the same split that Init
// uses for a level.
void EnvironmentController::InitFieldFromRefference(const EnvironmentController& refference) {
    leftBorder->SetLocalPosition(refference.leftBorder->LocalPosition());
    topBorder->SetLocalPosition(refference.topBorder->LocalPosition());
    rightBorder->SetLocalPosition(refference.rightBorder->LocalPosition());
    bottomBorder->SetLocalPosition(refference.bottomBorder->LocalPosition());
    leftBorder->SetLocalScale(refference.leftBorder->LocalScale());
    topBorder->SetLocalScale(refference.topBorder->LocalScale());
    rightBorder->SetLocalScale(refference.rightBorder->LocalScale());
    bottomBorder->SetLocalScale(refference.bottomBorder->LocalScale());
    bottomParking->SetPosition(refference.bottomParking->Position());
    middleParking->SetPosition(refference.middleParking->Position());
    topParking->SetPosition(refference.topParking->Position());
    bottomParking->SetLocalScale(refference.bottomParking->LocalScale());
    middleParking->SetLocalScale(refference.middleParking->LocalScale());
    topParking->SetLocalScale(refference.topParking->LocalScale());
    if (parkingPatternMaterial && refference.parkingPatternMaterial) {
        parkingPatternMaterial->SetVector(TILING_ID, refference.parkingPatternMaterial->GetVector(TILING_ID));
        // Copies the blend value of this moment, so the ground does not jump between clear and
        // pattern when the environments change over.
        parkingPatternMaterial->SetFloat(BLEND_ID, refference.parkingPatternMaterial->GetFloat(BLEND_ID));
    }
}

// The left block is left out because its position does not depend on the lot.
void EnvironmentController::InitRoadsFromRefference(const EnvironmentController& refference) {
    topEnvironment->SetPosition(refference.topEnvironment->Position());
    rightEnvironment->SetPosition(refference.rightEnvironment->Position());
    bottomEnvironment->SetPosition(refference.bottomEnvironment->Position());
    topRoad->SetPosition(refference.topRoad->Position());
    rightRoad->SetPosition(refference.rightRoad->Position());
    bottomRoad->SetPosition(refference.bottomRoad->Position());
    // Trigger boxes are stored in the frame of their road, which may be turned or scaled
    // differently here, so they are computed again from the lot size instead of copied. If the
    // other environment had no layout yet, that size would be 0 x 0.
    LayoutExits(refference.exitsSize.x, refference.exitsSize.y);
}

void EnvironmentController::InitUIFromRefference(const EnvironmentController& refference) {
    winAmountOfCoins = refference.winAmountOfCoins;
    // The count in progress goes on in the new environment: without it a skin change while coins
    // are still arriving would never reach the total (and the bonus could be taken twice).
    collectedAmount = refference.collectedAmount;
    additionalCoinsAnimation = refference.additionalCoinsAnimation;
    if (startPanel && refference.startPanel) startPanel->Init(*refference.startPanel);
    if (winPanel && refference.winPanel) winPanel->Init(*refference.winPanel);
    if (coinsGatherTrigger && refference.coinsGatherTrigger) {
        // Carries over whether coins are being counted; without it coins still falling would no
        // longer register here. The position comes from this environment's own panel, whose gather
        // point may lie elsewhere.
        coinsGatherTrigger->SetEnabled(refference.coinsGatherTrigger->Enabled());
        if (winPanel) coinsGatherTrigger->GetTransform().SetPosition(winPanel->CoinGatherPoint());
    }
}

// Panel and ground use the same `blendDuration`, so the panel fades out while the pattern fades
// in.
void EnvironmentController::FirstTap() {
    if (startPanel) startPanel->FadeOut(blendDuration);
    StartBlend(1.0f, 0.0f);
}

void EnvironmentController::BlendToClear() { StartBlend(0.0f, 1.0f); }

void EnvironmentController::StartBlend(float initial, float final) {
    // A new cross-fade replaces one still running, so the two never fight over the ground.
    if (blendRoutine) StopRoutine(blendRoutine);
    blendRoutine = StartRoutine(BlendGround(initial, final));
}

// Linear in time: from 1 to 0 over 0.5 s, the value after 0.2 s is 0.6. The first wait means that
// the frame in which the blend was started does not count towards it.
engine::Routine EnvironmentController::BlendGround(float initial, float final) {
    float time = 0.0f;
    co_await engine::NextFrame{};
    while (true) {
        time += engine::Time::DeltaTime();
        if (parkingPatternMaterial)
            parkingPatternMaterial->SetFloat(BLEND_ID, initial + (time / blendDuration) * (final - initial));
        // The last step usually overshoots, for example to -0.02 at 0.51 s, so the exact end value
        // is written over it. A duration of zero ends here too, in the first pass, and the result
        // of the division is replaced.
        if (time >= blendDuration) {
            if (parkingPatternMaterial) parkingPatternMaterial->SetFloat(BLEND_ID, final);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void EnvironmentController::ShowStartPanel() {
    if (startPanel) startPanel->ShowStartPanel();
}

// The count, the total and the trigger are all made ready before RainCoins, since each coin that
// arrives is measured against them. A flag left from an earlier bonus would make the first full
// count skip the buttons.
void EnvironmentController::ShowWinPanel(const Velnora::Level& level, int amountOfCoins) {
    UITouchHandler::SetEnabled(false);
    additionalCoinsAnimation = false;
    collectedAmount = 0;
    winAmountOfCoins = amountOfCoins;
    if (winPanel) winPanel->Show(level);
    if (coinsGatherTrigger) {
        coinsGatherTrigger->SetEnabled(true);
        if (winPanel) coinsGatherTrigger->GetTransform().SetPosition(winPanel->CoinGatherPoint());
    }
    CoinsRain::RainCoins(winAmountOfCoins);
}

void EnvironmentController::CollectCoin() {
    collectedAmount += 1;
    // Passes a value that climbs with the count: with 10 coins it goes from 0.8 for the first to
    // 1.25 for the last.
    const float fill = static_cast<float>(collectedAmount) / static_cast<float>(winAmountOfCoins);
    GameAudioController::PlayFinalCoinCollect(fill * 0.5f + 0.75f);
    if (winPanel) {
        winPanel->BounceCoin();
        winPanel->SetCoinsAmount(collectedAmount);
    }
    // Reached once for the plain reward and once more if the bonus raises the total: 10 coins show
    // the buttons at 10, then the count goes on to 50. Testing for equality keeps further coins
    // from finishing the count again.
    if (collectedAmount != winAmountOfCoins) return;
    // Only the end of the bonus count pays and moves on by itself. After the plain count nothing
    // is paid yet, because the player still has to choose.
    if (additionalCoinsAnimation) {
        UITouchHandler::SetEnabled(true);
        GameController::CollectCoins(winAmountOfCoins);
        GameController::NextLevel(true);
    } else if (winPanel) {
        winPanel->ShowButtons();
    }
}

void EnvironmentController::GetX3Click() {
    // One press asks for one video. Until it answers no touch on the win screen counts: its answer
    // either runs the bonus count or moves on to the next level, and both enable touch again.
    UITouchHandler::SetEnabled(false);
    engine::Ref<EnvironmentController> self(this);
    AdsManager::ShowRewardBasedVideo(
        [self](bool hasReward) {
            EnvironmentController* env = self.Get();
            if (!env) return;
            if (hasReward) {
                GameController::SetTurnsAfterRewardVideo(0);
                // Must come before the total is multiplied. With 100 coins already counted, 400
                // more fall and the total becomes 500; in the other order 2000 would fall. No
                // payment is made here, as CollectCoin pays the whole total when the count reaches
                // it.
                CoinsRain::RainCoins((BONUS_MULTIPLIER - 1) * env->winAmountOfCoins);
                env->winAmountOfCoins *= BONUS_MULTIPLIER;
                UITouchHandler::SetEnabled(false);
                env->additionalCoinsAnimation = true;
            } else {
                // Without a reward the plain amount is paid at once, with no second rain. The
                // counter of turns grows by one here and goes back to 0 when a video is rewarded.
                GameController::CollectCoins(env->winAmountOfCoins);
                GameController::SetTurnsAfterRewardVideo(GameController::TurnsAfterRewardVideo() + 1);
                GameController::NextLevel(true);
            }
        },
        true);
}

// Pays the full current total on each call, so it should be called once per win.
void EnvironmentController::CollectCoins() { GameController::CollectCoins(winAmountOfCoins); }

// Roads are told apart by pointer. Any transform that is not one of the three named roads, null
// included, gets the end point of the left exit.
glm::vec3 EnvironmentController::GetFinishPosition(const engine::Transform* roadTransform) const {
    if (roadTransform == bottomRoad) return bottomRoadEndPoint->Position();
    if (roadTransform == rightRoad) return rightRoadEndPoint->Position();
    if (roadTransform == topRoad) return topRoadEndPoint->Position();
    return leftOutRoadEndPoint->Position();
}

void EnvironmentController::DisableTop() { topEnvironment->GetGameObject().SetActive(false); }

void EnvironmentController::EnableTop() { topEnvironment->GetGameObject().SetActive(true); }

// Switches off the four blocks. Bringing them all back takes both EnableTop and
// EnableBottomLeftAndRight, since the top block has a switch of its own.
void EnvironmentController::DisableAll() {
    topEnvironment->GetGameObject().SetActive(false);
    bottomEnvironment->GetGameObject().SetActive(false);
    leftEnvironment->GetGameObject().SetActive(false);
    rightEnvironment->GetGameObject().SetActive(false);
}

// Leaves the top block as it is, so a top hidden by DisableTop stays hidden.
void EnvironmentController::EnableBottomLeftAndRight() {
    bottomEnvironment->GetGameObject().SetActive(true);
    leftEnvironment->GetGameObject().SetActive(true);
    rightEnvironment->GetGameObject().SetActive(true);
}
