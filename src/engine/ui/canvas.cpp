/*
 * Keeps a list of the enabled canvases, fits root overlay canvases to the screen and rebuilds the
 * layouts below each root. Nested canvases defer to the outermost one, found by climbing the
 * parents, for scale and matrices. Enabling a canvas puts it in the list and updates it at once if
 * it is a root; LateUpdate repeats the update, and disabling takes it out again. The draw order is
 * worked out from the list on request.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "engine/base/statics.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Canvas* Canvas::AddOverlay(GameObject& object, int sortingOrder) {
    // The rectangle goes on first so that UpdateCanvas finds it instead of adding one. The sorting
    // order can follow later, because the list is sorted on request.
    object.AddComponent<RectTransform>();
    auto* canvas = object.AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

namespace {
// Enabled canvases in the order they were enabled.
std::vector<Canvas*> enabledCanvases;
StaticReset resetCanvases([] { enabledCanvases.clear(); });

// Starts at the parent because GetComponentInParent also looks at the object itself: it would
// return this same canvas, and the loop in RootCanvas would never end.
const Canvas* CanvasAbove(const Canvas& canvas) {
    const Transform* parent = canvas.GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode_ != RenderMode::ScreenSpaceOverlay) return 1.0f;
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    return scaler && scaler->Enabled() ? scaler->ScaleFactor() : 1.0f;
}

bool Canvas::IsRootCanvas() const { return CanvasAbove(*this) == nullptr; }

const Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    while (const Canvas* above = CanvasAbove(*root)) root = above;
    return root;
}

Canvas* Canvas::RootCanvas() { return const_cast<Canvas*>(std::as_const(*this).RootCanvas()); }

glm::mat4 Canvas::CanvasToWorldMatrix() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode_ == RenderMode::WorldSpace) return root->GetTransform().LocalToWorldMatrix();
    float scale = root->ScaleFactor();
    // The canvas origin is the screen centre. At 1920 x 1080 with scale 2, canvas point (100, 0)
    // lands on (960 + 200, 540) = (1160, 540).
    glm::vec3 centre(Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0.0f);
    return glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(scale));
}

glm::vec2 Canvas::WorldToScreenPoint(const glm::vec3& point) const {
    if (RootCanvas()->renderMode_ == RenderMode::ScreenSpaceOverlay) return glm::vec2(point);
    const Camera* camera = Camera::Main();
    return camera ? glm::vec2(camera->WorldToScreenPoint(point)) : glm::vec2(point);
}

void Canvas::UpdateCanvas() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) rect = GetGameObject().AddComponent<RectTransform>();
    if (renderMode_ == RenderMode::ScreenSpaceOverlay && IsRootCanvas()) {
        float scale = ScaleFactor();
        rect->SetPivot({0.5f, 0.5f});
        // Dividing here and scaling the transform below cancel out to the full screen: 1920 x 1080
        // at scale 2 is laid out as 960 x 540 units.
        rect->SetSizeDelta(glm::vec2(Screen::Width(), Screen::Height()) / scale);
        Transform& transform = GetTransform();
        transform.SetPosition({Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0.0f});
        transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Local scale is relative to the parent, so the parent's world scale is divided out: scale
        // 2 below a parent of scale 4 becomes 0.5. A zero on any axis cannot be divided out, so
        // the factor is then used as it is.
        glm::vec3 parentScale = transform.Parent() ? transform.Parent()->LossyScale() : glm::vec3(1.0f);
        bool divisible = parentScale.x != 0.0f && parentScale.y != 0.0f && parentScale.z != 0.0f;
        transform.SetLocalScale(divisible ? glm::vec3(scale) / parentScale : glm::vec3(scale));
    }
    // Comes after the sizing, so that the layouts are rebuilt against the new rectangle.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void Canvas::RootCanvasesInDrawOrder(std::vector<Canvas*>& canvases) {
    // Inserted after every canvas of the same order (sorted by hand: a stable sort would allocate).
    canvases.clear();
    // With orders 0, 1, 0 in order of enabling, the third canvas lands between the first two.
    for (Canvas* canvas : enabledCanvases)
        if (!canvas->GetGameObject().IsDestroying() && canvas->IsRootCanvas())
            canvases.insert(
                std::upper_bound(canvases.begin(), canvases.end(), canvas,
                                 [](const Canvas* a, const Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; }),
                canvas);
}

void Canvas::ForceUpdateCanvases() {
    // An index stays usable if an update enables a canvas and the vector grows, where an iterator
    // could be left dangling.
    for (std::size_t i = 0; i < enabledCanvases.size(); ++i)
        if (enabledCanvases[i]->IsRootCanvas()) enabledCanvases[i]->UpdateCanvas();
}

void Canvas::OnEnable() {
    enabledCanvases.push_back(this);
    if (IsRootCanvas()) UpdateCanvas();
}

void Canvas::OnDisable() { std::erase(enabledCanvases, this); }

void Canvas::LateUpdate() {
    if (IsRootCanvas()) UpdateCanvas();
}

}  // namespace engine
