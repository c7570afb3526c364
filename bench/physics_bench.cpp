#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "engine/base/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"

namespace {

using engine::GameObject;

GameObject* MakeBox(const char* name, const glm::vec3& position, const glm::vec3& size, int layer,
                    engine::Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform().SetPosition(position);
    object->SetLayer(layer);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    return object;
}

// A busy lot: 30 cars parked on a 6 x 5 grid (kinematic, body on the root and collider on a child
// just clear of the floor, rocking back and forth as driving cars are moved by position), 10
// static obstacles, 4 road triggers along the edges, the floor, and `coins` coins raining onto the
// lot (a coin that reaches the floor is thrown up again, so every step has coins in flight).
struct LotScene {
    explicit LotScene(int coinCount) {
        MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, 0)->SetTag("Floor");
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 6; ++column) {
                glm::vec3 where(-5.0f + 2.0f * static_cast<float>(column), 0.45f,
                                -6.0f + 3.0f * static_cast<float>(row));
                GameObject* car = GameObject::Create("Car");
                car->GetTransform().SetPosition(where);
                car->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                MakeBox("Body", where, {0.9f, 0.8f, 1.8f}, 8, &car->GetTransform());
                cars.push_back(&car->GetTransform());
                carHomes.push_back(where);
            }
        for (int i = 0; i < 10; ++i)
            MakeBox("Obstacle", {-9.0f + 2.0f * static_cast<float>(i), 0.5f, 9.0f}, {1.0f, 1.0f, 1.0f}, 9);
        const glm::vec3 roads[4][2] = {{{0.0f, 0.5f, 11.0f}, {24.0f, 1.0f, 1.0f}},
                                       {{0.0f, 0.5f, -11.0f}, {24.0f, 1.0f, 1.0f}},
                                       {{11.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 24.0f}},
                                       {{-11.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 24.0f}}};
        for (const auto& road : roads)
            MakeBox("Road", road[0], road[1], 0)->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        for (int i = 0; i < coinCount; ++i) {
            GameObject* coin = MakeBox("Coin", CoinStart(i), {0.5f, 0.05f, 0.5f}, 0);
            auto* body = coin->AddComponent<engine::Rigidbody>();
            body->SetVelocity({0.0f, -20.0f - 0.2f * static_cast<float>(i), 0.0f});
            coins.push_back(body);
        }
    }

    static glm::vec3 CoinStart(int i) {
        return {-7.0f + 1.5f * static_cast<float>(i % 10), 5.0f + 0.2f * static_cast<float>(i),
                -7.0f + 1.5f * static_cast<float>(i / 10)};
    }

    // What the game does between two steps: cars move, landed coins are thrown again.
    void MoveEverything() {
        ++step;
        for (std::size_t i = 0; i < cars.size(); ++i)
            cars[i]->SetPosition(carHomes[i] +
                                 glm::vec3(0.3f * std::sin(0.1f * static_cast<float>(step + i)), 0.0f, 0.0f));
        for (std::size_t i = 0; i < coins.size(); ++i) {
            engine::Transform& coin = coins[i]->GetTransform();
            if (coin.Position().y > 0.2f) continue;
            coin.SetPosition(CoinStart(static_cast<int>(i)) + glm::vec3(0.0f, 10.0f, 0.0f));
            coins[i]->SetVelocity({0.0f, -30.0f, 0.0f});
        }
    }

    static engine::EngineConfig Config() {
        engine::Log::SetEchoToStderr(false);
        engine::EngineConfig config;
        config.seed = 1;
        return config;
    }

    engine::Engine engine{Config()};
    std::vector<engine::Transform*> cars;
    std::vector<glm::vec3> carHomes;
    std::vector<engine::Rigidbody*> coins;
    int step = 0;
};

// CPU nanoseconds per benchmark iteration, as a counter scripts can read.
benchmark::Counter NsPerIteration(const benchmark::State& state) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * 1e-9,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One physics step of the lot (with the game's moves before it), without coins (a level being
// played) and with 100 coins raining.
void BM_PhysicsStepLot(benchmark::State& state) {
    LotScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) {  // past the first landings, so every pair the rain makes exists
        scene.MoveEverything();
        scene.engine.Physics().Step(0.02f);
    }
    std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        scene.MoveEverything();
        scene.engine.Physics().Step(0.02f);
    }
    std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["ns_per_step"] = NsPerIteration(state);
}
BENCHMARK(BM_PhysicsStepLot)->ArgName("coins")->Arg(0)->Arg(100);

// ---- the same lot through Bullet alone -------------------------------------------------------
// What the physics layer builds for LotScene, written by hand: the same shapes, masses, flags,
// filter groups and masks, pair filter, gravity, step and solver, with the game's moves applied to
// the Bullet bodies directly. It is the floor the layer is measured against.

btScalar RawAverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}
btScalar RawAverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

// Two static objects never pair up; every other pair follows the groups and masks.
struct RawPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* x, btBroadphaseProxy* y) const override {
        if (!(x->m_collisionFilterGroup & y->m_collisionFilterMask) ||
            !(y->m_collisionFilterGroup & x->m_collisionFilterMask))
            return false;
        auto isStatic = [](const btBroadphaseProxy* proxy) {
            return static_cast<const btCollisionObject*>(proxy->m_clientObject)->isStaticObject();
        };
        return !(isStatic(x) && isStatic(y));
    }
};

struct RawLotScene {
    explicit RawLotScene(int coinCount) {
        gCalculateCombinedRestitutionCallback = &RawAverageRestitution;
        gCalculateCombinedFrictionCallback = &RawAverageFriction;
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);

        AddBox({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, 0, Kind::Static);
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 6; ++column) {
                btVector3 where(-5.0f + 2.0f * static_cast<float>(column), 0.45f,
                                -6.0f + 3.0f * static_cast<float>(row));
                cars.push_back(AddBox(where, {0.9f, 0.8f, 1.8f}, 8, Kind::Kinematic));
                carHomes.push_back(where);
            }
        for (int i = 0; i < 10; ++i)
            AddBox({-9.0f + 2.0f * static_cast<float>(i), 0.5f, 9.0f}, {1.0f, 1.0f, 1.0f}, 9, Kind::Static);
        const btVector3 roads[4][2] = {{{0.0f, 0.5f, 11.0f}, {24.0f, 1.0f, 1.0f}},
                                       {{0.0f, 0.5f, -11.0f}, {24.0f, 1.0f, 1.0f}},
                                       {{11.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 24.0f}},
                                       {{-11.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 24.0f}}};
        for (const auto& road : roads) AddBox(road[0], road[1], 0, Kind::Trigger);
        for (int i = 0; i < coinCount; ++i) {
            btRigidBody* coin = AddBox(CoinStart(i), {0.5f, 0.05f, 0.5f}, 0, Kind::Dynamic);
            coin->setLinearVelocity({0.0f, -20.0f - 0.2f * static_cast<float>(i), 0.0f});
            coins.push_back(coin);
        }
    }

    ~RawLotScene() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }

    static btVector3 CoinStart(int i) {
        glm::vec3 start = LotScene::CoinStart(i);
        return {start.x, start.y, start.z};
    }

    enum class Kind { Static, Trigger, Kinematic, Dynamic };

    btRigidBody* AddBox(const btVector3& position, const btVector3& size, int layer, Kind kind) {
        const btVector3 half = size * 0.5f;
        shapes.push_back(std::make_unique<btBoxShape>(half));
        btBoxShape& shape = *shapes.back();
        const float mass = kind == Kind::Dynamic ? 1.0f : 0.0f;
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (kind == Kind::Dynamic) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), position);
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *bodies.back();
        int flags = body.getCollisionFlags();
        if (kind == Kind::Kinematic)
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        if (kind == Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.setCollisionFlags(flags);
        if (kind == Kind::Dynamic) {
            const float thinnest = std::min({half.x(), half.y(), half.z()});
            body.setCcdMotionThreshold(thinnest);
            body.setCcdSweptSphereRadius(thinnest);
            body.setSleepingThresholds(0.2f, 0.2f);
        }
        world.addRigidBody(&body, 1 << layer, -1);
        if (kind == Kind::Kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
        return &body;
    }

    void MoveEverything() {
        ++step;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            btVector3 where = carHomes[i] + btVector3(0.3f * std::sin(0.1f * static_cast<float>(step + i)), 0.0f, 0.0f);
            cars[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), where));
            world.updateSingleAabb(cars[i]);
        }
        for (std::size_t i = 0; i < coins.size(); ++i) {
            btRigidBody& coin = *coins[i];
            if (coin.getWorldTransform().getOrigin().y() > 0.2f) continue;
            btTransform pose(coin.getWorldTransform().getRotation(),
                             CoinStart(static_cast<int>(i)) + btVector3(0.0f, 10.0f, 0.0f));
            coin.setWorldTransform(pose);
            coin.setInterpolationWorldTransform(pose);
            coin.activate(true);
            world.updateSingleAabb(&coin);
            coin.setLinearVelocity({0.0f, -30.0f, 0.0f});
        }
    }

    // The layer's step: the default angular drag on awake bodies, then one fixed step.
    void Step(float deltaTime) {
        for (btRigidBody* coin : coins)
            if (coin->isActive()) coin->setAngularVelocity(coin->getAngularVelocity() / (1.0f + 0.05f * deltaTime));
        world.stepSimulation(deltaTime, 0);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    RawPairFilter filter;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> cars;
    std::vector<btVector3> carHomes;
    std::vector<btRigidBody*> coins;
    int step = 0;
};

// BM_PhysicsStepLot's scene and moves through Bullet alone: the ratio of the two is the layer's cost.
void BM_PhysicsStepLotRawBullet(benchmark::State& state) {
    RawLotScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) {
        scene.MoveEverything();
        scene.Step(0.02f);
    }
    std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        scene.MoveEverything();
        scene.Step(0.02f);
    }
    std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["ns_per_step"] = NsPerIteration(state);
}
BENCHMARK(BM_PhysicsStepLotRawBullet)->ArgName("coins")->Arg(0)->Arg(100);

// Both side by side, one step of each in turn, so a loaded machine slows both alike: the counters
// give each one's time per step and their ratio (the layer's cost over Bullet's own).
void BM_PhysicsStepLotVsRawBullet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    LotScene ours(static_cast<int>(state.range(0)));
    RawLotScene raw(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) {
        ours.MoveEverything();
        ours.engine.Physics().Step(0.02f);
        raw.MoveEverything();
        raw.Step(0.02f);
    }
    Clock::duration oursTime{}, rawTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ours.MoveEverything();
        ours.engine.Physics().Step(0.02f);
        const Clock::time_point middle = Clock::now();
        raw.MoveEverything();
        raw.Step(0.02f);
        rawTime += Clock::now() - middle;
        oursTime += middle - start;
    }
    const double steps = static_cast<double>(state.iterations());
    const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / steps;
    const double rawNs = std::chrono::duration<double, std::nano>(rawTime).count() / steps;
    state.counters["ours_ns_per_step"] = oursNs;
    state.counters["raw_ns_per_step"] = rawNs;
    state.counters["ours_over_raw"] = oursNs / rawNs;
}
BENCHMARK(BM_PhysicsStepLotVsRawBullet)->ArgName("coins")->Arg(0)->Arg(100);

}  // namespace
