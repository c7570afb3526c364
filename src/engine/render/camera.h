#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/color.h"
#include "engine/base/ray.h"
#include "engine/scene/component.h"

namespace engine {

// A perspective camera covering the whole screen. It looks along its transform's Forward() with
// Up() as the top of the picture, so a camera above the lot pitched 90 degrees down (yaw 0)
// shows +x to the right and +z towards the top.
//
// Screen points are pixels from the bottom-left corner, y up; their z is the distance from the
// camera along its view direction (negative behind the camera).
class Camera : public Component {
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    // The enabled camera on an object tagged "MainCamera", else the first enabled camera, else
    // nullptr (also when no engine exists).
    static Camera* Main();

    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return nearClip_; }
    void SetNearClipPlane(float distance) { nearClip_ = distance; }
    float FarClipPlane() const { return farClip_; }
    void SetFarClipPlane(float distance) { farClip_ = distance; }
    // Width to height; the screen's unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }
    int PixelWidth() const;
    int PixelHeight() const;
    // What the renderer clears the picture to before drawing.
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }

    // World to eye space as OpenGL expects it: x right, y up, looking down -z.
    glm::mat4 ViewMatrix() const;
    // Eye space to clip space, depth -1 (near) to 1 (far).
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at screen pixel (x, y) and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray from the near plane through the screen pixel, with a unit direction.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The point at screen pixel (x, y) and distance `depth`, in the camera's own frame
    // (x right, y up, z forward).
    glm::vec3 CameraSpacePoint(const glm::vec2& screen, float depth) const;

    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    float aspect_ = 0.0f;  // 0: the screen's
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace engine
