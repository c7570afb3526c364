#pragma once
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/transform.h"

namespace Velnora {
class Level;
}
class EnvironmentWinPanel;
class EnvironmentStartPanel;

// The scenery around the lot: town blocks, kerbs, the roads with their exit triggers, the end points
// of the departing cars, the bay strips and the ground's clear / pattern look. It also owns the two
// panels drawn on the lot and runs the coin reward of a won level. The road triggers, the left exit,
// the end points and the bonus button's wiring are made here, so a template only supplies looks.
class EnvironmentController : public engine::Component {
public:
    inline static const int TILING_ID = engine::ShaderProperties::PropertyToID("_Tiling");
    inline static const int BLEND_ID = engine::ShaderProperties::PropertyToID("_BlendCoef");

    // Depth of the road trigger boxes beyond the lot's edge, and their gap from the edge (a car
    // parked against the edge must not already touch the trigger).
    static constexpr float TRIGGER_DEPTH = 2.0f;
    static constexpr float TRIGGER_GAP = 0.1f;
    // Lane of a car that has turned onto a road: its distance from the lot's edge.
    static constexpr float ROAD_LANE = 2.5f;

    engine::Transform* topEnvironment = nullptr;
    engine::Transform* rightEnvironment = nullptr;
    engine::Transform* bottomEnvironment = nullptr;
    engine::Transform* leftEnvironment = nullptr;  // never moved, only shown or hidden

    engine::Transform* leftBorder = nullptr;
    engine::Transform* topBorder = nullptr;
    engine::Transform* rightBorder = nullptr;
    engine::Transform* bottomBorder = nullptr;

    // Each road carries the trigger box along its edge; a car touching it takes that road.
    engine::Transform* topRoad = nullptr;
    engine::Transform* rightRoad = nullptr;
    engine::Transform* bottomRoad = nullptr;
    // The trigger along the left edge: cars leaving there drive to `leftOutRoadEndPoint`.
    engine::Transform* leftOutRoad = nullptr;

    engine::Transform* leftOutRoadEndPoint = nullptr;
    engine::Transform* bottomRoadEndPoint = nullptr;
    engine::Transform* rightRoadEndPoint = nullptr;
    engine::Transform* topRoadEndPoint = nullptr;

    engine::Transform* bottomParking = nullptr;
    engine::Transform* middleParking = nullptr;
    engine::Transform* topParking = nullptr;
    engine::Transform* topFreeParking = nullptr;
    engine::Transform* bottomFreeParking = nullptr;

    std::shared_ptr<engine::Material> parkingPatternMaterial;
    float blendDuration = 0.5f;
    engine::BoxCollider* coinsGatherTrigger = nullptr;

    int winAmountOfCoins = 0;
    bool additionalCoinsAnimation = false;
    int collectedAmount = 0;

    ::EnvironmentWinPanel* EnvironmentWinPanel() const { return winPanel; }
    ::EnvironmentStartPanel* EnvironmentStartPanel() const { return startPanel; }

    void Init(const Velnora::Level& level, bool clear);
    void NewLevelTransition(const Velnora::Level& level);
    void Init(EnvironmentController& refference);

    void FirstTap();
    void BlendToClear();
    engine::Routine BlendGround(float initial, float final);

    void ShowStartPanel();
    void ShowWinPanel(const Velnora::Level& level, int amountOfCoins);
    void CollectCoin();
    void GetX3Click();
    void CollectCoins();

    glm::vec3 GetFinishPosition(const engine::Transform* roadTransform) const;

    void DisableTop();
    void EnableTop();
    void DisableAll();
    void EnableBottomLeftAndRight();

protected:
    void Awake() override;

private:
    void InitFieldFromRefference(const EnvironmentController& refference);
    void InitRoadsFromRefference(const EnvironmentController& refference);
    void InitUIFromRefference(const EnvironmentController& refference);
    // Trigger boxes and end points for a W x H lot (they follow the roads at once, even during a
    // transition, so a car leaving mid-transition still finds its road).
    void LayoutExits(int width, int height);
    void StartBlend(float initial, float final);

    ::EnvironmentWinPanel* winPanel = nullptr;
    ::EnvironmentStartPanel* startPanel = nullptr;
    engine::RoutineHandle blendRoutine;
    glm::ivec2 exitsSize{0, 0};  // lot size the exits were last laid out for
};
