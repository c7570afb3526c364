/*
 * Draws the world as one camera sees it, in passes that depend on each other's order. Draw lists
 * the visible renderers, fits a sun projection to the ground in view, fills a depth map from the
 * sun, draws the lit meshes that sample this map and ends with blended particles. Both mesh passes
 * get their GPU buffers from Upload, which caches them by mesh address and watches the mesh
 * through a weak reference. Particles keep no state between frames: they are computed anew from
 * their system's clock. The passes share GL state, so each one relies on what Draw set before it.
 */
#include "engine/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/base/ray.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/sdl/gl_program.h"

namespace engine::sdl {

namespace {

// The shadow map has about as many texels across as the framebuffer has pixels along its longer
// side (a power of two, within these), so a small window does not pay for a phone's shadows.
constexpr int SMALLEST_SHADOW_MAP = 1024;
constexpr int LARGEST_SHADOW_MAP = 2048;
// The step of the soft shadow edge's samples, in the map's texture space: one texel of the largest
// map, so the edge is as soft in the world at every map size.
constexpr float SHADOW_SAMPLE_STEP = 1.0f / LARGEST_SHADOW_MAP;
// Must equal the floats Upload writes per vertex and the sum of its attribute sizes: 3 + 3 + 2 +
// 4.
constexpr int FLOATS_PER_VERTEX = 12;          // position, normal, uv, colour
// 3 + 2 + 4 floats, in the order DrawParticles writes them and the constructor describes them.
constexpr int FLOATS_PER_PARTICLE_VERTEX = 9;  // position, corner, colour

// Towards the sun: from the front left, high, so shadows fall back and to the right of what
// casts them, where the player sees them beside the cars.
const glm::vec3 TO_SUN = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.6f));
const glm::vec3 SUN_COLOR(1.0f, 0.96f, 0.88f);
// The ambient light blends between these two by the normal's y: straight up gets all sky, straight
// down all ground, and a vertical wall half of each.
const glm::vec3 SKY_AMBIENT(0.58f, 0.64f, 0.74f);
const glm::vec3 GROUND_AMBIENT(0.40f, 0.37f, 0.34f);

// The attribute locations follow the order in which Upload interleaves its floats. The world
// position is worked out once and then projected twice, for the camera and for the sun, so the
// fragment stage can find itself in the shadow map.
const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadow;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    v_shadow = u_lightViewProjection * world;
    gl_Position = u_viewProjection * world;
}
)";

// Sunlight maps the sun's clip space from -1..1 to 0..1 and averages 25 depth comparisons in a 5 x
// 5 grid; a point outside the map counts as lit. It runs just for faces turned to the sun, which
// spares the others the samples, and its result also dims the car highlight. In parking mode a
// blend of 0 shows the bay lines in full and 1 shows plain ground. Fog stops at 85 percent, so a
// distant object keeps a trace of its own colour.
const char* LIT_FRAGMENT = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadow;
uniform int u_mode;  // 0 lit, 1 car, 2 parking, 3 unlit
uniform vec4 u_color;
uniform vec4 u_albedo;
uniform float u_gray;
uniform vec4 u_lineColor;
uniform vec2 u_tiling;
uniform float u_blend;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform highp sampler2DShadow u_shadowMap;  // GLSL ES gives shadow samplers no default precision
uniform float u_shadowTexel;
out vec4 fragColor;

float Sunlight() {
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y)
            lit += texture(u_shadowMap, vec3(p.xy + vec2(float(x), float(y)) * u_shadowTexel, p.z));
    return lit / 25.0;
}

// Bay markings on the lot's grid (one cell per world unit, the lot's corner at the origin, so the
// overlapping strips draw the same lines): a line along every column edge and a tick across it
// at every row, where the corners of the cells meet.
vec3 ParkingBays(vec3 ground, vec3 line) {
    vec2 p = v_world.xz;
    vec2 width = fwidth(p) * 0.8;
    vec2 edge = abs(fract(p + 0.5) - 0.5);  // distance to the nearest cell edge
    float along = 1.0 - smoothstep(0.028 - width.x, 0.028 + width.x, edge.x);
    float tick = (1.0 - smoothstep(0.028 - width.y, 0.028 + width.y, edge.y)) *
                 (1.0 - smoothstep(0.13 - width.x, 0.13 + width.x, edge.x));
    return mix(ground, line, max(along * 0.85, tick));
}

// A faint grain, so large flat grounds do not look like plastic.
float Grain(vec2 p) {
    vec2 cell = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
    float b = fract(sin(dot(cell + vec2(1, 0), vec2(12.9898, 78.233))) * 43758.5453);
    float c = fract(sin(dot(cell + vec2(0, 1), vec2(12.9898, 78.233))) * 43758.5453);
    float d = fract(sin(dot(cell + vec2(1, 1), vec2(12.9898, 78.233))) * 43758.5453);
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void main() {
    vec3 albedo = v_color.rgb;
    if (u_mode == 3) {
        fragColor = vec4(albedo * u_color.rgb, 1.0);
        return;
    }
    if (u_mode == 2) {
        vec3 ground = u_color.rgb * (0.975 + 0.04 * Grain(v_world.xz * 3.0));
        albedo = mix(ParkingBays(ground, u_lineColor.rgb), ground, clamp(u_blend, 0.0, 1.0));
    }
    if (u_mode == 1) albedo = mix(albedo, vec3(dot(albedo, vec3(0.299, 0.587, 0.114))), clamp(u_gray, 0.0, 1.0));

    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, u_toSun), 0.0);
    float sun = diffuse > 0.0 ? Sunlight() : 0.0;
    vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    vec3 color = albedo * (ambient + u_sunColor * diffuse * sun * 0.85);
    if (u_mode == 1) {
        vec3 toEye = normalize(u_cameraPosition - v_world);
        float highlight = pow(max(dot(n, normalize(u_toSun + toEye)), 0.0), 48.0);
        color += u_sunColor * highlight * 0.35 * sun;
        color += u_albedo.rgb * u_albedo.a;
    }
    float fog = smoothstep(u_fogRange.x, u_fogRange.y, distance(v_world, u_cameraPosition));
    fragColor = vec4(mix(color, u_fogColor, fog * 0.85), 1.0);
}
)";

// Reads just location 0, which is the position in Upload's layout too, so the shadow pass can draw
// with the same vertex arrays as the lit pass.
const char* SHADOW_VERTEX = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_lightViewProjection;
void main() { gl_Position = u_lightViewProjection * u_model * vec4(a_position, 1.0); }
)";

// The shadow framebuffer has no colour attachment; the depth GL writes by itself is the whole
// result.
const char* SHADOW_FRAGMENT = R"(
void main() {}
)";

// Positions arrive in world space with the quad already spread out by DrawParticles, so no model
// matrix is needed.
const char* PARTICLE_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// The corner runs from -1 to 1 on both axes, so its length is the distance from the quad's centre.
// Opacity is full up to 0.55 and gone at 1, which makes a soft disc: the quad's corners, at about
// 1.41, stay invisible.
const char* PARTICLE_FRAGMENT = R"(
precision highp float;
in vec2 v_corner;
in vec4 v_color;
out vec4 fragColor;
void main() {
    float fade = 1.0 - smoothstep(0.55, 1.0, length(v_corner));
    fragColor = vec4(v_color.rgb, v_color.a * fade);
}
)";

// The numbers must match the u_mode branches in LIT_FRAGMENT. An unknown shader name falls back to
// 0, plain lit.
int ModeOf(const std::string& shader) {
    if (shader == "car") return 1;
    if (shader == "parking") return 2;
    if (shader == "unlit") return 3;
    return 0;
}

struct PropertyIds {
    int color = ShaderProperties::PropertyToID("_Color");
    int albedo = ShaderProperties::PropertyToID("_Albedo");
    int gray = ShaderProperties::PropertyToID("_GrayscaleIntensity");
    int lineColor = ShaderProperties::PropertyToID("_LineColor");
    int tiling = ShaderProperties::PropertyToID("_Tiling");
    int blend = ShaderProperties::PropertyToID("_BlendCoef");
};

// The static is built on the first call, so the names are looked up once and not during static
// initialisation, when other files' globals may not be ready.
const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

// The renderer's own value first, then its material's, else `fallback`.
glm::vec4 Value(const MeshRenderer& renderer, int id, const glm::vec4& fallback) {
    // A renderer's own property wins, so one object can differ without changing a material that
    // others share.
    if (renderer.PropertyBlock().HasProperty(id)) return renderer.PropertyBlock().GetVector(id);
    const auto& material = renderer.SharedMaterial();
    if (material && material->HasProperty(id)) return material->GetVector(id);
    return fallback;
}

// A repeatable number in [0, 1) for particle `index` of an effect.
float Hash(std::uint32_t seed, std::uint32_t index, std::uint32_t salt) {
    // Each input is multiplied by its own odd constant before the XOR, so that neighbouring
    // indices and salts land far apart. Unsigned arithmetic wraps, which is well defined and
    // intended here.
    std::uint32_t x = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu ^ salt * 0xC2B2AE35u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The largest result
    // is 16777215 / 16777216, so 1 is never reached.
    return static_cast<float>(x >> 8) / 16777216.0f;
}

// Needs a renderer with both a mesh and a material; DrawShadows checks this before it calls. The
// height tested below is that of the mesh's own bounds, so scaling in the transform does not
// count.
bool CastsShadow(const MeshRenderer& renderer) {
    const std::string& shader = renderer.SharedMaterial()->Shader();
    if (shader == "parking" || shader == "unlit") return false;
    // Flat things on the ground (roads, markings, the floor) cast nothing worth a draw.
    return renderer.SharedMesh()->bounds.extents.y > 0.02f;
}

}  // namespace

// A shader that fails to build throws from here. The shadow map is not made yet, because its size
// depends on the framebuffer size that Draw receives.
SceneRenderer::SceneRenderer() {
    lit_ = std::make_unique<GlProgram>("lit", LIT_VERTEX, LIT_FRAGMENT);
    shadow_ = std::make_unique<GlProgram>("shadow", SHADOW_VERTEX, SHADOW_FRAGMENT);
    particles_ = std::make_unique<GlProgram>("particles", PARTICLE_VERTEX, PARTICLE_FRAGMENT);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    // The vertex array remembers the buffer bound at each attribute call as well as the layout.
    // DrawParticles can therefore refill the buffer every frame without describing it again.
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    const GLsizei stride = FLOATS_PER_PARTICLE_VERTEX * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // Offsets are in bytes: the corner follows 3 position floats at byte 12, and the colour
    // follows 5 floats at byte 20.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, mesh] : meshes_) Release(mesh);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &particleVao_);
    ReleaseShadowMap();
}

// GL ignores the name 0 when deleting, so calling this again after a release does no harm.
// Clearing the size makes the next FitShadowMap build a new map.
void SceneRenderer::ReleaseShadowMap() {
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowMap_);
    shadowFramebuffer_ = shadowMap_ = 0;
    shadowMapSize_ = 0;
}

void SceneRenderer::FitShadowMap(glm::ivec2 size) {
    // Doubles until the longer side is covered or the limit is reached: 800 x 600 keeps 1024, 1280
    // x 720 gets 2048, and 2560 x 1440 stays at 2048.
    int mapSize = SMALLEST_SHADOW_MAP;
    while (mapSize < std::max(size.x, size.y) && mapSize < LARGEST_SHADOW_MAP) mapSize *= 2;
    // Most resizes keep the same power of two, and then the existing texture and framebuffer are
    // reused.
    if (mapSize == shadowMapSize_) return;
    ReleaseShadowMap();
    shadowMapSize_ = mapSize;
    // 16-bit depth: the light's depth range is a few dozen units, far finer than the bias.
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, mapSize, mapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a sampler2DShadow lookup returns whether the given depth is at or before
    // the stored one, not the depth itself. Linear filtering then blends the comparison results of
    // neighbouring texels, which smooths the shadow edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, the draw and read buffers must be none, or desktop GL can treat
    // the framebuffer as incomplete. The setting belongs to this framebuffer, so making it once is
    // enough.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::Release(GpuMesh& mesh) {
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
    glDeleteVertexArrays(1, &mesh.vao);
    mesh = GpuMesh{};
}

// Returns the GPU copy of a mesh, making it on first use. The mesh must not be null. Its arrays
// are read just that once: editing them later under the same pointer does not reach the GPU. The
// cache holds a weak reference, so it does not keep a mesh alive.
const SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto found = meshes_.find(mesh.get());
    if (found != meshes_.end()) {
        // The same address may belong to a newer mesh once the old one is gone.
        if (found->second.source.lock() == mesh) return &found->second;
        // The GL names must be deleted before the entry goes, since erasing it would lose them.
        Release(found->second);
        meshes_.erase(found);
    }
    std::vector<float> vertices;
    vertices.reserve(mesh->positions.size() * FLOATS_PER_VERTEX);
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        const glm::vec3 p = mesh->positions[i];
        // Arrays shorter than the positions are filled up with defaults: a normal pointing up, a
        // zero uv and white. Each vertex thus always has its full 12 floats.
        const glm::vec3 n = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
        const glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i].ToVec4() : glm::vec4(1.0f);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.x, c.y, c.z, c.w});
    }
    GpuMesh gpu;
    gpu.source = mesh;
    gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glGenBuffers(1, &gpu.indices);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it has to be made while that
    // array is bound. Drawing later needs just the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    // The running offset puts the four attributes at floats 0, 3, 6 and 8, which are bytes 0, 12,
    // 24 and 32 of a 48-byte vertex.
    const int sizes[] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
    glBindVertexArray(0);
    return &(meshes_[mesh.get()] = gpu);
}

// Frees the buffers of meshes that no longer exist. Upload replaces a stale entry just when its
// address is used again, so without this sweep the others would pile up.
void SceneRenderer::DropUnusedMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

glm::mat4 SceneRenderer::ShadowViewProjection(const Camera& camera) const {
    // The ground the camera sees: where its corner rays meet y = 0 (or a point far along a ray
    // that misses it), plus what stands up to a few units above it.
    const float width = static_cast<float>(camera.PixelWidth());
    const float height = static_cast<float>(camera.PixelHeight());
    // Four screen corners give two points each, one on the ground and one 6 units above it.
    glm::vec3 points[8];
    int count = 0;
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(width, 0), glm::vec2(0, height), glm::vec2(width, height)}) {
        Ray ray = camera.ScreenPointToRay(corner);
        float distance = 60.0f;
        // Solves origin.y + t * direction.y = 0. From a height of 10, a direction.y of -0.5 gives
        // 20, while -0.1 would give 100 and is cut to 60. Rays that are level or point upwards
        // skip the division and keep 60.
        if (ray.direction.y < -1e-3f) distance = std::min(distance, -ray.origin.y / ray.direction.y);
        glm::vec3 ground = ray.origin + ray.direction * distance;
        // A ray cut short at 60 ends above or below the ground, so its point is dropped onto it.
        ground.y = 0.0f;
        points[count++] = ground;
        points[count++] = ground + glm::vec3(0.0f, 6.0f, 0.0f);
    }
    glm::vec3 center(0.0f);
    for (const glm::vec3& p : points) center += p;
    center /= static_cast<float>(count);
    // The sun direction is mostly vertical, so the Z axis serves as up; an up vector parallel to
    // the view would break lookAt.
    const glm::mat4 view = glm::lookAt(center + TO_SUN * 60.0f, center, glm::vec3(0.0f, 0.0f, 1.0f));
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : points) {
        glm::vec3 q = glm::vec3(view * glm::vec4(p, 1.0f));
        low = glm::min(low, q);
        high = glm::max(high, q);
    }
    const float pad = 1.5f;
    // Width and height fit the points with a margin of 1.5, but the depth range is fixed. The
    // centre lies 60 from the eye, so 59 units towards the sun and 80 beyond the centre are
    // covered. A caster outside that range is clipped.
    return glm::ortho(low.x - pad, high.x + pad, low.y - pad, high.y + pad, 1.0f, 140.0f) * view;
}

void SceneRenderer::DrawShadows(const glm::mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowMapSize_, shadowMapSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Without culling, both sides of a surface write depth, so open or thin meshes cast whichever
    // way they face the sun.
    glDisable(GL_CULL_FACE);
    // Pushes the stored depth away from the sun, more so on steep slopes. Without it, rounding
    // would make lit surfaces shadow themselves in stripes. It is switched off again below so that
    // the camera's passes are not shifted.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadow_->Use();
    glUniformMatrix4fv(shadow_->Uniform("u_lightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    const GLint model = shadow_->Uniform("u_model");
    // Goes through all renderers and not drawList_, so one that Draw leaves out as not visible can
    // still cast a shadow into the view.
    for (const MeshRenderer* renderer : Engine::Current().Rendering().Renderers()) {
        if (!renderer->SharedMesh() || !renderer->SharedMaterial() || !CastsShadow(*renderer)) continue;
        const GpuMesh* gpu = Upload(renderer->SharedMesh());
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(renderer->GetTransform().LocalToWorldMatrix()));
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::DrawMeshes(const glm::mat4& viewProjection, const glm::mat4& lightViewProjection,
                               const Camera& camera) {
    lit_->Use();
    const Color fog = camera.BackgroundColor();
    const glm::vec3 eye = camera.GetTransform().Position();
    glUniformMatrix4fv(lit_->Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(lit_->Uniform("u_lightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform3fv(lit_->Uniform("u_toSun"), 1, glm::value_ptr(TO_SUN));
    glUniform3fv(lit_->Uniform("u_sunColor"), 1, glm::value_ptr(SUN_COLOR));
    glUniform3fv(lit_->Uniform("u_skyAmbient"), 1, glm::value_ptr(SKY_AMBIENT));
    glUniform3fv(lit_->Uniform("u_groundAmbient"), 1, glm::value_ptr(GROUND_AMBIENT));
    glUniform3fv(lit_->Uniform("u_cameraPosition"), 1, glm::value_ptr(eye));
    glUniform3f(lit_->Uniform("u_fogColor"), fog.r, fog.g, fog.b);
    // Fog starts beyond the lot and hides the floor's far edge.
    const float eyeHeight = std::max(eye.y, 5.0f);
    // Fog scales with the camera's height: from 10 units up it runs from 16 to 45. The minimum
    // height of 5 keeps the range at 8 to 22.5 or wider, so the two ends never meet, which
    // smoothstep needs.
    glUniform2f(lit_->Uniform("u_fogRange"), eyeHeight * 1.6f, eyeHeight * 4.5f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glUniform1i(lit_->Uniform("u_shadowMap"), 0);
    // The step is the same for both map sizes: one texel of a 2048 map, half a texel of a 1024
    // one.
    glUniform1f(lit_->Uniform("u_shadowTexel"), SHADOW_SAMPLE_STEP);

    // Locations are looked up by name and stay fixed once a program is linked, so they are fetched
    // once and not per renderer.
    const GLint model = lit_->Uniform("u_model"), normalMatrix = lit_->Uniform("u_normalMatrix");
    const GLint mode = lit_->Uniform("u_mode"), color = lit_->Uniform("u_color"), albedo = lit_->Uniform("u_albedo");
    const GLint gray = lit_->Uniform("u_gray"), lineColor = lit_->Uniform("u_lineColor");
    const GLint tiling = lit_->Uniform("u_tiling"), blend = lit_->Uniform("u_blend");
    const PropertyIds& ids = Ids();
    for (const MeshRenderer* renderer : drawList_) {
        // Draw put just renderers with a mesh and a material in the list, so neither is checked
        // again. Upload leaves no vertex array bound when it makes a new mesh, so it has to come
        // before the bind below.
        const GpuMesh* gpu = Upload(renderer->SharedMesh());
        const glm::mat4 world = renderer->GetTransform().LocalToWorldMatrix();
        // Keeps normals perpendicular to the surface under uneven scaling: a scale of 2 along x
        // multiplies a normal's x by 0.5. The shader restores the length.
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(world));
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(world));
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
        glUniform1i(mode, ModeOf(renderer->SharedMaterial()->Shader()));
        // Uniforms keep their values between draws, so each is set for every renderer; skipping
        // one would pass on the previous object's look. The fallbacks are neutral: no added
        // albedo, no graying, and a blend of 1, which hides the bay lines.
        glUniform4fv(color, 1, glm::value_ptr(Value(*renderer, ids.color, glm::vec4(1.0f))));
        glUniform4fv(albedo, 1, glm::value_ptr(Value(*renderer, ids.albedo, glm::vec4(0.0f))));
        glUniform1f(gray, Value(*renderer, ids.gray, glm::vec4(0.0f)).x);
        glUniform4fv(lineColor, 1, glm::value_ptr(Value(*renderer, ids.lineColor, glm::vec4(1.0f))));
        glUniform2fv(tiling, 1, glm::value_ptr(glm::vec2(Value(*renderer, ids.tiling, glm::vec4(1.0f)))));
        glUniform1f(blend, Value(*renderer, ids.blend, glm::vec4(1.0f)).x);
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

// Appends the system's live particles at its current time. Each one is a pure function of its
// index and age, so it follows a smooth path without being stored. Moving the transform or
// changing the settings therefore affects particles already in flight too.
void SceneRenderer::CollectParticles(const ParticleSystem& system) {
    const ParticleSettings& settings = system.Settings();
    const Transform& transform = system.GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::quat rotation = transform.Rotation();
    // The address differs between live systems and stays put while one exists, so effects with
    // equal settings still look different. The shift drops low bits that alignment tends to make
    // equal.
    const auto seed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&system) >> 4);
    const float time = system.Time();
    // Keeps the division by lifetime below finite when the setting is zero.
    const float lifetime = std::max(settings.startLifetime, 1e-3f);
    const float spread = glm::radians(settings.coneAngle);

    auto emit = [&](std::uint32_t index, float age) {
        if (age < 0.0f || age > lifetime) return;
        // The square root spreads particles evenly over the cone's cross-section instead of
        // crowding its axis: a hash of 0.25 gives half the full angle. The cone opens along local
        // +Z.
        const float angle = spread * std::sqrt(Hash(seed, index, 1));
        const float around = 6.2831853f * Hash(seed, index, 2);
        const glm::vec3 local(std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around), std::cos(angle));
        const float speed = settings.startSpeed * (0.7f + 0.6f * Hash(seed, index, 3));
        const float life = age / lifetime;
        glm::vec3 position = origin + rotation * local * speed * age;
        position.y += 0.4f * age * age;  // warm air rises a little
        glm::vec4 color = settings.startColor.ToVec4();
        // Alpha falls to zero exactly at the end of life, so a particle does not pop out.
        // Meanwhile it grows: halfway through it has half its alpha and 1.6 times its starting
        // size.
        color.w *= 1.0f - life;
        particleScratch_.push_back({position, settings.startSize * (1.0f + 1.2f * life), color});
    };
    // Bursts at the cycle's start, then a steady stream while the cycle emits. A looping system
    // also shows the tail of the stream it emitted before the cycle came round again.
    for (int i = 0; i < settings.burstCount; ++i) emit(static_cast<std::uint32_t>(i), time);
    if (settings.rateOverTime > 0.0f) {
        const float interval = 1.0f / settings.rateOverTime;
        // With a rate of 4, a lifetime of 2 and a looping time of 0.5, births run from -1.5 to
        // 0.5, so k goes from -6 to 2 and gives nine particles aged 2 down to 0. Without looping,
        // births start at 0 and end with the duration, and emit drops those that have outlived
        // their lifetime.
        const float first = settings.loop ? time - lifetime : 0.0f;
        const float last = settings.loop ? time : std::min(time, settings.duration);
        for (float k = std::ceil(first / interval); k * interval <= last; k += 1.0f) {
            // k can be negative in a looping system. The offset keeps the index positive and apart
            // from the burst's, which count up from 0, so the two do not share random numbers.
            const auto index = static_cast<std::uint32_t>(static_cast<std::int64_t>(k) + 1000000);
            emit(index, time - k * interval);
        }
    }
}

void SceneRenderer::DrawParticles(const glm::mat4& viewProjection, const Camera& camera) {
    particleScratch_.clear();
    for (const ParticleSystem* system : Engine::Current().Rendering().ParticleSystems())
        if (system->IsPlaying()) CollectParticles(*system);
    if (particleScratch_.empty()) return;

    const glm::vec3 right = camera.GetTransform().Right();
    const glm::vec3 up = camera.GetTransform().Up();
    particleVertices_.clear();
    const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const Particle& particle : particleScratch_)
        for (const glm::vec2& corner : corners) {
            // The camera's right and up axes turn the quad to face it. Corners reach 1 either way,
            // so half the size on each side gives the full width.
            const glm::vec3 p = particle.position + (right * corner.x + up * corner.y) * (particle.size * 0.5f);
            particleVertices_.insert(particleVertices_.end(), {p.x, p.y, p.z, corner.x, corner.y, particle.color.x,
                                                               particle.color.y, particle.color.z, particle.color.w});
        }
    particles_->Use();
    glUniformMatrix4fv(particles_->Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are tested against the scene's depth but write none, so overlapping quads blend
    // instead of cutting holes in each other. They are drawn in the order collected, not sorted by
    // distance.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleScratch_.size() * 6));
    // The depth mask governs glClear too, so leaving it off could keep a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Expects the window's framebuffer to be bound, and returns the camera's matrix so the caller can
// place the world canvases in the same view.
glm::mat4 SceneRenderer::Draw(const Camera& camera, glm::ivec2 size) {
    if (++frames_ % 120 == 0) DropUnusedMeshes();
    // The list holds plain pointers and is rebuilt each frame, so none is used after its renderer
    // may have gone.
    drawList_.clear();
    for (const MeshRenderer* renderer : Engine::Current().Rendering().Renderers())
        if (renderer->IsVisible() && renderer->SharedMesh() && renderer->SharedMaterial())
            drawList_.push_back(renderer);

    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    const glm::mat4 lightViewProjection = ShadowViewProjection(camera);
    // Has to come before DrawShadows, which draws into the framebuffer made here.
    FitShadowMap(size);
    // Set anew each frame, so nothing depends on what earlier drawing left behind. The shadow pass
    // needs depth writes on even for its clear.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    DrawShadows(lightViewProjection);

    // The shadow pass leaves the viewport at the map's size.
    glViewport(0, 0, size.x, size.y);
    const Color background = camera.BackgroundColor();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles that appear clockwise on screen count as front faces; a mesh wound the other way
    // would show its inside.
    glFrontFace(GL_CW);
    DrawMeshes(viewProjection, lightViewProjection, camera);
    // Comes last, because blending needs the finished meshes behind it and their depth to hide
    // what they cover.
    DrawParticles(viewProjection, camera);
    return viewProjection;
}

}  // namespace engine::sdl
