/*
 * Places boxes, cameras and parents in a small scene, runs whole frames and compares what each
 * renderer then reports as visible with the view worked out by hand. The fixture owns the engine,
 * one camera looking straight down from a height of 20 and a box mesh that its renderers share.
 * Most tests change a transform, an enabled flag or a mesh, run a frame so that the change reaches
 * the visibility result, and then read IsVisible. The expected edges come from the 60 degree field
 * of view and the 1080 by 1920 aspect, so changing either moves the limits the positions were
 * chosen for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

// Moves its object by a fixed step every Update.
class Mover : public Component {
public:
    explicit Mover(glm::vec3 perFrame) : step(perFrame) {}
    glm::vec3 step;

protected:
    // Runs inside the frame, and the tests expect visibility read after that frame to include this
    // move. Since step is public, a test can reverse the direction halfway through a run.
    void Update() override { GetTransform().SetPosition(GetTransform().Position() + step); }
};

// A camera 20 above the lot looking straight down: it sees about 6.5 units to each side and
// 11.5 up and down at the ground.
class VisibilityTest : public ::testing::Test {
protected:
    // The body runs after the member initializers, so the engine declared below already exists
    // when the first object is created. For the same reason the nullptr given to camera is in
    // place before the real pointer is stored over it.
    VisibilityTest() {
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->GetTransform().SetPosition({0, 20, 0});
        object->GetTransform().SetEulerAngles({90, 0, 0});
        camera = object->AddComponent<Camera>();
    }

    // Renderers made here share one box mesh but get a material each. Without a scale the box
    // spans 0.5 to each side of the position.
    MeshRenderer* MakeRenderer(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
        GameObject* object = GameObject::Create("Car");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalScale(scale);
        return object->AddComponent<MeshRenderer>(box, std::make_shared<Material>("Car"));
    }

    Engine engine{TestConfig()};
    Camera* camera = nullptr;
    std::shared_ptr<const Mesh> box = std::make_shared<const Mesh>(Mesh::Box());
};

TEST_F(VisibilityTest, OnlyWhatTheFrustumHoldsIsVisible) {
    struct Case {
        const char* what;
        glm::vec3 position;
        glm::vec3 scale;
        bool visible;
    };
    // A box counts by its whole volume, not its centre. At its lowest face, 20.5 below the camera,
    // the view reaches 20.5 * tan(30 degrees) = 11.84 up and down and 6.66 to the sides. So a box
    // at z = 11.8 still shows its edge at 11.3, while one at x = 7.3 starts at 6.8 and is out. The
    // stretched box spans x from -40 to 160 and covers the view although its centre is far
    // outside.
    const Case cases[] = {
        {"in front", {0, 0, 0}, {1, 1, 1}, true},
        {"near the top edge", {0, 0, 11.8f}, {1, 1, 1}, true},
        {"behind the camera", {0, 30, 0}, {1, 1, 1}, false},
        {"far off to the side", {60, 0, 0}, {1, 1, 1}, false},
        {"just past the right edge", {7.3f, 0, 0}, {1, 1, 1}, false},
        {"beyond the far plane", {0, -1000, 0}, {1, 1, 1}, false},
        {"off to the side but stretched into view", {60, 0, 0}, {200, 1, 1}, true},
    };
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases) renderers.push_back(MakeRenderer(c.position, c.scale));
    engine.RunFrame();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(renderers[i]->IsVisible(), cases[i].visible) << cases[i].what;
}

TEST_F(VisibilityTest, DisabledInactiveOrMeshlessRenderersAreNotVisible) {
    MeshRenderer* disabled = MakeRenderer({0, 0, 0});
    MeshRenderer* inactive = MakeRenderer({0, 0, 0});
    MeshRenderer* underInactiveParent = MakeRenderer({0, 0, 0});
    MeshRenderer* meshless = MakeRenderer({0, 0, 0});
    MeshRenderer* shown = MakeRenderer({0, 0, 0});
    GameObject* parent = GameObject::Create("Parent");
    underInactiveParent->GetTransform().SetParent(&parent->GetTransform());
    // Taken away before the first frame, so this renderer has no mesh in either of the frames that
    // follow.
    meshless->SetSharedMesh(nullptr);
    engine.RunFrame();
    EXPECT_TRUE(disabled->IsVisible());

    disabled->SetEnabled(false);
    inactive->GetGameObject().SetActive(false);
    // Reaches the renderer only through its parent: its own object stays switched on.
    parent->SetActive(false);
    // Switching off shows at once, without waiting for the next frame.
    EXPECT_FALSE(disabled->IsVisible());
    EXPECT_FALSE(inactive->IsVisible());
    EXPECT_FALSE(underInactiveParent->IsVisible());
    engine.RunFrame();
    EXPECT_FALSE(disabled->IsVisible());
    EXPECT_FALSE(inactive->IsVisible());
    EXPECT_FALSE(underInactiveParent->IsVisible());
    EXPECT_FALSE(meshless->IsVisible());
    EXPECT_TRUE(shown->IsVisible());

    disabled->SetEnabled(true);
    parent->SetActive(true);
    // Coming back is checked after a frame, unlike switching off, which is checked before one.
    engine.RunFrame();
    EXPECT_TRUE(disabled->IsVisible());
    EXPECT_TRUE(underInactiveParent->IsVisible());
}

TEST_F(VisibilityTest, NothingIsVisibleWithoutAnEnabledCamera) {
    MeshRenderer* renderer = MakeRenderer({0, 0, 0});
    camera->SetEnabled(false);
    engine.RunFrame();
    EXPECT_FALSE(renderer->IsVisible());
    // Any enabled camera counts, tagged or not.
    GameObject* other = GameObject::Create("Other Camera");
    // With no rotation a camera looks along +z, so the box at the origin is 10 straight ahead of
    // it.
    other->GetTransform().SetPosition({0, 0, -10});
    other->AddComponent<Camera>();
    engine.RunFrame();
    EXPECT_TRUE(renderer->IsVisible());
}

TEST_F(VisibilityTest, TurnsFalseInTheFrameTheObjectLeavesTheView) {
    // A unit box driving right at 0.5 per frame: the lower left edge of the box passes the view's
    // edge (x = 20.5 * tan(30 degrees) * 1080 / 1920 = 6.658) in the frame it reaches x = 7.5.
    MeshRenderer* renderer = MakeRenderer({0, 0, 0});
    renderer->GetGameObject().AddComponent<Mover>(glm::vec3(0.5f, 0, 0));
    int frames = 0;
    // At frame 14 the box is at x = 7.0 with its left side at 6.5, still in view; at frame 15 the
    // side is at 7.0 and the loop breaks. If the box stayed visible, the 40 frame limit would end
    // the loop at x = 20 and the position check below would fail.
    for (; frames < 40; ++frames) {
        engine.RunFrame();
        float left = renderer->GetTransform().Position().x - 0.5f;
        ASSERT_EQ(renderer->IsVisible(), left < 6.658f) << "at x = " << left + 0.5f;
        if (!renderer->IsVisible()) break;
    }
    EXPECT_FLOAT_EQ(renderer->GetTransform().Position().x, 7.5f);
    // And back in the frame it returns.
    renderer->GetGameObject().GetComponent<Mover>()->step = glm::vec3(-2.0f, 0, 0);
    // One step of -2 brings the box from 7.5 to 5.5, so its left side is at 5.0, inside the edge.
    engine.RunFrame();
    EXPECT_TRUE(renderer->IsVisible());
}

TEST_F(VisibilityTest, FollowsEveryChangeThatMovesTheBoxOrTheView) {
    // A box in view under a parent; each change takes it out of view, and undoing it brings it back.
    GameObject* parent = GameObject::Create("Parent");
    MeshRenderer* renderer = MakeRenderer({0, 0, 0});
    renderer->GetTransform().SetParent(&parent->GetTransform());
    Transform& view = camera->GetTransform();
    // Kept as a non-const mesh so that a later case can edit its bounds in place while the
    // renderer holds it.
    auto farBox = std::make_shared<Mesh>(Mesh::Box());
    farBox->bounds.center = {60, 0, 0};
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    const Case cases[] = {
        {"the parent moves",
         [&] {
             parent->GetTransform().SetPosition({60, 0, 0});
         },
         [&] {
             parent->GetTransform().SetPosition({0, 0, 0});
         }},
        {"the parent turns about a far pivot",
         [&] {
             // The first two lines leave the box where it was, at 30 - 30 = 0. The half turn then
             // swings it to 30 + 30 = 60, so the rotation alone takes it out of view.
             parent->GetTransform().SetPosition({30, 0, 0});
             renderer->GetTransform().SetLocalPosition({-30, 0, 0});
             parent->GetTransform().SetEulerAngles({0, 180, 0});
         },
         [&] {
             parent->GetTransform().SetEulerAngles({0, 0, 0});
         }},
        {"the box is moved under another parent",
         [&] {
             GameObject* far = GameObject::Create("Far");
             // The box keeps its local x of -30 from the case before, so it lands at 60 - 30 = 30,
             // still well outside.
             far->GetTransform().SetPosition({60, 0, 0});
             renderer->GetTransform().SetParent(&far->GetTransform(), false);
         },
         [&] { renderer->GetTransform().SetParent(&parent->GetTransform(), false); }},
        {"the camera moves",
         [&] {
             view.SetPosition({60, 20, 0});
         },
         [&] {
             view.SetPosition({0, 20, 0});
         }},
        {"the camera turns",
         [&] {
             view.SetEulerAngles({-90, 0, 0});
         },
         [&] {
             view.SetEulerAngles({90, 0, 0});
         }},
        {"the field of view narrows off the box",
         [&] {
             // At 5 degrees the view reaches about 20.5 * tan(2.5 degrees) * 1080 / 1920 = 0.5 to
             // the side, while the box at x = 3 starts at 2.5. It stays at 3 afterwards, which the
             // wide view still holds.
             renderer->GetTransform().SetPosition({3, 0, 0});
             camera->SetFieldOfView(5.0f);
         },
         [&] { camera->SetFieldOfView(60.0f); }},
        {"the mesh changes", [&] { renderer->SetSharedMesh(farBox); }, [&] { renderer->SetSharedMesh(box); }},
        {"the mesh's bounds change",
         [&] {
             renderer->SetSharedMesh(farBox);
             // The frame with centred bounds lets the renderer be seen with this very mesh first.
             // Moving the bounds back out then changes nothing but the mesh's contents, so
             // noticing a new mesh pointer is not enough to pass.
             farBox->bounds.center = {0, 0, 0};
             engine.RunFrame();
             farBox->bounds.center = {60, 0, 0};
         },
         [&] {
             farBox->bounds.center = {0, 0, 0};
         }},
    };
    // The cases share one scene and run in order, each starting from what the last undo left. The
    // first assertion stops the test if an undo did not bring the box back, as later results would
    // mean nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.RunFrame();
        ASSERT_TRUE(renderer->IsVisible());
        c.change();
        engine.RunFrame();
        EXPECT_FALSE(renderer->IsVisible());
        c.undo();
        engine.RunFrame();
        EXPECT_TRUE(renderer->IsVisible());
    }
}

TEST_F(VisibilityTest, WorldBoundsFollowTheTransform) {
    MeshRenderer* renderer = MakeRenderer({2, 0, 3}, {2, 1, 4});
    renderer->GetTransform().SetEulerAngles({0, 90, 0});
    // Read without running a frame, so the bounds must follow the transform directly. The scaled
    // half sizes are 1, 0.5 and 2 before the turn swaps x and z.
    Bounds bounds = renderer->WorldBounds();
    EXPECT_NEAR(bounds.center.x, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.center.z, 3.0f, 1e-5f);
    // Turned a quarter: the long side now runs along x.
    EXPECT_NEAR(bounds.extents.x, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, 0.5f, 1e-5f);
    EXPECT_NEAR(bounds.extents.z, 1.0f, 1e-5f);
}

}  // namespace
