#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "gameplay/obstacle_controller.h"
#include "level/obstacle.h"
#include "level/obstacle_data.h"
#include "level/placement.h"
#include "level/swipe_solver.h"
#include "scenes/obstacle_templates.h"
#include "scenes/skin_styles.h"
#include "test_support.h"

namespace {

struct WorldBox {
    glm::vec3 min, max;
};

WorldBox BoxOf(const engine::BoxCollider& box) {
    const engine::Transform& t = box.GetTransform();
    const glm::vec3 centre = t.Position() + t.Rotation() * (box.Center() * t.LossyScale());
    const glm::vec3 half = glm::abs(t.Rotation() * (box.Size() * t.LossyScale())) * 0.5f;
    return {centre - half, centre + half};
}

// The cell under a point of the ground, on a lot of height 0 (no level on screen).
glm::ivec2 CellAt(glm::vec3 point) {
    return {static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(-point.z))};
}

bool Inside(const WorldBox& box, glm::vec3 point) {
    return point.x > box.min.x && point.x < box.max.x && point.z > box.min.z && point.z < box.max.z;
}

// The solver plans with the barrier as its template builds it: the post on the anchor cell always
// blocks; the collider that opens and shuts covers the whole footprint (post and arm cell); and
// the arm stays open long enough for a car to cross any lot while it waits.
TEST(BarrierRule, TheSolversCellsAreTheTemplatesColliders) {
    engine::Engine engine(TestConfig());
    const engine::TemplateRef recipe = ObstacleTemplates::Barrier(EnvironmentSkinStyle{});
    Obstacle kind;
    kind.SetName(std::string(BARRIER_KIND));
    kind.fieldElement.size = {2, 1};
    for (int angle : {0, 90, 180, 270, -90}) {
        SCOPED_TRACE(angle);
        const Velnora::ObstacleData data{&kind, {4, 4}, angle};
        engine::GameObject* object = engine::Instantiate(recipe);
        auto* barrier = object->GetComponent<ObstacleController>();
        ASSERT_NE(barrier, nullptr);
        barrier->Init(data);
        ASSERT_TRUE(barrier->isMoving);

        engine::Transform* post = object->GetTransform().Find("Post");
        ASSERT_NE(post, nullptr);
        const auto* postBox = post->GetGameObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(postBox, nullptr);
        const WorldBox postCell = BoxOf(*postBox);
        EXPECT_EQ(CellAt((postCell.min + postCell.max) * 0.5f), data.position);

        const WorldBox switched = BoxOf(*barrier->blockingCollider);
        for (glm::ivec2 cell : FootprintCells(data.position, angle, kind.Size()))
            EXPECT_TRUE(Inside(switched, {cell.x + 0.5f, 0.5f, -cell.y - 0.5f})) << cell.x << ", " << cell.y;

        float open = 0, longestOpen = 0;
        for (int lap = 0; lap < 2; ++lap)  // the cycle runs round
            for (const MovementData& step : barrier->movementData) {
                open = step.isInteractable ? 0 : open + step.duration;
                longestOpen = std::max(longestOpen, open);
            }
        EXPECT_GE(longestOpen, 2.0f);
        barrier->Disable();
        engine.DestroyImmediate(*object);
    }
}

}  // namespace
