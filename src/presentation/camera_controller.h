#pragma once
#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/data_asset.h"
#include "core/ease.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class Camera;
}
namespace Velnora {
class Level;
}

// The render settings the camera animates: the distance up to which shadows are drawn.
class RenderPipelineSettings : public Velnora::DataAsset {
public:
    float shadowDistance = 50.0f;
};

// Owns the perspective camera that looks down on the lot: fits it to the level so the whole lot
// fills the screen's width, swings it between the menu view (yaw 0, a little wider) and the game
// view (yaw -15, fitted to the lot's diagonal), and plays the start-up zoom after which the start
// panel appears. Its operations are static and act on the one instance.
class CameraController : public engine::Component {
public:
    static constexpr float START_FIELD_OF_VIEW = 45.0f;
    static constexpr float FIELD_OF_VIEW = 50.0f;
    static constexpr float FOV_ANIMATION_DURATION = 1.5f;
    static constexpr float ANGLE_CHANGE_DURATION = 0.5f;
    static constexpr float GAME_YAW = -15.0f;
    static constexpr int MENU_WIDTH_MARGIN = 5;
    static constexpr float GAME_WIDTH_MARGIN = 1.0f;

    std::shared_ptr<RenderPipelineSettings> urp;

    static CameraController* Instance();
    // The camera on the controller's object; nullptr before the controller has started.
    static engine::Camera* MainCamera();
    // Horizontal field of view in radians, fixed when the controller starts.
    static float Hfov();
    static RenderPipelineSettings* URP();

    static glm::vec3 Position();
    static void SetPosition(const glm::vec3& position);
    static glm::quat Rotation();
    static void SetRotation(const glm::quat& rotation);
    static glm::vec3 Forward();
    static glm::vec3 Euler();
    static void SetEuler(const glm::vec3& degrees);

    // Places the camera at once for the menu view of the level.
    static void Init(const Velnora::Level& level);
    static void ChangeAngleToGamePosition(const Velnora::Level& level);
    static void ChangeAngleToMenuPosition(const Velnora::Level& level);
    // Moves to the game-view distance keeping the current direction.
    static void Move(const Velnora::Level& level);
    // The camera position on the line through `centre` against `forward` from which `width`
    // world units fill the horizontal field of view. `forward` must look down.
    static glm::vec3 GetCameraPosition(const glm::vec3& centre, float width, const glm::vec3& forward);

    // Per-frame routines, run on the controller.
    static engine::Routine DoRotate(glm::vec3 finalEuler, float duration, Velnora::Ease::Type ease);
    static engine::Routine DoShadowDistance(float finalDistance, float duration, Velnora::Ease::Type ease);
    static engine::Routine FovAnimation(std::function<void()> onComplete);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The end of the start-up zoom: the current environment shows its start panel.
    static void ShowStartPanelOfEnvironment();
};
