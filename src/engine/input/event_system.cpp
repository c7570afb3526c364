/*
 * Takes the frame's input events in order, applies each to the input state, then runs the pointer
 * ones through press, move or release. Each of these raycasts the canvases and stores the top hit
 * in the pointer's event data, from which the objects to notify are chosen. That data outlives the
 * frame, so a press, drag or double click can span many frames. The raycasts share member buffers,
 * which the next raycast overwrites.
 */
#include "engine/input/event_system.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/ray.h"
#include "engine/input/event_handlers.h"
#include "engine/input/execute_events.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// One canvas being raycast: the ray and where the hits go.
struct CanvasRaycast {
    Ray ray;
    bool overlay;  // overlay canvases ignore depth: everything on them faces the screen
    int sortingOrder;
    glm::vec2 screenPoint;
    // Shared by several canvases, so each one appends after the hits already there.
    std::vector<RaycastResult>& results;
    int depth = 0;
};

// Whether the ray meets the rectangle (in the space `world` maps to world space); if so, how far
// along the ray and where.
bool HitRect(const glm::mat4& world, const Rect& rect, const CanvasRaycast& cast, float& distance, glm::vec3& point) {
    glm::vec3 axisX(world[0]), axisY(world[1]), origin(world[3]);
    // Left unnormalised, because its length cancels out in the division below. With a unit ray
    // along z, axes of length 2 and an origin 10 ahead, the normal has length 4 and 40 / 4 gives
    // 10.
    glm::vec3 normal = glm::cross(axisX, axisY);
    float facing = glm::dot(cast.ray.direction, normal);
    if (facing == 0.0f) return false;  // edge-on, or scaled to nothing
    float along = glm::dot(origin - cast.ray.origin, normal) / facing;
    // An overlay element may have a negative z and still be on the screen, so the sign matters
    // only for camera rays.
    if (!cast.overlay && along < 0.0f) return false;  // behind the camera
    point = cast.ray.GetPoint(along);
    // The point in the rectangle's own coordinates: solve offset = a * axisX + b * axisY.
    glm::vec3 offset = point - origin;
    // Handles scaled and skewed axes alike. Axes (2, 0, 0) and (0, 2, 0) with offset (6, 4, 0)
    // give xx = yy = 4, xy = 0, a determinant of 16, ox = 12 and oy = 8, so local is (3, 2).
    float xx = glm::dot(axisX, axisX), xy = glm::dot(axisX, axisY), yy = glm::dot(axisY, axisY);
    float determinant = xx * yy - xy * xy;
    if (determinant == 0.0f) return false;
    float ox = glm::dot(offset, axisX), oy = glm::dot(offset, axisY);
    glm::vec2 local((ox * yy - oy * xy) / determinant, (oy * xx - ox * xy) / determinant);
    distance = cast.overlay ? 0.0f : along;
    return rect.Contains(local);
}

void RaycastCanvas(Canvas& canvas, CanvasRaycast& cast) {
    // Marks where this canvas's hits start, so that the reversal below leaves those of earlier
    // canvases in place.
    std::size_t begin = cast.results.size();
    // Every graphic counts for the depth order; only raycast targets with a rectangle are hit.
    WalkCanvas(canvas, [&cast](const CanvasElement& element) {
        ++cast.depth;
        float distance = 0.0f;
        glm::vec3 point(0.0f);
        if (element.rect && element.graphic.RaycastTarget() && element.groups.blocksRaycasts &&
            HitRect(element.world, element.area, cast, distance, point))
            cast.results.push_back(
                {Ref<GameObject>(&element.object), distance, cast.screenPoint, point, cast.sortingOrder, cast.depth});
    });
    std::reverse(cast.results.begin() + static_cast<std::ptrdiff_t>(begin), cast.results.end());  // top-most first
}

}  // namespace

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Current() { return Engine::Current().Events(); }

// ---- raycasts ------------------------------------------------------------------------------

void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    worldHits_.clear();
    worldCanvases_.clear();
    Canvas::RootCanvasesInDrawOrder(canvases_);
    const Camera* camera = Camera::Main();
    // Overlay canvases are tested in screen pixels, so their ray starts at the screen point and
    // runs straight along z.
    const Ray overlayRay{{screenPoint, 0.0f}, {0.0f, 0.0f, 1.0f}};
    const Ray cameraRay = camera ? camera->ScreenPointToRay(screenPoint) : Ray{};
    // Backwards through the draw order, so the overlay drawn last puts its hits first.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas& canvas = **it;
        bool overlay = canvas.GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
        if (!overlay && !camera) continue;
        // World-space hits are held apart, because an overlay reached later in the loop must still
        // come before them.
        std::vector<RaycastResult>& into = overlay ? results : worldHits_;
        std::size_t begin = into.size();
        CanvasRaycast cast{overlay ? overlayRay : cameraRay, overlay, canvas.SortingOrder(), screenPoint, into};
        RaycastCanvas(canvas, cast);
        // World-space canvases come after every overlay: by sorting order, then the nearest first.
        if (!overlay && into.size() > begin) {
            // Stored as indices, since worldHits_ may reallocate when later canvases add to it.
            // The distance is that of the canvas's top-most hit, which need not be its nearest.
            CanvasHits hits{begin, into.size(), canvas.SortingOrder(), into[begin].distance};
            // Canvases given as (order, distance) of (5, 8), (5, 3) and (9, 20) end up as (9, 20),
            // (5, 3), (5, 8). Full ties keep the loop's order, so the one drawn last stays in
            // front.
            worldCanvases_.insert(std::upper_bound(worldCanvases_.begin(), worldCanvases_.end(), hits,
                                                   [](const CanvasHits& a, const CanvasHits& b) {
                                                       return a.sortingOrder != b.sortingOrder
                                                                  ? a.sortingOrder > b.sortingOrder
                                                                  : a.distance < b.distance;
                                                   }),
                                  hits);
        }
    }
    // Copies each canvas's hits as one block, so elements of different canvases never interleave.
    for (const CanvasHits& hits : worldCanvases_)
        results.insert(results.end(), worldHits_.begin() + static_cast<std::ptrdiff_t>(hits.begin),
                       worldHits_.begin() + static_cast<std::ptrdiff_t>(hits.end));
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    std::vector<RaycastResult> results;
    RaycastAll(screenPoint, results);
    return results;
}

// A miss returns a result without an object that still carries the screen point.
RaycastResult EventSystem::TopHit(glm::vec2 screenPoint) {
    RaycastAll(screenPoint, hits_);
    return hits_.empty() ? RaycastResult{{}, 0.0f, screenPoint} : hits_.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [pointerId](const Pointer& pointer) {
        return pointer.data.pointerId == pointerId && pointer.IsOverGameObject();
    });
}

bool EventSystem::IsPointerOverGameObject() const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [](const Pointer& pointer) { return pointer.IsOverGameObject(); });
}

// ---- pointer events ------------------------------------------------------------------------

void EventSystem::ProcessInput() {
    Input::BeginFrame(frameEvents_);
    bool pointerEvents = std::any_of(frameEvents_.begin(), frameEvents_.end(), [](const InputEvent& event) {
        return event.kind != InputEvent::Kind::KeyDown && event.kind != InputEvent::Kind::KeyUp;
    });
    // Done once, before the first event; frames with only key events skip it.
    if (pointerEvents) Canvas::ForceUpdateCanvases();  // raycast what the screen shows
    for (const InputEvent& event : frameEvents_) {
        // Applied just before its own dispatch, so a handler reading Input sees the state as of
        // this event, not of later ones in the batch.
        Input::Apply(event);
        switch (event.kind) {
            case InputEvent::Kind::PointerPressed: Press(FindOrAddPointer(event.pointerId), event.position); break;
            case InputEvent::Kind::PointerMoved: Move(FindOrAddPointer(event.pointerId), event.position); break;
            case InputEvent::Kind::PointerReleased: Release(FindOrAddPointer(event.pointerId), event.position); break;
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::KeyUp: break;
        }
    }
}

// Pointers stay in the list after release, so a finger id that comes back still has the lastPress
// and clickTime a double click needs. Adding one may move the others, which ends earlier
// references.
EventSystem::Pointer& EventSystem::FindOrAddPointer(int pointerId) {
    for (Pointer& pointer : pointers_)
        if (pointer.data.pointerId == pointerId) return pointer;
    Pointer& added = pointers_.emplace_back();
    added.data.pointerId = pointerId;
    return added;
}

bool EventSystem::PastDragThreshold(const PointerEventData& data) const {
    glm::vec2 moved = data.position - data.pressPosition;
    float threshold = static_cast<float>(pixelDragThreshold_);
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 and
    // starts the drag, while (6, 7) gives 85 and does not.
    return !data.useDragThreshold || glm::dot(moved, moved) >= threshold * threshold;
}

void EventSystem::Press(Pointer& pointer, glm::vec2 position) {
    if (pointer.pressed) Release(pointer, pointer.data.position);  // a press without its release ends the earlier one
    PointerEventData& data = pointer.data;
    pointer.pressed = true;
    data.position = position;
    data.delta = {0.0f, 0.0f};
    data.pressPosition = position;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pointerCurrentRaycast = TopHit(position);
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // Held as a Ref because a pointer-down handler may destroy the element before the lookups
    // below use it.
    Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(over.Get(), data, &IPointerDownHandler::OnPointerDown);
    // An object that handles only clicks must become the pressed one too, or Release would have
    // nothing to click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
    double now = Time::UnscaledTime();
    // Must run before lastPress and clickTime are overwritten. Presses on one object at 1.0, 1.2
    // and 1.4 seconds count 1, 2, 3; the next at 1.8 is 0.4 later and counts 1 again.
    bool again = pressed && pressed == data.lastPress.Get() && now - data.clickTime < DOUBLE_CLICK_TIME;
    data.clickCount = again ? data.clickCount + 1 : 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    // Kept beside pointerPress, which is reset on release, so the next press can be compared with
    // this one.
    data.lastPress = pressed;
    data.rawPointerPress = over;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over.Get());
}

void EventSystem::Move(Pointer& pointer, glm::vec2 position) {
    PointerEventData& data = pointer.data;
    // Needs the old position, so it comes before the assignment below.
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = TopHit(position);
    if (!pointer.pressed || !data.pointerDrag || !data.IsPointerMoving()) return;
    if (!data.dragging && PastDragThreshold(data)) {
        // Handlers of begin drag still see dragging as false; it is set once they return.
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    if (!data.dragging) return;
    // Later moves of such a drag enter here again with pointerPress empty, and Execute then does
    // nothing.
    if (data.pointerPress.Get() != data.pointerDrag.Get()) {
        // The drag belongs to another object (a list under a button, say): the press is over.
        ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

void EventSystem::Release(Pointer& pointer, glm::vec2 position) {
    PointerEventData& data = pointer.data;
    if (position != data.position) {
        Move(pointer, position);
    } else {
        data.delta = {0.0f, 0.0f};
        // The pointer stayed still, but the UI under it may have changed since the last raycast.
        data.pointerCurrentRaycast = TopHit(position);
    }
    // A release without a press only updates the position and the hit.
    if (!pointer.pressed) return;
    // Cleared before the handlers run, so a lifted finger no longer counts as over an object when
    // they ask.
    pointer.pressed = false;

    Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
    ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
    // Read after pointer up, whose handlers may have destroyed the pressed object.
    GameObject* pressed = data.pointerPress.Get();
    // A drag taken by the pressed object itself leaves eligibleForClick set, so releasing over it
    // sends the click and then end drag.
    if (pressed && pressed == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute(pressed, data, &IPointerClickHandler::OnPointerClick);
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    // Handlers of end drag still see dragging and pointerDrag set; both are cleared afterwards.
    if (data.dragging) ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    data.dragging = false;
    data.pointerDrag.Reset();
}

}  // namespace engine
