/*
 * Drives the event system with queued pointer and key input and checks which objects receive which
 * events, and in what order. Recorder components append "<object> <event>" to a list owned by the
 * fixture, so one comparison covers the receivers, the order and the absence of other events.
 * Queued input is handled when the test runs a frame, while RaycastAll can be asked directly
 * between frames. Most tests use an overlay canvas whose units are pixels; the last one looks at a
 * world space canvas through a camera.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/input/event_handlers.h"
#include "engine/input/event_system.h"
#include "engine/input/execute_events.h"
#include "engine/input/input.h"
#include "engine/input/pointer_event_data.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"
#include "test_support.h"

using namespace engine;

namespace {

// Writes the press events it receives as "<object> <event>" into a shared list and keeps the
// event data of the last one.
class PressRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    // Null until set, and used without a check, so it must be assigned before the first event
    // arrives. Record does so.
    std::vector<std::string>* events = nullptr;
    // A copy, so a test can look at it after the frame is over.
    PointerEventData last;

    void OnPointerDown(PointerEventData& data) override { Note("down", data); }
    void OnPointerUp(PointerEventData& data) override { Note("up", data); }
    void OnPointerClick(PointerEventData& data) override { Note("click", data); }

protected:
    void Note(const char* what, PointerEventData& data) {
        events->push_back(Name() + " " + what);
        last = data;
    }
};

// The same for the drag events too.
class Recorder : public PressRecorder, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData& data) override { Note("begin", data); }
    void OnDrag(PointerEventData& data) override { Note("drag", data); }
    void OnEndDrag(PointerEventData& data) override { Note("end", data); }
};

// Takes drags only (a page that pages sideways).
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Kept here as well, because this class does not derive from PressRecorder: it must have no
    // press handlers for presses to pass it by.
    std::vector<std::string>* events = nullptr;
    void OnBeginDrag(PointerEventData&) override { events->push_back(Name() + " begin"); }
    void OnDrag(PointerEventData&) override { events->push_back(Name() + " drag"); }
    void OnEndDrag(PointerEventData&) override { events->push_back(Name() + " end"); }
};

using Events = std::vector<std::string>;

// A 1000 x 1000 screen with an overlay canvas at scale 1, so canvas units are pixels.
class EventSystemTest : public testing::Test {
protected:
    // The engine member is already built when this body runs, so the canvas has an engine to live
    // in. The screen size is set first.
    EventSystemTest() {
        Screen::SetSize(1000, 1000);
        canvas = AddOverlayCanvas("Canvas");
    }

    // Without a parent the element goes straight onto the canvas, so its position and size are
    // screen pixels.
    Image* Element(const std::string& name, float x, float y, float width, float height, Transform* parent = nullptr) {
        return AddImage(name, parent ? parent : &canvas->GetTransform(), x, y, width, height);
    }
    template <class T = Recorder>
    T* Record(Component* element) {
        // Adds the recorder and connects it to the shared list in one step. Tests choose
        // PressRecorder where drag handlers would change the outcome.
        auto* recorder = element->GetGameObject().AddComponent<T>();
        recorder->events = &events;
        return recorder;
    }
    // The name of the front hit, or an empty string when nothing is hit.
    std::string TopName(glm::vec2 point) {
        auto hits = engine.Events().RaycastAll(point);
        return hits.empty() ? "" : hits.front().gameObject->Name();
    }
    // Press and release are queued together and handled in order within a single frame.
    void Tap(glm::vec2 press, glm::vec2 release, int pointer = 0) {
        Input::QueuePointerPressed(pointer, press);
        Input::QueuePointerReleased(pointer, release);
        engine.RunFrame();
    }

    Engine engine{TestConfig()};
    Canvas* canvas = nullptr;
    Events events;
};

TEST_F(EventSystemTest, TopMostElementComesFirst) {
    Element("Back", 0, 0, 500, 500);
    Image* front = Element("Front", 100, 100, 100, 100);
    Element("Child", 10, 10, 50, 50, &front->GetTransform());
    // A canvas enabled later with a higher order is above everything; one with a lower order below.
    Canvas* popup = AddOverlayCanvas("Popup", 5);
    Element("Dialog", 150, 150, 100, 100, &popup->GetTransform());
    Canvas* under = AddOverlayCanvas("Under", -1);
    Element("Floor", 0, 0, 1000, 1000, &under->GetTransform());

    std::vector<std::string> names;
    // The point lies in all five: Dialog begins at 150, and Child, placed at 10 inside Front,
    // reaches from 110 to 160, so it is just touched at its edge.
    for (const RaycastResult& hit : engine.Events().RaycastAll({160, 160})) names.push_back(hit.gameObject->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Dialog", "Child", "Front", "Back", "Floor"}));
    // Inside Front but short of both Child at 110 and Dialog at 150.
    EXPECT_EQ(TopName({105, 105}), "Front");
    EXPECT_EQ(TopName({600, 600}), "Floor");
    // Sibling order decides inside a canvas: the first sibling drawn last is on top.
    front->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(TopName({105, 105}), "Back");
}

// Top lies over Back. Each case changes Top or its parent Holder, and the pointer must then find
// either Top or the Back behind it.
TEST_F(EventSystemTest, SomeElementsLetThePointerThrough) {
    struct Case {
        const char* name;
        std::function<void(Image& top)> change;
        bool passesThrough;
    };
    for (const Case& c : std::vector<Case>{
             {"an invisible image still catches the pointer", [](Image& top) { top.SetColor(Color::Clear()); }, false},
             {"a group at alpha 0 still catches it",
              [](Image& top) { top.GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0); }, false},
             {"not a raycast target", [](Image& top) { top.SetRaycastTarget(false); }, true},
             {"group that lets rays through",
              [](Image& top) { top.GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, true},
             {"group on the parent",
              [](Image& top) {
                  top.GetTransform().Parent()->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
              },
              true},
             {"a child group ignoring the parent's",
              [](Image& top) {
                  // The parent's group lets rays through, but the child's own group cuts that off,
                  // so Top is hit again.
                  top.GetTransform().Parent()->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
                  top.GetGameObject().AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
              },
              false},
             {"a disabled group has no effect",
              [](Image& top) {
                  // The group would let rays through if it were enabled.
                  auto* group = top.GetGameObject().AddComponent<CanvasGroup>();
                  group->SetBlocksRaycasts(false);
                  group->SetEnabled(false);
              },
              false},
             {"inactive", [](Image& top) { top.GetGameObject().SetActive(false); }, true},
             {"parent inactive", [](Image& top) { top.GetTransform().Parent()->GetGameObject().SetActive(false); },
              true},
             {"image disabled", [](Image& top) { top.SetEnabled(false); }, true},
             {"nested canvas disabled",
              [](Image& top) {
                  // The disabled canvas sits on Holder, between Top and the enabled outer canvas.
                  top.GetTransform().Parent()->GetGameObject().AddComponent<Canvas>()->SetEnabled(false);
              },
              true},
             {"scaled to nothing",
              [](Image& top) {
                  top.GetTransform().SetLocalScale({0, 0, 0});
              },
              true},
             {"being destroyed", [](Image& top) { Destroy(&top.GetGameObject()); }, true},
         }) {
        SCOPED_TRACE(c.name);
        Image* back = Element("Back", 0, 0, 500, 500);
        // Stretched over the whole canvas, so Top's coordinates are still pixels. It has no image
        // and is never hit itself.
        RectTransform* holder =
            AddRect("Holder", &canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Image* top = Element("Top", 100, 100, 100, 100, &holder->GetTransform());
        c.change(*top);
        // No frame is run between the change and this check, so each change has to count at once,
        // even a Destroy that is still pending.
        EXPECT_EQ(TopName({150, 150}), c.passesThrough ? "Back" : "Top");
        // Beside Top, Back must be hit in every case: the change may not reach further than Top.
        EXPECT_EQ(TopName({250, 250}), "Back");
        // Removed at once, so the next case does not find these elements under its own.
        engine.DestroyImmediate(back->GetGameObject());
        engine.DestroyImmediate(holder->GetGameObject());
    }
}

// A release always goes to the pressed object, but a click follows only if the pointer is still
// over it.
TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedElement) {
    Image* a = Element("A", 0, 0, 100, 100);
    Image* b = Element("B", 200, 0, 100, 100);
    auto* recordA = Record<PressRecorder>(a);
    // B records too, so an event wrongly sent to it would show up in the list.
    Record<PressRecorder>(b);

    Tap({50, 50}, {60, 60});
    EXPECT_EQ(events, (Events{"A down", "A up", "A click"}));
    EXPECT_EQ(recordA->last.clickCount, 1);

    // Pressed on A, released on B: the release goes to A, nobody clicks, and A learns what the
    // pointer was over at the release.
    events.clear();
    Tap({50, 50}, {250, 50});
    EXPECT_EQ(events, (Events{"A down", "A up"}));
    // The current raycast tells where the release happened, while the press fields keep pointing
    // at A.
    EXPECT_EQ(recordA->last.pointerCurrentRaycast.gameObject.Get(), &b->GetGameObject());
    EXPECT_EQ(recordA->last.pointerPress.Get(), &a->GetGameObject());
    EXPECT_EQ(recordA->last.pointerPressRaycast.gameObject.Get(), &a->GetGameObject());

    // Released over nothing.
    events.clear();
    Tap({50, 50}, {700, 700});
    EXPECT_EQ(events, (Events{"A down", "A up"}));
    EXPECT_FALSE(recordA->last.pointerCurrentRaycast.IsValid());

    // A second press soon after counts as a double click.
    engine.RunSeconds(1);
    // After a second of waiting, the earlier taps no longer count and this is a first click again.
    Tap({50, 50}, {50, 50});
    EXPECT_EQ(recordA->last.clickCount, 1);
    // Only one frame after the last tap, so the count goes on to 2.
    Tap({50, 50}, {50, 50});
    EXPECT_EQ(recordA->last.clickCount, 2);
}

TEST_F(EventSystemTest, EventsGoToTheFirstHandlerAboveTheElementHit) {
    RectTransform* panel = AddRect("Panel", &canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* row = AddRect("Row", &panel->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Icon is the only thing here that can be hit, and it has no handlers, so the search goes up
    // to Row and then Panel.
    Element("Icon", 0, 0, 100, 100, &row->GetTransform());
    Record(panel);
    Recorder* rowRecorder = Record(row);

    rowRecorder->SetEnabled(false);  // a disabled handler is passed over
    Tap({50, 50}, {50, 50});
    EXPECT_EQ(events, (Events{"Panel down", "Panel up", "Panel click"}));

    events.clear();
    rowRecorder->SetEnabled(true);
    Tap({50, 50}, {50, 50});
    // The nearest enabled handler takes the events and Panel no longer hears of them.
    EXPECT_EQ(events, (Events{"Row down", "Row up", "Row click"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndCarriesPressAndCurrentPositions) {
    Recorder* field = Record(Element("Field", 0, 0, 1000, 1000));
    Input::QueuePointerPressed(0, {100, 100});
    Input::QueuePointerMoved(0, {106, 106});  // 8.5 px: not yet
    // The distance is the root of 6² + 6², about 8.5.
    engine.RunFrame();
    EXPECT_EQ(events, (Events{"Field down"}));

    Input::QueuePointerMoved(0, {110, 100});  // 10 px from the press
    engine.RunFrame();
    // The move that reaches the threshold gives both the begin and the first drag.
    EXPECT_EQ(events, (Events{"Field down", "Field begin", "Field drag"}));
    EXPECT_EQ(field->last.pressPosition, glm::vec2(100, 100));
    EXPECT_EQ(field->last.position, glm::vec2(110, 100));
    // Measured from the last position, (106, 106) to (110, 100), and not from the press.
    EXPECT_EQ(field->last.delta, glm::vec2(4, -6));
    EXPECT_TRUE(field->last.dragging);

    events.clear();
    Input::QueuePointerMoved(0, {300, 100});
    Input::QueuePointerReleased(0, {400, 120});  // the last stretch is a drag too
    engine.RunFrame();
    // The click still comes after a drag, because Field is both the pressed and the dragged
    // object. The end of the drag comes last.
    EXPECT_EQ(events, (Events{"Field drag", "Field drag", "Field up", "Field click", "Field end"}));
    EXPECT_EQ(field->last.position, glm::vec2(400, 120));
    EXPECT_EQ(field->last.pressPosition, glm::vec2(100, 100));

    // A longer threshold.
    events.clear();
    engine.Events().SetPixelDragThreshold(50);
    Input::QueuePointerPressed(0, {100, 100});
    // 40 px is short of the threshold of 50; the next move is exactly 50 px from the press, and
    // that is enough.
    Input::QueuePointerMoved(0, {140, 100});
    Input::QueuePointerMoved(0, {150, 100});
    engine.RunFrame();
    EXPECT_EQ(events, (Events{"Field down", "Field begin", "Field drag"}));
}

TEST_F(EventSystemTest, ADragTakenByAParentCancelsTheButtonsClick) {
    RectTransform* page = AddRect("Page", &canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    page->GetGameObject().AddComponent<DragRecorder>()->events = &events;
    // Tile takes presses but no drags, so the press goes to Tile and the drag to Page above it.
    Record<PressRecorder>(Element("Tile", 0, 0, 200, 200, &page->GetTransform()));

    Input::QueuePointerPressed(0, {50, 50});
    Input::QueuePointerMoved(0, {90, 50});
    Input::QueuePointerReleased(0, {90, 50});
    engine.RunFrame();
    // Tile gets its up when the drag begins, before Page's first drag, and no click. The release
    // is at the position of the last move, so it adds no second drag.
    EXPECT_EQ(events, (Events{"Tile down", "Page begin", "Tile up", "Page drag", "Page end"}));
}

TEST_F(EventSystemTest, ThePressedObjectMayGoBeforeTheRelease) {
    Image* a = Element("A", 0, 0, 100, 100);
    Record(a);
    Input::QueuePointerPressed(0, {50, 50});
    engine.RunFrame();
    // Gone at once, while the pointer is still held down on it.
    engine.DestroyImmediate(a->GetGameObject());
    // 30 px from the press, far enough for a drag if there were still an object to receive it.
    Input::QueuePointerMoved(0, {80, 50});
    Input::QueuePointerReleased(0, {90, 50});
    engine.RunFrame();
    // The later move and release reach nobody, and handling them must not touch the destroyed
    // object.
    EXPECT_EQ(events, (Events{"A down"}));
}

TEST_F(EventSystemTest, ButtonsClickAndSubmitWhileInteractable) {
    Image* image = Element("Button", 0, 0, 100, 100);
    auto* button = image->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });
    BaseEventData submit;

    Tap({50, 50}, {50, 50});
    // Returns true because the button handles the submit, which then counts as a click like the
    // tap before it.
    EXPECT_TRUE(ExecuteEvents::Execute(&image->GetGameObject(), submit, &ISubmitHandler::OnSubmit));
    EXPECT_EQ(clicks, 2);

    button->SetInteractable(false);
    Tap({50, 50}, {50, 50});
    // A button that is not interactable ignores a submit just as it ignores a tap.
    ExecuteEvents::Execute(&image->GetGameObject(), submit, &ISubmitHandler::OnSubmit);
    EXPECT_EQ(clicks, 2);

    button->SetInteractable(true);
    auto* group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    // The group sits on the canvas above the button and overrides the button's own flag, which is
    // still true.
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    Tap({50, 50}, {50, 50});
    EXPECT_EQ(clicks, 2);

    group->SetInteractable(true);
    Tap({50, 50}, {50, 50});
    EXPECT_EQ(clicks, 3);
    // The canvas object itself has no submit handler; the button below it is not asked.
    EXPECT_FALSE(ExecuteEvents::Execute(&canvas->GetGameObject(), submit, &ISubmitHandler::OnSubmit));
}

TEST_F(EventSystemTest, InputStateFollowsTheQueueFrameByFrame) {
    Element("Panel", 0, 0, 100, 100);
    Input::QueuePointerPressed(0, {50, 50});
    Input::QueueKeyDown(KeyCode::Escape);
    engine.RunFrame();
    // Down is true only in the frame of the press, while GetMouseButton stays true as long as the
    // button is held.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // A pointer with id 0 is seen as a touch and as the left mouse button at once.
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(engine.Events().IsPointerOverGameObject(0));

    Input::QueuePointerMoved(0, {500, 500});
    engine.RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // Escape has not been released, so it is still held although its down has passed.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(500, 500));
    EXPECT_FALSE(engine.Events().IsPointerOverGameObject(0));

    Input::QueuePointerMoved(0, {60, 60});
    Input::QueuePointerReleased(0, {60, 60});
    Input::QueueKeyUp(KeyCode::Escape);
    engine.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    // In the frame of the release the finger no longer counts, though its button up is reported.
    EXPECT_EQ(Input::TouchCount(), 0);
    // A lifted finger is over nothing; a mouse stays over what it points at.
    EXPECT_FALSE(engine.Events().IsPointerOverGameObject());
    Input::QueuePointerMoved(Input::MOUSE_POINTER_ID, {50, 50});
    engine.RunFrame();
    EXPECT_TRUE(engine.Events().IsPointerOverGameObject(Input::MOUSE_POINTER_ID));
}

TEST_F(EventSystemTest, WorldSpaceCanvasesAreHitThroughTheMainCamera) {
    // The camera 10 units above the origin looking straight down (+x right, +z up on screen).
    auto* cameraObject = GameObject::Create("Camera");
    // Camera::Main is used below and needs a camera with this tag.
    cameraObject->SetTag(Camera::MAIN_CAMERA_TAG);
    cameraObject->GetTransform().SetPosition({0, 10, 0});
    cameraObject->GetTransform().SetEulerAngles({90, 0, 0});
    cameraObject->AddComponent<Camera>();

    // A 600 x 800 canvas lying on the ground at 1/100 scale: 6 x 8 world units around the origin.
    auto* lot = GameObject::Create("Lot");
    auto* lotRect = lot->AddComponent<RectTransform>();
    lotRect->SetSizeDelta({600, 800});
    auto* world = lot->AddComponent<Canvas>();
    world->SetRenderMode(Canvas::RenderMode::WorldSpace);
    lot->GetTransform().SetPosition({0, 0, 0});  // an overlay canvas until now: it held the screen centre
    lot->GetTransform().SetEulerAngles({90, 0, 0});
    lot->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    // A 200 x 100 button centred 200 units above the canvas centre: world z = 2.
    RectTransform* buttonRect =
        AddRect("WinButton", &lot->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {200, 100});
    buttonRect->GetGameObject().AddComponent<Image>();
    // Lays the canvases out now, as no frame has run since they were made.
    Canvas::ForceUpdateCanvases();

    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    glm::vec2 centre(camera->WorldToScreenPoint({0, 0, 2}));
    // The button is 200 units wide, so at 1/100 scale it reaches from x = -1 to 1, and 1.5 is
    // beside it.
    glm::vec2 beside(camera->WorldToScreenPoint({1.5f, 0, 2}));
    auto hits = engine.Events().RaycastAll(centre);
    // The canvas covers this point too, but has no image of its own, so only the button is hit.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->Name(), "WinButton");
    // The distance is measured from where the camera's ray starts.
    EXPECT_NEAR(hits[0].distance, glm::distance(camera->ScreenPointToRay(centre).origin, {0, 0, 2}), 1e-3f);
    EXPECT_NEAR(hits[0].worldPosition.z, 2.0f, 1e-3f);
    EXPECT_TRUE(engine.Events().RaycastAll(beside).empty());

    // Its screen rectangle is what the camera shows of it.
    Rect onScreen = buttonRect->ScreenRect();
    // Half the button's height of 100 units is 0.5 in the world, so around z = 2 it spans 1.5 to
    // 2.5.
    glm::vec2 low(camera->WorldToScreenPoint({-1, 0, 1.5f})), high(camera->WorldToScreenPoint({1, 0, 2.5f}));
    EXPECT_NEAR(onScreen.x, low.x, 1e-2f);
    EXPECT_NEAR(onScreen.y, low.y, 1e-2f);
    EXPECT_NEAR(onScreen.width, high.x - low.x, 1e-2f);
    EXPECT_NEAR(onScreen.height, high.y - low.y, 1e-2f);

    // Overlay UI over the same spot comes first, and the press goes to it.
    Recorder* hud = Record(Element("Hud", centre.x - 5, centre.y - 5, 10, 10));
    Record(buttonRect);
    hits = engine.Events().RaycastAll(centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->Name(), "Hud");
    Tap(centre, centre);
    EXPECT_EQ(events, (Events{"Hud down", "Hud up", "Hud click"}));
    // With the overlay out of the way, the same tap goes through the camera to the button.
    hud->GetGameObject().SetActive(false);
    events.clear();
    Tap(centre, centre);
    EXPECT_EQ(events, (Events{"WinButton down", "WinButton up", "WinButton click"}));

    // Behind the camera nothing is hit.
    lot->GetTransform().SetPosition({0, 20, 0});
    // The canvas is now at height 20 and the camera at 10, looking down, so the same screen point
    // finds nothing.
    EXPECT_TRUE(engine.Events().RaycastAll(centre).empty());
}

}  // namespace
