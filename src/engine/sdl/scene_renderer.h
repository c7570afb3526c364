#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/sdl/gl.h"

namespace engine {
class Camera;
class MeshRenderer;
class ParticleSystem;
struct Mesh;
}  // namespace engine

namespace engine::sdl {

class GlProgram;

// Draws the 3D world the engine's render world lists: every visible mesh renderer lit by one
// sun and a sky/ground ambient, with soft shadows from a shadow map fitted to what the camera
// sees, a light distance fog into the background colour, and the particle systems as soft
// billboards. Materials choose the look by their shader name:
//   "lit"      vertex colours, lit and shadowed
//   "car"      like "lit", plus the "_Albedo" shine (added, weighted by its alpha) and the
//              "_GrayscaleIntensity" fade to grey
//   "parking"  the lot's floor: "_Color" ground with "_LineColor" bay lines on the lot's grid of
//              cells (in world space, so overlapping strips agree), cross-faded to plain ground by
//              "_BlendCoef" (1 shows the clear ground, 0 the bays); "_Tiling" is not needed for it
//   "unlit"    vertex colours times "_Color", no light (lamps, glows)
// Needs a current GL 3.3 core or GLES 3.0 context for its whole life; owns every GL object it makes.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the bound framebuffer (size in pixels) to the camera's background and draws the
    // scene through `camera`. Returns the view-projection used, for what is drawn after it.
    glm::mat4 Draw(const Camera& camera, glm::ivec2 size);

    // GPU copies of meshes kept now (meshes no longer used are dropped every few frames).
    std::size_t CachedMeshCount() const { return meshes_.size(); }

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    struct Particle {
        glm::vec3 position;
        float size;
        glm::vec4 color;
    };

    const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    void Release(GpuMesh& mesh);
    void DropUnusedMeshes();
    // Makes the shadow map the size a framebuffer of `size` pixels needs, if it is not already.
    void FitShadowMap(glm::ivec2 size);
    void ReleaseShadowMap();
    glm::mat4 ShadowViewProjection(const Camera& camera) const;
    void DrawShadows(const glm::mat4& lightViewProjection);
    void DrawMeshes(const glm::mat4& viewProjection, const glm::mat4& lightViewProjection, const Camera& camera);
    void DrawParticles(const glm::mat4& viewProjection, const Camera& camera);
    void CollectParticles(const ParticleSystem& system);

    std::unique_ptr<GlProgram> lit_, shadow_, particles_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    GLuint shadowFramebuffer_ = 0, shadowMap_ = 0;
    int shadowMapSize_ = 0;  // texels across; 0 before the first frame
    GLuint particleVao_ = 0, particleBuffer_ = 0;
    std::vector<Particle> particleScratch_;
    std::vector<float> particleVertices_;
    std::vector<const MeshRenderer*> drawList_;
    long long frames_ = 0;
};

}  // namespace engine::sdl
