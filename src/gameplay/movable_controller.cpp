/*
 * Drives one car from swipe to exit. TryMove sets direction and flags, FixedUpdate builds up speed
 * and moves the car, and then either a collision snaps it to the grid and plays a recoil, or a
 * trigger hands it to the MoveToFinish routine. The flags isMoving, isCollisionMovement and
 * isFinishing decide who may write the position: FixedUpdate stands back while a routine does. The
 * route saves each stage in finishSnap, so a restored car can resume there. Level questions go
 * through levelHooks, and Disable ends all of this before the car is reused.
 */
#include "gameplay/movable_controller.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "core/tween.h"
#include "core/tween_extensions.h"
#include "engine/base/statics.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "gameplay/level_controller.h"
#include "gameplay/obstacle_controller.h"
#include "gameplay/scene_contract.h"
#include "level/level.h"
#include "level/movable_object.h"
#include "level/placement.h"
#include "presentation/game_audio_controller.h"

using Stage = FinishSnap::FinishStage;

const int MovableController::ALBEDO_ID = engine::ShaderProperties::PropertyToID("_Albedo");
const int MovableController::GRAYSCALE_INTENSITY_ID = engine::ShaderProperties::PropertyToID("_GrayscaleIntensity");

namespace {

// The values are matched to the fields of LevelHooks by position, so both orders must change
// together.
MovableController::LevelHooks LevelControllerHooks() {
    return {&LevelController::CurrentLevel, &LevelController::GetFinishPosition,
            &LevelController::IsOtherFinishingMovableClose, &LevelController::MovableFinished};
}

// The body's lean and recoil.
constexpr float RECOIL_DISTANCE = 0.3f;
constexpr float RECOIL_HALF_DURATION = 0.075f;
// The shine of an accepted swipe.
constexpr engine::Color SHINE_COLOR{0.4f, 0.4f, 0.4f, 0.4f};
constexpr float SHINE_HALF_DURATION = 0.2f;
// The lurch of a car waiting for another to pass.
constexpr float LURCH_DISTANCE = 0.3f;
constexpr float LURCH_HALF_DURATION = 0.15f;
constexpr float WAIT_INTERVAL = 0.5f;

// Compares with a tolerance because angles read back from a transform are seldom exact. It does
// not wrap, so callers test 0 and 360 separately.
bool IsYaw(float yaw, float heading) { return std::abs(yaw - heading) < 0.01f; }

// Halves to the even neighbour.
float RoundHalfEven(float value) { return std::nearbyint(value); }

}  // namespace

MovableController::LevelHooks MovableController::levelHooks = LevelControllerHooks();
static engine::StaticReset resetMovableHooks([] { MovableController::levelHooks = LevelControllerHooks(); });

const Velnora::Level* MovableController::CurrentLevel() { return levelHooks.currentLevel(); }

void MovableController::Awake() {
    propertyBlock.Clear();
    isInteractable = true;
}

void MovableController::Start() {
    rb = GetComponent<engine::Rigidbody>();
    isCollisionMovement = false;
    isTilting = false;
    isWaitingForOtherCarToPass = false;
}

// The stored offset is what SnapToGrid later uses to find the grid again, so it must come from the
// same placement as the position. The leading :: reaches the free function that this method's name
// hides. With no level the height is taken as 0.
void MovableController::PlaceOnGrid(const Velnora::MovableObjectData& placed) {
    const Velnora::Level* level = CurrentLevel();
    const Placement placement =
        ::PlaceOnGrid(placed.Position(), placed.Angle(), placed.MovableObject()->Size(), level ? level->Size().y : 0);
    SetEuler(placement.euler);
    offset = placement.offset;
    SetPosition(placement.position);
}

// Leaves isFinishing and isTilting as they are; Disable clears them when a car is taken off the
// field, so a reused car should have passed through it.
void MovableController::Init(const Velnora::MovableObjectData& placed) {
    data = &placed;
    PlaceOnGrid(placed);
    isMoving = false;
    speed = 0.0f;
    movementDirection = glm::vec3(0.0f);
    isInteractable = true;
    ApplyGrayscale(0.0f);
    isCollisionMovement = false;
}

void MovableController::Init(const State& state, const Velnora::MovableObjectData& placed) {
    data = &placed;
    speed = state.speed;
    offset = state.offset;
    movementDirection = state.movementDirection;
    isMoving = state.isMoving;
    isFinishing = state.isFinishing;
    isMovingBackwards = state.isMovingBackwards;
    // Speed, direction and snap must be in place before the route starts below, since its routines
    // read the members and the turns divide by speed.
    finishSnap = state.finishSnap;
    if (!state.isFinishing) {
        SetPosition(state.position);
        SetEuler(state.euler);
    } else {
        // A leaving car goes back to where its current stage began, not to where it was when the
        // snapshot was taken, because the resumed stage is played from its start.
        SetPosition(finishSnap.position);
        SetEuler(finishSnap.euler);
        StartRoutine(MoveToFinish(finishSnap));
    }
    road.Reset();
    isInteractable = true;
    ApplyGrayscale(0.0f);
    isCollisionMovement = false;
}

MovableController::State MovableController::CreateState() const {
    // Filled by position, so the order must follow the fields of State.
    return {Position(),  Euler(),           speed,     offset, movementDirection, isMoving,
            isFinishing, isMovingBackwards, finishSnap};
}

void MovableController::TryMove(glm::vec2 delta) {
    // A leaving car keeps to its route: starting it again from speed 0 would stall its turn.
    if (isCollisionMovement || isFinishing || !data) return;
    // Angles 0 and 180 stand along z, 90 and 270 along x; the swipe component across the car's
    // axis is ignored.
    const bool alongZ = data->Angle() % 180 == 0;
    const glm::vec3 axis = alongZ ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const float deciding = alongZ ? delta.y : delta.x;
    // The delta runs from the current point back to the press, hence the flipped sign. For a car
    // along x pressed at 300 and dragged to 340, delta.x is -40 and the car drives towards +x. A
    // zero component also picks the positive axis.
    movementDirection = deciding > 0.0f ? -axis : axis;
    // Driving against its own forward vector means reversing, which later selects the exit point,
    // the turn and the bumper that shows the hit.
    isMovingBackwards = !ExitRoute::SameDirection(movementDirection, GetTransform().Forward());
    speed = 0.0f;
    isMoving = true;
    Shine();
    GameAudioController::VibrateShort();
}

void MovableController::FixedUpdate() {
    if (!isMoving) return;
    const float step = engine::Time::FixedDeltaTime();
    // The cap stops the last step from overshooting: with the default values and a step of 0.02 s,
    // speed grows by 0.8 per step and reaches 20 after half a second.
    if (speed < maxSpeed) speed = std::min(speed + acceleration * step, maxSpeed);
    // Speed is raised before this return on purpose of the exit routines, which move the car
    // themselves but take their pace from it. A car waiting for another to pass therefore gathers
    // speed while standing.
    if (isFinishing || isCollisionMovement) return;
    SetPosition(Position() + movementDirection * speed * step);
}

void MovableController::OnCollisionEnter(const engine::Collision& collision) {
    // The moving car handles the contact for both sides; a standing car ignores its own callback
    // and is wobbled through Collide.
    if (isFinishing || !isMoving || !collision.gameObject) return;
    const bool hitObstacle = collision.gameObject->Layer() == SceneContract::OBSTACLES_LAYER;
    if (hitObstacle) {
        if (auto* obstacle = collision.gameObject->GetComponentInParent<ObstacleController>();
            obstacle && !obstacle->IsTilting())
            obstacle->Collide(movementDirection);
    } else if (!collision.collider ||
               !collision.collider->GetGameObject().CompareTag(SceneContract::WORLD_SPACE_BUTTON_TAG)) {
        // Cars that are driving or already wobbling are left alone, so two cars that meet while
        // moving each recoil without wobbling the other.
        if (auto* car = collision.gameObject->GetComponentInParent<MovableController>();
            car && car != this && !car->IsTilting() && !car->IsMoving())
            car->Collide(movementDirection);
    }
    // During a recoil, further contacts may still wobble what they touch, as above, but they start
    // no second recoil or sound.
    if (isCollisionMovement) return;

    if (hitObstacle) {
        GameAudioController::PlayObstacleHitAudio();
    } else {
        if (hitParticle) {
            engine::Transform& bumper = hitParticle->GetTransform();
            const glm::vec3 local = bumper.LocalPosition();
            // Taking the absolute value first makes the sign depend on this hit alone, not on the
            // side left by the previous one.
            bumper.SetLocalPosition({local.x, local.y, isMovingBackwards ? -std::abs(local.z) : std::abs(local.z)});
            hitParticle->Play();
        }
        GameAudioController::PlayHornShortAudio();
    }
    if (rb) rb->SetVelocity(glm::vec3(0.0f));
    engine::Ref<MovableController> self(this);
    // isMoving is held until the next physics update, so other contacts reported in the same step
    // still pass the check at the top. The weak reference covers a car destroyed in the meantime.
    Velnora::Tween::NextFrame(
        [self] {
            if (MovableController* car = self.Get()) car->isMoving = false;
        },
        1, false, Velnora::TweenType::PhysicsUpdate);
    // Snapping comes first because the recoil takes the resulting position as its resting place.
    // The flag then keeps FixedUpdate, TryMove and triggers from interfering until the recoil
    // ends.
    SnapToGrid();
    isCollisionMovement = true;
    StartRoutine(CollisionMovement(Position()));
    GameAudioController::VibrateShort();
}

void MovableController::SnapToGrid() {
    // The grid position nearest to a point a third of a cell behind the place of contact.
    const glm::vec3 position = Position();
    // With offset 0.5, direction +1 and contact at 7.4, 7.4 - 0.5 - 0.333 gives 6.567, which
    // rounds to 7 and puts the car at 7.5. Contact at 7.2 gives 6.367 and puts it back at 6.5.
    // Across the direction of travel the shift is zero, so the nearest place is taken.
    const float anchorX = RoundHalfEven(position.x - offset.x - movementDirection.x / 3.0f);
    const float anchorZ = RoundHalfEven(position.z - offset.z - movementDirection.z / 3.0f);
    SetPosition({offset.x + anchorX, offset.y, offset.z + anchorZ});
}

engine::Routine MovableController::CollisionMovement(glm::vec3 snapped) {
    glm::vec3 from = snapped;
    // First a push of 0.3 towards the thing that was hit, then the way back.
    const std::array<glm::vec3, 2> targets{snapped + movementDirection * RECOIL_DISTANCE, snapped};
    for (const glm::vec3& to : targets) {
        float elapsed = 0.0f;
        while (elapsed < RECOIL_HALF_DURATION) {
            elapsed += engine::Time::DeltaTime();
            // The fraction is not clamped and may pass 1: at 0.016 s per frame the fifth frame
            // gives 0.08 / 0.075, so the car stands 0.32 away instead of 0.3. The next leg starts
            // from that actual position to avoid a jump.
            SetPosition(from + (to - from) * (elapsed / RECOIL_HALF_DURATION));
            co_await engine::NextFrame{};
        }
        from = Position();
    }
    // Removes the overshoot of the last frame, so the car rests exactly on the grid before it may
    // be swiped again.
    SetPosition(snapped);
    isCollisionMovement = false;
}

void MovableController::Collide(glm::vec3 direction) {
    isTilting = true;
    const float yaw = Euler().y;
    // The signs turn the world direction of the push into tilts that fit the car's heading. At yaw
    // 0, a is -1 and b is 1, so a push along +x gives 0 for the first tilt and 1 for the second.
    const float a = IsYaw(yaw, 90) || IsYaw(yaw, 270) ? 1.0f : -1.0f;
    const float b = IsYaw(yaw, 180) || IsYaw(yaw, 0) || IsYaw(yaw, 360) ? 1.0f : -1.0f;
    // OnCollisionEnter skips a car that is tilting, so without a body to wobble the flag must be
    // dropped at once, or later hits would be ignored.
    if (collidablePart)
        StartRoutine(CollisionWobble(GetTransform(), *collidablePart, direction.z * a, direction.x * b, 90.0f,
                                     {0.0f, 90.0f, 0.0f}, isTilting));
    else isTilting = false;
}

void MovableController::SetInteractable(bool interactable) {
    // An unchanged value must not start the fade again, since it would first jump back to the
    // opposite shade. The flag itself switches at once, ahead of the colour.
    if (interactable == isInteractable) return;
    isInteractable = interactable;
    StartRoutine(Tint(!interactable));
}

engine::Routine MovableController::Tint(bool toGrey) {
    float elapsed = 0.0f;
    while (elapsed < 1.0f) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
        // The fade lasts one second, so the elapsed time serves directly as the intensity.
        ApplyGrayscale(toGrey ? elapsed : 1.0f - elapsed);
    }
}

void MovableController::ApplyGrayscale(float intensity) {
    // Grey-out and glow share one property block. Changing one value and sending the whole block
    // keeps the other, which a fresh block would lose.
    propertyBlock.SetFloat(GRAYSCALE_INTENSITY_ID, intensity);
    if (movableRenderer) movableRenderer->SetPropertyBlock(propertyBlock);
}

void MovableController::SetGlow(engine::Color color) {
    propertyBlock.SetColor(ALBEDO_ID, color);
    if (movableRenderer) movableRenderer->SetPropertyBlock(propertyBlock);
}

void MovableController::Shine() {
    // The tweens may outlive the car, so each step looks it up through the reference and does
    // nothing once it is gone.
    engine::Ref<MovableController> self(this);
    auto apply = [self](engine::Color color) {
        if (MovableController* car = self.Get()) car->SetGlow(color);
    };
    Velnora::Tween::DoColor(engine::Color::Clear(), SHINE_COLOR, SHINE_HALF_DURATION, apply)
        .SetEasing(Velnora::Ease::Type::SineOut)
        .OnComplete([apply] {
            // The fade-out is started from the completion of the fade-in, so the two do not write
            // the colour at the same time; together they take 0.4 s.
            Velnora::Tween::DoColor(SHINE_COLOR, engine::Color::Clear(), SHINE_HALF_DURATION, apply)
                .SetEasing(Velnora::Ease::Type::SineIn)
                .OnComplete([apply] { apply(engine::Color::Clear()); });
        });
}

void MovableController::Disable() {
    // A wobble cut short leaves the body at rest, so the pooled car comes back straight.
    if (isTilting && collidablePart) collidablePart->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    GetGameObject().SetActive(false);
    isMoving = false;
    isFinishing = false;
    isCollisionMovement = false;
    isTilting = false;
    // Comes after the state has been reset, because this call can be reached from within the car's
    // own exit routine, which it ends.
    StopAllRoutines();
}

void MovableController::OnTriggerEnter(engine::Collider& other) {
    // The first trigger entered while driving becomes the road; later ones are ignored, and so is
    // one touched by the push of a recoil.
    if (!isMoving || isFinishing || isCollisionMovement) return;
    // Set before the routine starts so that FixedUpdate stops moving the car. The road must
    // likewise be stored before the hook is asked for its finish position.
    isFinishing = true;
    road = &other.GetGameObject();
    StartRoutine(MoveToFinish(levelHooks.finishPosition(Road())));
    GameAudioController::PlayDrivingAwayAudio();
}

engine::Routine MovableController::MoveToFinish(glm::vec3 finishPosition) {
    finishSnap.finishPosition = finishPosition;
    // A snapshot taken while the car waits thus already holds a valid stage and place.
    finishSnap.Save(Stage::WAITING, Position(), Euler());
    co_await MoveToFinish(finishSnap);
}

// `snap` is a copy that keeps the stage at which the route was entered, while finishSnap advances
// with each Save. The comparisons rely on the stages being ordered: entering at ROTATING skips the
// wait and the straight drive, then runs the turn and the final stretch.
engine::Routine MovableController::MoveToFinish(FinishSnap snap) {
    if (snap.stage <= Stage::WAITING) co_await IsOtherFinishingMovableClose();
    if (snap.stage <= Stage::MOVING_IN_PARKING) {
        if (exhaustParticle) exhaustParticle->Play();
        const Velnora::Level* level = CurrentLevel();
        // The exit point is worked out from the present position, so a car resumed in this stage
        // gets its own straight path to the turn.
        const glm::vec3 exitPoint = ExitRoute::ExitPoint(movementDirection, isMovingBackwards, Position(),
                                                         level ? level->Size() : glm::ivec2(0));
        finishSnap.Save(Stage::MOVING_IN_PARKING, Position(), Euler());
        co_await MoveToTarget(exitPoint, false);
    }
    if (snap.stage <= Stage::ROTATING) {
        finishSnap.Save(Stage::ROTATING, Position(), Euler());
        if (isMovingBackwards) co_await BeckwardsCircle();
        else co_await MoveInCircle();
    }
    if (snap.stage <= Stage::FINISHING) {
        finishSnap.Save(Stage::FINISHING, Position(), Euler());
        co_await MoveToTarget(finishSnap.finishPosition, true);
    }
    if (exhaustParticle) exhaustParticle->Stop();
    isFinishing = false;
    // Last: the level controller takes the car off the field, which ends this routine.
    levelHooks.movableFinished(*this);
}

engine::Routine MovableController::IsOtherFinishingMovableClose() {
    // The question is repeated every half second until the way is free. The lurch takes 0.15 s
    // each way, 0.3 s in all, so the body is normally back at rest before its position is read
    // again as the new resting place.
    while (levelHooks.isOtherFinishingMovableClose(*this)) {
        isWaitingForOtherCarToPass = true;
        if (collidablePart) {
            // The body lurches towards the road and back.
            const glm::vec3 rest = collidablePart->LocalPosition();
            const float towardsRoad = isMovingBackwards ? -1.0f : 1.0f;
            engine::Ref<engine::GameObject> body(&collidablePart->GetGameObject());
            Velnora::TweenExtensions::DOLocalMove(*collidablePart, rest + glm::vec3(0, 0, LURCH_DISTANCE * towardsRoad),
                                                  LURCH_HALF_DURATION)
                .SetEasing(Velnora::Ease::Type::QuadOut)
                .OnComplete([body, rest] {
                    if (engine::GameObject* part = body.Get())
                        Velnora::TweenExtensions::DOLocalMove(part->GetTransform(), rest, LURCH_HALF_DURATION)
                            .SetEasing(Velnora::Ease::Type::SineInOut);
                });
        }
        GameAudioController::PlayHornShortAudio();
        co_await engine::WaitSeconds{WAIT_INTERVAL};
    }
    isWaitingForOtherCarToPass = false;
}

engine::Routine MovableController::MoveToTarget(glm::vec3 target, bool final) {
    co_await engine::NextFrame{};
    while (true) {
        const glm::vec3 position = Position();
        const glm::vec3 toTarget = target - position;
        const float distance = glm::length(toTarget);
        const float step = speed * engine::Time::DeltaTime();
        // Landing on the target when the step covers the remaining distance prevents overshooting
        // and circling back. At speed 20 and 0.016 s the step is 0.32, so a car 0.2 away is put
        // right on it. The zero check keeps the division valid.
        SetPosition(distance <= step || distance == 0.0f ? target : position + toTarget / distance * step);
        // The final stretch ends as soon as the car is out of view, usually short of the target.
        // Without a renderer it drives all the way and the finish sound is not played.
        if (final && movableRenderer && !movableRenderer->IsVisible()) {
            GameAudioController::PlayFinishAudio();
            co_return;
        }
        if (glm::length(target - Position()) <= 0.001f) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine MovableController::MoveInCircle() {
    using ExitRoute::CIRCLE_RADIUS;
    const float startYaw = Euler().y;
    // The pace is fixed from the speed at entry, which must be above zero; later changes of speed
    // do not alter this turn.
    const float duration = ExitRoute::QUARTER_CIRCLE_LENGTH / speed;
    const float angularSpeed = 90.0f / duration;
    // Subtracting the arc point for the starting yaw puts the centre where the first point of the
    // arc is the car's present position, so the turn begins without a jump.
    const glm::vec3 centre = Position() - (ExitRoute::ArcPoint(glm::vec3(0.0f), glm::radians(startYaw), CIRCLE_RADIUS));
    auto place = [&](float yaw) {
        SetPosition(ExitRoute::ArcPoint(centre, glm::radians(yaw), CIRCLE_RADIUS));
        SetEuler({0.0f, yaw, 0.0f});
    };
    // The frame that reaches the end of the quarter circle lands exactly on the road's heading,
    // never a step past it.
    for (float elapsed = engine::Time::DeltaTime(); elapsed < duration; elapsed += engine::Time::DeltaTime()) {
        place(startYaw + elapsed * angularSpeed);
        co_await engine::NextFrame{};
    }
    place(startYaw + 90.0f);
}

engine::Routine MovableController::BeckwardsCircle() {
    constexpr float a = ExitRoute::BACKWARDS_ACCELERATION;
    constexpr float DEGREES_TO_RADIANS = 0.01745329f, RADIANS_TO_DEGREES = 57.29578f;
    // Braking from speed v at rate a takes v / a and covers v² / 2a. With radius 4 * distance /
    // pi, each leg spans distance / radius = pi / 4, or 45 degrees, whatever the speed. If a were
    // 40, speed 20 would give 0.5 s, distance 5 and radius about 6.37.
    const float duration = speed / a;
    const float distance = 0.5f * a * duration * duration;
    const float radius = 4.0f * distance / std::numbers::pi_v<float>;
    const float startTheta = Euler().y * DEGREES_TO_RADIANS;

    // Backing round, braking.
    const glm::vec3 centre = Position() - ExitRoute::ArcPoint(glm::vec3(0.0f), startTheta, radius);
    auto placeReversing = [&](float theta) {
        SetPosition(ExitRoute::ArcPoint(centre, theta, radius));
        SetEuler({0.0f, theta * RADIANS_TO_DEGREES, 0.0f});
    };
    // As in the forward turn, the frame that reaches the end of the arc stands on its end, where
    // the car stops before pulling away.
    for (float elapsed = engine::Time::DeltaTime(); elapsed < duration; elapsed += engine::Time::DeltaTime()) {
        // Distance covered under steady braking, divided by the radius to give an angle. Yaw falls
        // as the car backs round: from 90 it reaches 45 here and 0 after the second leg.
        placeReversing(startTheta - (elapsed * speed - 0.5f * a * elapsed * elapsed) / radius);
        co_await engine::NextFrame{};
    }
    const float middleTheta = startTheta - distance / radius;
    placeReversing(middleTheta);
    co_await engine::NextFrame{};

    // Pulling away forwards, accelerating.
    const glm::vec3 secondCentre = Position() - ExitRoute::MirroredArcPoint(glm::vec3(0.0f), middleTheta, radius);
    auto placeForwards = [&](float theta) {
        SetPosition(ExitRoute::MirroredArcPoint(secondCentre, theta, radius));
        SetEuler({0.0f, theta * RADIANS_TO_DEGREES, 0.0f});
    };
    for (float elapsed = engine::Time::DeltaTime(); elapsed < duration; elapsed += engine::Time::DeltaTime()) {
        // Starts from rest at the same rate over the same time, so the leg covers the same
        // distance and ends at the speed the car came in with.
        placeForwards(middleTheta - 0.5f * a * elapsed * elapsed / radius);
        co_await engine::NextFrame{};
    }
    placeForwards(middleTheta - distance / radius);
}

glm::vec3 MovableController::Position() const { return GetTransform().Position(); }
void MovableController::SetPosition(glm::vec3 position) { GetTransform().SetPosition(position); }
glm::vec3 MovableController::Euler() const { return GetTransform().EulerAngles(); }
void MovableController::SetEuler(glm::vec3 euler) { GetTransform().SetEulerAngles(euler); }
glm::quat MovableController::Rotation() const { return GetTransform().Rotation(); }
void MovableController::SetRotation(glm::quat rotation) { GetTransform().SetRotation(rotation); }

// Without data the length is 0, so both bumper points fall on the car's position.
float MovableController::CarLength() const { return data ? static_cast<float>(data->MovableObject()->Size().y) : 0.0f; }
glm::vec3 MovableController::ForwardPosition() const {
    return Position() + GetTransform().Forward() * CarLength() * 0.5f;
}
glm::vec3 MovableController::BackPosition() const { return Position() - GetTransform().Forward() * CarLength() * 0.5f; }

engine::Transform* MovableController::Road() const {
    // The road is held by reference and may be unset, so callers have to expect nullptr.
    engine::GameObject* object = road.Get();
    return object ? &object->GetTransform() : nullptr;
}
void MovableController::SetRoad(engine::Transform* value) { road = value ? &value->GetGameObject() : nullptr; }
