#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// Where a leaving car is on its way out of the lot: the stage it is in, its pose when that stage
// began and the end point of its road. A restored car re-runs the recorded stage from that pose.
struct FinishSnap {
    enum class FinishStage : std::int32_t {
        WAITING = 0,
        MOVING_IN_PARKING = 1,
        ROTATING = 2,
        FINISHING = 3,
    };

    FinishStage stage = FinishStage::WAITING;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 finishPosition{0.0f};

    // Records the stage and the pose it starts from; the road's end point stays.
    void Save(FinishStage newStage, glm::vec3 newPosition, glm::vec3 newEuler) {
        stage = newStage;
        position = newPosition;
        euler = newEuler;
    }
};

// The geometry of the way out: closed-form points, so a leaving car costs a few trigonometric
// evaluations per frame.
namespace ExitRoute {

// Radius of the forward right turn onto the road, and the length of that quarter circle.
inline constexpr float CIRCLE_RADIUS = 2.5f;
inline constexpr float QUARTER_CIRCLE_LENGTH = 3.9269909858703613f;
// How hard a reversing car brakes into its turn and pulls away from it, units per second squared.
inline constexpr float BACKWARDS_ACCELERATION = 400.0f;
// How far past the lot's edge a reversing car backs out before it turns.
inline constexpr float BACKWARDS_OVERSHOOT = 1.5f;

// Two vectors are the same direction when the squared length of their difference is below 1e-10.
bool SameDirection(glm::vec3 a, glm::vec3 b);

// The point where a car driving along `movementDirection` leaves the lot of `levelSize` (W, H),
// from `position`: on the edge when driving forwards, 1.5 past it when reversing.
glm::vec3 ExitPoint(glm::vec3 movementDirection, bool movingBackwards, glm::vec3 position, glm::ivec2 levelSize);

// The point at angle `theta` (radians, the car's yaw) on a turn circle of `radius` around
// `centre`: centre + radius * (cos(theta + pi), 0, sin theta). The forward turn and the reversing
// arc of the backwards turn run on it.
glm::vec3 ArcPoint(glm::vec3 centre, float theta, float radius);
// The same circle seen from the other side, centre + radius * (cos theta, 0, sin(theta + pi)):
// the arc on which a reversed car pulls away forwards.
glm::vec3 MirroredArcPoint(glm::vec3 centre, float theta, float radius);

}  // namespace ExitRoute
