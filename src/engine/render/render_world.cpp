/*
 * Keeps lists of the cameras, mesh renderers, particle systems and animators that have signed in,
 * and runs the frame's pass over them. The lists hold plain pointers and own nothing, so an item
 * has to be removed before it is freed. UpdateVisibility moves animators first, then particle
 * clocks, and then tests mesh boxes against the camera matrices. A renderer keeps its last answer
 * while the cameras, its mesh and its placement are unchanged.
 */
#include "engine/render/render_world.h"

#include <algorithm>
#include <utility>

#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/time.h"

namespace engine {
namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    // A second Add of the same item changes nothing, so it is not advanced twice in a pass and
    // keeps its place in the order.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
}  // namespace

RenderWorld::RenderWorld() = default;
RenderWorld::~RenderWorld() = default;

void RenderWorld::Add(Camera& camera) { AddOnce(cameras_, camera); }
void RenderWorld::Remove(Camera& camera) { std::erase(cameras_, &camera); }
void RenderWorld::Add(MeshRenderer& renderer) { AddOnce(renderers_, renderer); }
void RenderWorld::Remove(MeshRenderer& renderer) { std::erase(renderers_, &renderer); }
void RenderWorld::Add(ParticleSystem& system) { AddOnce(particles_, system); }
void RenderWorld::Remove(ParticleSystem& system) { std::erase(particles_, &system); }
void RenderWorld::Add(Animator& animator) { AddOnce(animators_, animator); }
void RenderWorld::Remove(Animator& animator) { std::erase(animators_, &animator); }

Camera* RenderWorld::MainCamera() const {
    for (Camera* camera : cameras_)
        if (camera->GetGameObject().CompareTag(Camera::MAIN_CAMERA_TAG)) return camera;
    return cameras_.empty() ? nullptr : cameras_.front();
}

bool RenderWorld::BoxInFrustum(const glm::mat4& viewProjection, const glm::mat4& localToWorld, const glm::vec3& center,
                               const glm::vec3& extents) {
    // The box is out when all eight corners lie beyond one and the same clip plane.
    glm::mat4 toClip = viewProjection * localToWorld;
    // One count per clip plane, in the order -x, +x, -y, +y, -z, +z; a corner may add to several.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        glm::vec4 clip = toClip * glm::vec4(center + extents * sign, 1.0f);
        // Comparing with w instead of dividing by it means corners with a zero or negative w need
        // no special case.
        outside[0] += clip.x < -clip.w;
        outside[1] += clip.x > clip.w;
        outside[2] += clip.y < -clip.w;
        outside[3] += clip.y > clip.w;
        outside[4] += clip.z < -clip.w;
        outside[5] += clip.z > clip.w;
    }
    // Seven corners beyond the left plane and one beyond the top still count as seen, since no
    // single plane has all eight.
    return std::none_of(std::begin(outside), std::end(outside), [](int count) { return count == 8; });
}

void RenderWorld::UpdateVisibility() {
    const float deltaTime = Time::DeltaTime();

    // The pass walks a copy, because an animator signing in or out during Advance would change
    // animators_ under the loop.
    animatorPass_.assign(animators_.begin(), animators_.end());
    for (const Ref<Animator>& ref : animatorPass_)
        // An earlier animator may have switched this one's object off.
        if (Animator* animator = ref.Get(); animator && animator->IsActiveAndEnabled()) animator->Advance(deltaTime);

    for (ParticleSystem* system : particles_) system->Advance(deltaTime);

    // The swap saves the previous matrices for the comparison below and lets the older vector's
    // storage be filled again.
    std::swap(viewProjections_, lastViewProjections_);
    viewProjections_.clear();
    for (const Camera* camera : cameras_) viewProjections_.push_back(camera->ProjectionMatrix() * camera->ViewMatrix());
    // The vectors differ in length or content when a camera is added, removed or moved, and then
    // all renderers with a mesh are tested again.
    const bool camerasMoved = viewProjections_ != lastViewProjections_;
    for (MeshRenderer* renderer : renderers_) {
        const auto& mesh = renderer->SharedMesh();
        if (!mesh) {
            renderer->visible_ = false;
            // Otherwise setting the same mesh again later could match the old key and leave the
            // renderer unseen.
            renderer->seenWith_ = {};
            continue;
        }
        const Transform& transform = renderer->GetTransform();
        // Most of the lot stands still from frame to frame: keep the answer it had.
        MeshRenderer::SeenWith& seen = renderer->seenWith_;
        // Bounds are compared by value as well as the mesh's address, since a mesh can be altered
        // in place.
        if (!camerasMoved && seen.mesh == mesh.get() && seen.bounds == mesh->bounds &&
            seen.worldChanges == transform.WorldChanges())
            continue;
        const glm::mat4 toWorld = transform.LocalToWorldMatrix();
        seen = {mesh.get(), mesh->bounds, transform.WorldChanges()};
        renderer->visible_ = false;
        for (const glm::mat4& viewProjection : viewProjections_)
            if (BoxInFrustum(viewProjection, toWorld, mesh->bounds.center, mesh->bounds.extents)) {
                renderer->visible_ = true;
                break;
            }
    }
}

}  // namespace engine
