/*
 * Converts between world space, the camera's own frame and screen pixels, and keeps the camera
 * registered for rendering while it is enabled. The pixel conversions share one model: at a given
 * depth the visible half height is depth times the tangent of half the field of view, and the half
 * width is that times Aspect. The camera's frame has z forward; ViewMatrix alone flips it. Nothing
 * is cached, so results follow the current Screen size.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/screen.h"
#include "engine/render/render_world.h"
#include "engine/scene/engine.h"

namespace engine {

Camera* Camera::Main() { return Engine::HasCurrent() ? Engine::Current().Rendering().MainCamera() : nullptr; }

// An aspect of 0 or less counts as unset. The fallback of 1 avoids dividing by a zero height.
float Camera::Aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) : 1.0f;
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // The inverse of the camera's placement (scale ignored), then z flipped so that the camera's
    // forward becomes -z.
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView_), Aspect(), nearClip_, farClip_);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& transform = GetTransform();
    glm::vec3 local = glm::inverse(transform.Rotation()) * (world - transform.Position());
    float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // A point in the camera's own plane has no picture position; keep it finite.
    float depth = std::abs(local.z) > 1e-12f ? local.z : 1e-12f;
    // Behind the camera depth is negative, so x and y come out mirrored; the returned z, the
    // unadjusted distance, tells such points apart.
    float ndcX = local.x / (depth * tanHalf * Aspect());
    float ndcY = local.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(PixelWidth()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(PixelHeight()), local.z};
}

glm::vec3 Camera::CameraSpacePoint(const glm::vec2& screen, float depth) const {
    // On a screen 1080 wide, x = 810 gives 0.5, halfway from the centre to the right edge.
    float ndcX = screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f;
    float ndcY = screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f;
    float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    return {ndcX * depth * tanHalf * Aspect(), ndcY * depth * tanHalf, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * CameraSpacePoint(glm::vec2(screen), screen.z);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const Transform& transform = GetTransform();
    glm::vec3 nearPoint = CameraSpacePoint(screen, nearClip_);
    // nearPoint is measured from the camera's position, so once rotated it serves as both the
    // offset of the ray's origin and its direction.
    return {transform.Position() + transform.Rotation() * nearPoint, glm::normalize(transform.Rotation() * nearPoint)};
}

void Camera::OnEnable() { GetGameObject().Owner().Rendering().Add(*this); }
void Camera::OnDisable() { GetGameObject().Owner().Rendering().Remove(*this); }

}  // namespace engine
