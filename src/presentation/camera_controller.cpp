/*
 * Aims the camera at the lot's centre and changes views, either at once or by a position tween and
 * a rotation routine running side by side. Start publishes the instance, its camera and the
 * horizontal field of view in shared statics, which the static operations read, so it must run
 * before them. Each view comes from GetCameraPosition, which turns a width and a view direction
 * into a camera position. Start also queues the opening zoom, whose completion asks the
 * environment for its start panel.
 */
#include "presentation/camera_controller.h"

#include <cmath>
#include <stdexcept>

#include "core/tween.h"
#include "core/tween_extensions.h"
#include "engine/base/statics.h"
#include "engine/render/camera.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "gameplay/level_controller.h"
#include "level/level.h"
#include "presentation/environment_controller.h"

namespace {

// Degrees to radians in single precision, as the field of view is configured.
constexpr float DEG_TO_RAD = 0.017453292f;

CameraController* instance = nullptr;
engine::Camera* mainCamera = nullptr;
float hfov = 0.0f;

engine::StaticReset resetCameraController([] {
    instance = nullptr;
    mainCamera = nullptr;
    hfov = 0.0f;
});

// The position, rotation and direction accessors all come through here, so calling one before
// Start or after OnDestroy throws instead of using a null pointer.
engine::Transform& CameraTransform() {
    if (!instance) throw std::logic_error("CameraController: no camera controller");
    return instance->GetTransform();
}

glm::vec3 LotCentre(const Velnora::Level& level) {
    return {static_cast<float>(level.size.x) * 0.5f, 0.0f, static_cast<float>(level.size.y) * 0.5f};
}

float Diagonal(const Velnora::Level& level) {
    const float w = static_cast<float>(level.size.x);
    const float h = static_cast<float>(level.size.y);
    return std::sqrt(w * w + h * h);
}

// The view direction with the camera's own pitch and roll and the given yaw.
glm::vec3 ForwardWithYaw(const glm::vec3& euler, float yaw) {
    return engine::QuatFromEuler({euler.x, yaw, euler.z}) * glm::vec3(0.0f, 0.0f, 1.0f);
}

// Slides the camera to the view that fits `width` around the lot's centre looking along the
// camera's pitch and roll at `yaw`, turning it there at the same pace.
void AnimateToView(const Velnora::Level& level, float width, float yaw) {
    const glm::vec3 euler = CameraController::Euler();
    // The position is worked out from the final yaw, not the current one, so that slide and turn
    // end on a view centred on the lot.
    const glm::vec3 target = CameraController::GetCameraPosition(LotCentre(level), width, ForwardWithYaw(euler, yaw));
    Velnora::TweenExtensions::DOMove(CameraTransform(), target, CameraController::ANGLE_CHANGE_DURATION)
        .SetEasing(Velnora::Ease::Type::SineInOut);
    instance->StartRoutine(CameraController::DoRotate({euler.x, yaw, euler.z}, CameraController::ANGLE_CHANGE_DURATION,
                                                      Velnora::Ease::Type::SineInOut));
}

}  // namespace

CameraController* CameraController::Instance() { return instance; }
engine::Camera* CameraController::MainCamera() { return mainCamera; }
float CameraController::Hfov() { return hfov; }
RenderPipelineSettings* CameraController::URP() { return instance ? instance->urp.get() : nullptr; }

glm::vec3 CameraController::Position() { return CameraTransform().Position(); }
void CameraController::SetPosition(const glm::vec3& position) { CameraTransform().SetPosition(position); }
glm::quat CameraController::Rotation() { return CameraTransform().Rotation(); }
void CameraController::SetRotation(const glm::quat& rotation) { CameraTransform().SetRotation(rotation); }
glm::vec3 CameraController::Forward() { return CameraTransform().Forward(); }
glm::vec3 CameraController::Euler() { return CameraTransform().EulerAngles(); }
void CameraController::SetEuler(const glm::vec3& degrees) { CameraTransform().SetEulerAngles(degrees); }

void CameraController::Start() {
    instance = this;
    mainCamera = GetComponent<engine::Camera>();
    if (!mainCamera) throw std::logic_error("CameraController: needs a Camera on its object");
    // The camera's angle is vertical, so the aspect converts it: 50 degrees at an aspect of 0.5
    // gives 2 * atan(0.466 * 0.5), about 0.458 radians. It has to be read before the next line
    // overwrites it with the zoom's starting angle, or every later fit would be based on that
    // angle.
    hfov = 2.0f * std::atan(std::tan(mainCamera->FieldOfView() * DEG_TO_RAD * 0.5f) * mainCamera->Aspect());
    mainCamera->SetFieldOfView(START_FIELD_OF_VIEW);

    // One frame later the zoom begins; when it ends the start panel appears.
    engine::Ref<CameraController> self(this);
    Velnora::Tween::NextFrame([self] {
        if (!self) return;
        self->StartRoutine(FovAnimation(ShowStartPanelOfEnvironment));
    });
}

void CameraController::OnDestroy() {
    // A controller that has been replaced must not clear the pointers of the one that took over.
    if (instance != this) return;
    instance = nullptr;
    mainCamera = nullptr;
}

void CameraController::ShowStartPanelOfEnvironment() {
    if (EnvironmentController* environment = LevelController::Environment()) environment->ShowStartPanel();
}

glm::vec3 CameraController::GetCameraPosition(const glm::vec3& centre, float width, const glm::vec3& forward) {
    // The distance that fits the width is (width / 2) / tan(hfov / 2), and its vertical part is
    // the height. With width 10, hfov 90 degrees and forward (0, -0.8, 0.6) the distance is 5, so
    // the camera stands 4 above the centre and 3 behind it in z. A forward.y of 0 would divide by
    // zero in the return.
    const float height = std::abs(forward.y * width / (2.0f * std::tan(hfov / 2.0f)));
    return {centre.x + forward.x * height / forward.y, centre.y + height, centre.z + forward.z * height / forward.y};
}

void CameraController::Init(const Velnora::Level& level) {
    const glm::vec3 euler = Euler();
    const float width = static_cast<float>(level.size.x + MENU_WIDTH_MARGIN);
    SetPosition(GetCameraPosition(LotCentre(level), width, ForwardWithYaw(euler, 0.0f)));
    SetEuler({euler.x, 0.0f, euler.z});
}

void CameraController::ChangeAngleToMenuPosition(const Velnora::Level& level) {
    AnimateToView(level, static_cast<float>(level.size.x + MENU_WIDTH_MARGIN), 0.0f);
}

void CameraController::ChangeAngleToGamePosition(const Velnora::Level& level) {
    // The turned view is fitted to the diagonal: a lot of 6 by 8 cells gives a width of 10 + 1 =
    // 11.
    AnimateToView(level, Diagonal(level) + GAME_WIDTH_MARGIN, GAME_YAW);
}

void CameraController::Move(const Velnora::Level& level) {
    const glm::vec3 target = GetCameraPosition(LotCentre(level), Diagonal(level) + GAME_WIDTH_MARGIN, Forward());
    Velnora::TweenExtensions::DOMove(CameraTransform(), target, ANGLE_CHANGE_DURATION)
        .SetEasing(Velnora::Ease::Type::SineInOut);
}

engine::Routine CameraController::DoRotate(glm::vec3 finalEuler, float duration, Velnora::Ease::Type ease) {
    glm::vec3 initial = Euler();
    // A yaw of -15 may be read back as 345; taking 360 off makes the turn to 0 cover 15 degrees
    // instead of swinging almost all the way round.
    if (initial.y > 180.0f) initial.y -= 360.0f;
    const Velnora::EaseFunction& function = Velnora::Ease::GetFunction(ease);
    float time = 0.0f;
    co_await engine::NextFrame{};
    while (true) {
        time += engine::Time::DeltaTime();
        SetEuler(initial + (finalEuler - initial) * function(time / duration));
        // The last step can run past the end of the curve, so the exact angles are set before
        // finishing.
        if (duration <= time) {
            SetEuler(finalEuler);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine CameraController::DoShadowDistance(float finalDistance, float duration, Velnora::Ease::Type ease) {
    RenderPipelineSettings* settings = URP();
    if (!settings) co_return;
    const float initial = settings->shadowDistance;
    const Velnora::EaseFunction& function = Velnora::Ease::GetFunction(ease);
    float time = 0.0f;
    co_await engine::NextFrame{};
    while (true) {
        time += engine::Time::DeltaTime();
        settings->shadowDistance = initial + function(time / duration) * (finalDistance - initial);
        if (time >= duration) {
            settings->shadowDistance = finalDistance;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine CameraController::FovAnimation(std::function<void()> onComplete) {
    const Velnora::EaseFunction& function = Velnora::Ease::GetFunction(Velnora::Ease::Type::BackOut);
    float time = 0.0f;
    co_await engine::NextFrame{};
    while (true) {
        time += engine::Time::DeltaTime();
        // BackOut overshoots, so the angle briefly goes past 50 before settling. The camera is
        // checked every frame because OnDestroy can clear it in between.
        if (mainCamera)
            mainCamera->SetFieldOfView(START_FIELD_OF_VIEW +
                                       function(time / FOV_ANIMATION_DURATION) * (FIELD_OF_VIEW - START_FIELD_OF_VIEW));
        if (time >= FOV_ANIMATION_DURATION) {
            if (mainCamera) mainCamera->SetFieldOfView(FIELD_OF_VIEW);
            // Called after the final angle is set and just before the routine ends, so it runs
            // once per zoom.
            if (onComplete) onComplete();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}
