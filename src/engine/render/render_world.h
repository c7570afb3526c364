#pragma once
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/base/object.h"

namespace engine {

class Animator;
class Camera;
class MeshRenderer;
class ParticleSystem;

// What the frame shows. The cameras, renderers, particle systems and animators that are enabled
// on active objects sign in here. After LateUpdate the engine asks it to advance the animators
// and particle clocks by the frame's scaled time and then to work out which renderers a camera
// sees (headless runs need that too); a windowed renderer then draws from the same lists.
class RenderWorld {
public:
    RenderWorld();
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    void UpdateVisibility();

    // The enabled camera on an object tagged "MainCamera", else the first enabled one.
    Camera* MainCamera() const;
    // In the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }

    // Whether a box of the mesh's local bounds placed by `localToWorld` meets the frustum of
    // `viewProjection` (it may report a box just beyond a frustum corner as seen).
    static bool BoxInFrustum(const glm::mat4& viewProjection, const glm::mat4& localToWorld, const glm::vec3& center,
                             const glm::vec3& extents);

private:
    friend class Animator;
    friend class Camera;
    friend class MeshRenderer;
    friend class ParticleSystem;
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void Add(Animator& animator);
    void Remove(Animator& animator);

    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Animator*> animators_;
    std::vector<Ref<Animator>> animatorPass_;  // animators may switch objects on and off
    std::vector<glm::mat4> viewProjections_;
    std::vector<glm::mat4> lastViewProjections_;  // the previous pass's, to tell whether a camera moved
};

}  // namespace engine
