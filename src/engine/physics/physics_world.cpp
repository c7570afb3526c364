#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <stdexcept>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Shapes never shrink below a millimetre: zero-sized boxes (a coin scaled to nothing) break the
// contact solver.
constexpr float MIN_SIZE = 1e-3f;
constexpr int ALL_BITS = -1;

btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Surface values of two colliders combine by averaging, as in the usual engines.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

void CheckLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("engine: layers are 0 to 31");
}

enum class BodyKind { Static, Kinematic, Dynamic };

// What a collider's Bullet object is built from; any change rebuilds it.
struct BodySettings {
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    Collider::ShapeType shape = Collider::ShapeType::Box;
    glm::vec3 size{0.0f};
    float mass = 0.0f;
    int layer = 0;
    float bounciness = 0.0f;
    float friction = 0.0f;
    bool operator==(const BodySettings&) const = default;
};

// The local pose of one transform. A world pose is a function of the local poses from the object up
// to its root and nothing else, so the same list, bit for bit, means the same world pose.
struct LocalPose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;

    static LocalPose Of(const Transform& transform) {
        return {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    }
};

// One collider in the world and the Bullet objects that stand for it. Static and kinematic
// colliders (and triggers) follow their transforms; a dynamic body moves its rigidbody's object.
struct Body {
    explicit Body(Collider& owner) : collider(&owner) {}

    Collider* collider;
    Rigidbody* rigidbody = nullptr;  // the rigidbody it was built for; nullptr when static
    BodySettings settings;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> object;  // null until built
    // Static / kinematic: the pose last given to Bullet. Dynamic: the rigidbody object's pose as
    // last written back, so a pose set by the game shows as a difference.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Dynamic: the shape's pose in the rigidbody object's frame.
    glm::vec3 offsetPosition{0.0f};
    glm::quat offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Static / kinematic: what the pose above was computed from (the collider's centre, the local
    // poses from its object up to the root, and the object's lossy scale), so a body whose
    // transforms did not change since the last sync is not worked out again. Kept inline for the
    // usual depths; a deeper object is worked out every time.
    static constexpr int KEPT_DEPTH = 6;
    glm::vec3 center{0.0f};
    glm::vec3 lossyScale{1.0f};
    int chainLength = -1;  // -1: nothing kept
    std::array<LocalPose, KEPT_DEPTH> chain;

    void RememberPose(const Transform& transform, const glm::vec3& scale) {
        center = collider->Center();
        lossyScale = scale;
        chainLength = 0;
        for (const Transform* t = &transform; t; t = t->Parent()) {
            if (chainLength == KEPT_DEPTH) {
                chainLength = -1;
                return;
            }
            chain[static_cast<std::size_t>(chainLength++)] = LocalPose::Of(*t);
        }
    }
    // Which parts of the pose worked out at the last sync the transforms may have changed since:
    // a world rotation depends on the local rotations only, a lossy scale on the local scales
    // only, a position on everything.
    unsigned ChangesSince(const Transform& transform) const {
        if (chainLength < 0) return EVERYTHING;
        unsigned changed = collider->Center() == center ? NOTHING : POSITION;
        const Transform* t = &transform;
        for (int i = 0; i < chainLength; ++i) {
            if (!t) return EVERYTHING;
            const LocalPose& pose = chain[static_cast<std::size_t>(i)];
            const LocalPose now = LocalPose::Of(*t);
            if (std::memcmp(&now.position, &pose.position, sizeof(now.position)) != 0) changed |= POSITION;
            if (std::memcmp(&now.rotation, &pose.rotation, sizeof(now.rotation)) != 0) changed |= ROTATION | POSITION;
            if (std::memcmp(&now.scale, &pose.scale, sizeof(now.scale)) != 0) changed |= SCALE | POSITION;
            t = t->Parent();
        }
        return t ? EVERYTHING : changed;
    }
    static constexpr unsigned NOTHING = 0, POSITION = 1, ROTATION = 2, SCALE = 4, EVERYTHING = 7;
};

Body* BodyOf(const btCollisionObject* object) { return static_cast<Body*>(object->getUserPointer()); }

// Two colliders that touch, in pointer order.
struct Pair {
    Collider* a;
    Collider* b;
    friend bool operator==(const Pair&, const Pair&) = default;
    friend bool operator<(const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
};

Pair Ordered(Collider* x, Collider* y) { return x < y ? Pair{x, y} : Pair{y, x}; }

// A pair that began touching in the last step, kept until the events are sent.
struct Contact {
    Ref<Collider> a;  // the manifold's first body: the normals point from b towards a
    Ref<Collider> b;
    bool trigger = false;
    int pointCount = 0;
    std::array<ContactPoint, Collision::MAX_CONTACTS> points{};
};

// Rays and box overlaps find solid colliders only.
bool IsSolid(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
}

struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestRayResultCallback::needsCollision(proxy) && IsSolid(proxy);
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& body, std::vector<Collider*>& hits) : probe(body), found(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && IsSolid(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0.0f) return 0.0f;
        const btCollisionObject* other =
            a->getCollisionObject() == &probe ? b->getCollisionObject() : a->getCollisionObject();
        Collider* collider = BodyOf(other)->collider;
        if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
        return 0.0f;
    }
    const btCollisionObject& probe;
    std::vector<Collider*>& found;
};

}  // namespace

struct PhysicsWorld::Impl {
    // Which pairs may touch: never two parts of the same body (two static colliders included),
    // and only on layers the matrix lets meet. Asked when Bullet pairs objects up and before it
    // sweeps a fast body, so ignored layers block nothing.
    static bool MayTouch(const Impl& impl, const btCollisionObject* x, const btCollisionObject* y) {
        const Body* a = BodyOf(x);
        const Body* b = BodyOf(y);
        if (!a || !b) return true;
        if (a->rigidbody == b->rigidbody) return false;
        return (impl.layerMasks[static_cast<std::size_t>(a->settings.layer)] >> b->settings.layer) & 1u;
    }

    struct PairFilter : btOverlapFilterCallback {
        explicit PairFilter(const Impl& world) : impl(world) {}
        bool needBroadphaseCollision(btBroadphaseProxy* x, btBroadphaseProxy* y) const override {
            return MayTouch(impl, static_cast<const btCollisionObject*>(x->m_clientObject),
                            static_cast<const btCollisionObject*>(y->m_clientObject));
        }
        const Impl& impl;
    };

    struct Dispatcher : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* configuration, const Impl& world)
            : btCollisionDispatcher(configuration), impl(world) {}
        bool needsCollision(const btCollisionObject* x, const btCollisionObject* y) override {
            return btCollisionDispatcher::needsCollision(x, y) && MayTouch(impl, x, y);
        }
        const Impl& impl;
    };

    explicit Impl(PhysicsWorld& physics);
    ~Impl();

    void Sync();
    void SyncBody(Body& body);
    void Build(Body& body, const BodySettings& settings, Rigidbody* rigidbody, const glm::vec3& position,
               const glm::quat& rotation);
    void Release(Body& body);
    void AddToWorld(Body& body);
    void ApplyForces(float deltaTime);
    void WriteBack();
    void CollectContacts();
    void SendEvents();
    template <class Send>
    static void Deliver(Collider& collider, Send&& send);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter{*this};
    std::array<std::uint32_t, 32> layerMasks;  // bit b of entry a: layers a and b collide
    bool filterChanged = false;
    int syncStamp = 0;
    std::vector<std::unique_ptr<Body>> bodies;  // in the order the colliders joined
    std::vector<Pair> touching;                 // sorted: the pairs that touched at the last step
    std::vector<Pair> nowTouching;
    std::vector<Contact> contacts;  // pairs that began touching, in Bullet's order
};

PhysicsWorld::Impl::Impl(PhysicsWorld& physics) : owner(physics) {
    layerMasks.fill(0xFFFFFFFFu);
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    world.setGravity(btVector3(0.0f, Rigidbody::GRAVITY, 0.0f));
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Moved objects get their bounds updated when they move; bodies Bullet moves itself are active.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& body : bodies) {
        Release(*body);
        body->collider->world_ = nullptr;
    }
    bodies.clear();
}

// ---- the scene into Bullet -----------------------------------------------------------------

void PhysicsWorld::Impl::Sync() {
    ++syncStamp;
    if (filterChanged) {
        // Bullet keeps pairs it made before; joining again pairs every object up afresh.
        filterChanged = false;
        for (auto& body : bodies)
            if (body->object) {
                world.removeRigidBody(body->object.get());
                AddToWorld(*body);
            }
    }
    for (auto& body : bodies) SyncBody(*body);
}

void PhysicsWorld::Impl::SyncBody(Body& body) {
    Collider& collider = *body.collider;
    GameObject& object = collider.GetGameObject();
    // Destroy takes it out of play at once.
    if (collider.Is(Component::Lifecycle::Destroying) || object.IsDestroying()) {
        Release(body);
        return;
    }
    Rigidbody* rigidbody = collider.AttachedRigidbody();
    BodySettings settings;
    if (!rigidbody) settings.kind = BodyKind::Static;
    else if (rigidbody->isKinematic_ || collider.isTrigger_ || rigidbody->mainStamp_ == syncStamp)
        settings.kind = BodyKind::Kinematic;  // a dynamic body's further colliders follow it
    else settings.kind = BodyKind::Dynamic;
    if (settings.kind == BodyKind::Dynamic) rigidbody->mainStamp_ = syncStamp;

    const Transform& transform = object.GetTransform();
    // A static or kinematic body works out again only what its transforms changed since the last
    // sync (nothing, for a parked car or a wall).
    const unsigned changed = body.object && settings.kind != BodyKind::Dynamic && body.settings.kind == settings.kind
                                 ? body.ChangesSince(transform)
                                 : Body::EVERYTHING;
    const glm::vec3 scale = changed & Body::SCALE ? transform.LossyScale() : body.lossyScale;
    settings.trigger = collider.isTrigger_;
    settings.shape = collider.Shape();
    settings.size = glm::max(collider.ScaledSize(scale), glm::vec3(MIN_SIZE));
    settings.mass = settings.kind == BodyKind::Dynamic ? rigidbody->mass_ : 0.0f;
    settings.layer = object.Layer();
    settings.bounciness = collider.bounciness_;
    settings.friction = collider.friction_;
    if (changed == Body::NOTHING && settings == body.settings && body.rigidbody == rigidbody) return;

    const glm::quat rotation = changed & Body::ROTATION ? transform.Rotation() : body.rotation;
    const glm::vec3 position = !(changed & Body::POSITION)           ? body.position
                               : collider.center_ == glm::vec3(0.0f) ? transform.Position()
                                                                     : transform.TransformPoint(collider.center_);

    if (settings.kind != BodyKind::Dynamic) body.RememberPose(transform, scale);
    if (!body.object || !(settings == body.settings) || body.rigidbody != rigidbody) {
        Release(body);
        Build(body, settings, rigidbody, position, rotation);
        return;
    }
    btRigidBody& bullet = *body.object;
    if (settings.kind != BodyKind::Dynamic) {
        const bool moved = !(position == body.position && rotation == body.rotation);
        // Kept bit for bit as worked out (not only when it moved), so the next sync can reuse it.
        body.position = position;
        body.rotation = rotation;
        if (!moved) return;
        bullet.setWorldTransform(btTransform(ToBullet(rotation), ToBullet(position)));
        world.updateSingleAabb(&bullet);
        return;
    }
    // A coin's collider sits on its rigidbody's object: the same transform gives the same pose.
    const Transform& bodyTransform = rigidbody->GetTransform();
    const bool onBody = &bodyTransform == &transform && collider.center_ == glm::vec3(0.0f);
    const glm::vec3 bodyPosition = onBody ? position : bodyTransform.Position();
    const glm::quat bodyRotation = onBody ? rotation : bodyTransform.Rotation();
    const glm::quat inverse = glm::inverse(bodyRotation);
    body.offsetRotation = inverse * rotation;
    body.offsetPosition = inverse * (position - bodyPosition);
    if (bodyPosition != body.position || bodyRotation != body.rotation) {  // the game moved it
        btTransform pose(ToBullet(rotation), ToBullet(position));
        bullet.setWorldTransform(pose);
        bullet.setInterpolationWorldTransform(pose);
        bullet.activate(true);
        world.updateSingleAabb(&bullet);
        body.position = bodyPosition;
        body.rotation = bodyRotation;
    }
    if (rigidbody->velocitySet_) {
        rigidbody->velocitySet_ = false;
        bullet.setLinearVelocity(ToBullet(rigidbody->velocity_));
        bullet.setAngularVelocity(ToBullet(rigidbody->angularVelocity_));
        bullet.activate(true);
    }
}

void PhysicsWorld::Impl::Build(Body& body, const BodySettings& settings, Rigidbody* rigidbody,
                               const glm::vec3& position, const glm::quat& rotation) {
    const glm::vec3 half = settings.size * 0.5f;
    if (settings.shape == Collider::ShapeType::Box) body.shape = std::make_unique<btBoxShape>(ToBullet(half));
    else body.shape = std::make_unique<btSphereShape>(half.x);
    const bool dynamic = settings.kind == BodyKind::Dynamic;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (dynamic) body.shape->calculateLocalInertia(settings.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? settings.mass : 0.0f, nullptr, body.shape.get(), inertia);
    info.m_startWorldTransform = btTransform(ToBullet(rotation), ToBullet(position));
    info.m_friction = settings.friction;
    info.m_restitution = settings.bounciness;
    body.object = std::make_unique<btRigidBody>(info);
    btRigidBody& bullet = *body.object;
    bullet.setUserPointer(&body);
    int flags = bullet.getCollisionFlags();
    if (settings.kind == BodyKind::Kinematic)
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (settings.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    bullet.setCollisionFlags(flags);
    if (dynamic) {
        // Coins are thin and fast: sweep any body that moves more than its thinnest half size in a
        // step, or it passes through the ground between two steps.
        float thinnest = std::min({half.x, half.y, half.z});
        bullet.setCcdMotionThreshold(thinnest);
        bullet.setCcdSweptSphereRadius(thinnest);
        bullet.setSleepingThresholds(0.2f, 0.2f);
        bullet.setLinearVelocity(ToBullet(rigidbody->velocity_));
        bullet.setAngularVelocity(ToBullet(rigidbody->angularVelocity_));
        rigidbody->velocitySet_ = false;
        const Transform& bodyTransform = rigidbody->GetTransform();
        body.position = bodyTransform.Position();
        body.rotation = bodyTransform.Rotation();
        const glm::quat inverse = glm::inverse(body.rotation);
        body.offsetRotation = inverse * rotation;
        body.offsetPosition = inverse * (position - body.position);
    } else {
        body.position = position;
        body.rotation = rotation;
    }
    body.settings = settings;
    body.rigidbody = rigidbody;
    if (rigidbody) rigidbody->world_ = &owner;
    AddToWorld(body);
}

void PhysicsWorld::Impl::AddToWorld(Body& body) {
    btRigidBody& bullet = *body.object;
    world.addRigidBody(&bullet, static_cast<int>(1u << body.settings.layer), ALL_BITS);
    // A kinematic body never sleeps: a parked car would miss the car that runs into it.
    if (body.settings.kind == BodyKind::Kinematic) bullet.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::Release(Body& body) {
    if (!body.object) return;
    if (body.settings.kind == BodyKind::Dynamic && body.rigidbody && !body.rigidbody->velocitySet_) {
        body.rigidbody->velocity_ = ToGlm(body.object->getLinearVelocity());
        body.rigidbody->angularVelocity_ = ToGlm(body.object->getAngularVelocity());
    }
    world.removeRigidBody(body.object.get());
    body.object.reset();
    body.shape.reset();
    body.rigidbody = nullptr;
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsWorld::Impl::ApplyForces(float deltaTime) {
    for (auto& body : bodies) {
        Rigidbody* rigidbody = body->rigidbody;
        if (!body->object || !rigidbody) continue;
        if (body->settings.kind != BodyKind::Dynamic) continue;
        const glm::vec3 force = rigidbody->force_;
        btRigidBody& bullet = *body->object;
        bullet.setGravity(btVector3(0.0f, rigidbody->useGravity_ ? Rigidbody::GRAVITY : 0.0f, 0.0f));
        if (force != glm::vec3(0.0f)) {
            bullet.activate(true);
            bullet.applyCentralForce(ToBullet(force));
        }
        if (!bullet.isActive()) continue;
        if (rigidbody->drag_ > 0.0f)
            bullet.setLinearVelocity(bullet.getLinearVelocity() / (1.0f + rigidbody->drag_ * deltaTime));
        if (rigidbody->angularDrag_ > 0.0f)
            bullet.setAngularVelocity(bullet.getAngularVelocity() / (1.0f + rigidbody->angularDrag_ * deltaTime));
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& body : bodies) {
        if (body->rigidbody) body->rigidbody->force_ = glm::vec3(0.0f);  // forces last one step
        if (!body->object || body->settings.kind != BodyKind::Dynamic) continue;
        const btRigidBody& bullet = *body->object;
        Rigidbody& rigidbody = *body->rigidbody;
        if (!bullet.isActive()) {  // asleep: it did not move
            rigidbody.velocity_ = rigidbody.angularVelocity_ = glm::vec3(0.0f);
            continue;
        }
        const btTransform& pose = bullet.getWorldTransform();
        const glm::quat rotation = ToGlm(pose.getRotation()) * glm::inverse(body->offsetRotation);
        const glm::vec3 position = ToGlm(pose.getOrigin()) - rotation * body->offsetPosition;
        Transform& transform = rigidbody.GetTransform();
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        body->position = transform.Position();
        body->rotation = transform.Rotation();
        rigidbody.velocity_ = ToGlm(bullet.getLinearVelocity());
        rigidbody.angularVelocity_ = ToGlm(bullet.getAngularVelocity());
    }
}

void PhysicsWorld::Impl::CollectContacts() {
    nowTouching.clear();
    contacts.clear();
    // Bullet keeps points a little apart too. A point touches when the shapes overlap, or when
    // the solver pushed them apart (a falling body bounces off points just short of the ground).
    auto touches = [](const btManifoldPoint& point) {
        return !(point.getDistance() > 0.0f) || point.getAppliedImpulse() > 0.0f;
    };
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold.getNumContacts();
        int first = 0;
        while (first < points && !touches(manifold.getContactPoint(first))) ++first;
        if (first == points) continue;  // near, not touching (most pairs, most steps)
        Body* a = BodyOf(manifold.getBody0());
        Body* b = BodyOf(manifold.getBody1());
        const Pair pair = Ordered(a->collider, b->collider);
        nowTouching.push_back(pair);
        if (std::binary_search(touching.begin(), touching.end(), pair)) continue;
        bool listed = std::any_of(contacts.begin(), contacts.end(),
                                  [&](const Contact& other) { return Ordered(other.a.Get(), other.b.Get()) == pair; });
        if (listed) continue;
        Contact& contact = contacts.emplace_back();
        for (int p = first; p < points && contact.pointCount < Collision::MAX_CONTACTS; ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (!touches(point)) continue;
            contact.points[static_cast<std::size_t>(contact.pointCount++)] = {
                ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                ToGlm(point.m_normalWorldOnB), point.getDistance()};
        }
        contact.a = a->collider;
        contact.b = b->collider;
        contact.trigger = a->settings.trigger || b->settings.trigger;
    }
    std::sort(nowTouching.begin(), nowTouching.end());
    nowTouching.erase(std::unique(nowTouching.begin(), nowTouching.end()), nowTouching.end());
    touching.swap(nowTouching);
}

namespace {

Collision MakeCollision(Collider& other, const Contact& contact, float normalSign) {
    Collision collision;
    collision.collider = &other;
    collision.gameObject = &other.GetGameObject();
    collision.rigidbody = other.AttachedRigidbody();
    collision.layer = other.GetGameObject().Layer();
    collision.contactCount = contact.pointCount;
    for (int i = 0; i < contact.pointCount; ++i) {
        ContactPoint point = contact.points[static_cast<std::size_t>(i)];
        point.normal *= normalSign;
        collision.contacts[static_cast<std::size_t>(i)] = point;
    }
    return collision;
}

}  // namespace

// Sends an event to every live component of the collider's object and, when the collider sits on
// a child of its rigidbody, of the rigidbody's object. Disabled components hear it too, as in the
// usual engines, so a collision can wake a behaviour.
template <class Send>
void PhysicsWorld::Impl::Deliver(Collider& collider, Send&& send) {
    auto deliverTo = [&](GameObject& object) {
        using Lifecycle = Component::Lifecycle;
        Ref<GameObject> alive(&object);
        for (std::size_t i = 0; alive && i < object.Components().size(); ++i) {
            if (!object.ActiveInHierarchy()) return;
            Component& component = *object.Components()[i];
            if (component.Is(Lifecycle::Awoken) && !component.Is(Lifecycle::Destroying)) send(component);
        }
    };
    Ref<Collider> alive(&collider);
    Rigidbody* rigidbody = collider.AttachedRigidbody();
    Ref<GameObject> bodyObject(rigidbody ? &rigidbody->GetGameObject() : nullptr);
    deliverTo(collider.GetGameObject());
    if (alive && bodyObject && bodyObject.Get() != &collider.GetGameObject()) deliverTo(*bodyObject);
}

void PhysicsWorld::Impl::SendEvents() {
    // Handlers may switch colliders off or destroy objects: each side is checked just before it
    // hears of the contact.
    auto inWorld = [](const Ref<Collider>& collider) { return collider && collider->world_ != nullptr; };
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const Contact& contact = contacts[i];
        if (!inWorld(contact.a) || !inWorld(contact.b)) continue;
        if (contact.trigger) {
            Collider& other = *contact.b;
            Deliver(*contact.a, [&](Component& component) { component.OnTriggerEnter(other); });
            if (!inWorld(contact.a) || !inWorld(contact.b)) continue;
            Deliver(*contact.b, [&](Component& component) { component.OnTriggerEnter(*contact.a); });
        } else {
            const Collision forA = MakeCollision(*contact.b, contact, 1.0f);
            Deliver(*contact.a, [&](Component& component) { component.OnCollisionEnter(forA); });
            if (!inWorld(contact.a) || !inWorld(contact.b)) continue;
            const Collision forB = MakeCollision(*contact.a, contact, -1.0f);
            Deliver(*contact.b, [&](Component& component) { component.OnCollisionEnter(forB); });
        }
    }
}

// ---- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float deltaTime) {
    impl_->Sync();
    impl_->ApplyForces(deltaTime);
    impl_->world.stepSimulation(deltaTime, 0);
    impl_->WriteBack();
    impl_->CollectContacts();
    impl_->SendEvents();
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    impl_->Sync();
    const float distance = std::min(maxDistance, Physics::MAX_RAY_DISTANCE);
    const glm::vec3 direction = ray.direction / length;
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + direction * distance);
    SolidRayCallback result(from, to);
    result.m_collisionFilterGroup = ALL_BITS;
    result.m_collisionFilterMask = layerMask;
    impl_->world.rayTest(from, to, result);
    if (!result.hasHit()) return false;
    hit.collider = BodyOf(result.m_collisionObject)->collider;
    hit.gameObject = &hit.collider->GetGameObject();
    hit.point = ToGlm(result.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(result.m_hitNormalWorld));
    hit.distance = result.m_closestHitFraction * distance;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, int layerMask) {
    impl_->Sync();
    btBoxShape shape(ToBullet(glm::max(glm::abs(halfExtents), glm::vec3(MIN_SIZE * 0.5f))));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(ToBullet(glm::normalize(rotation)), ToBullet(center)));
    std::vector<Collider*> found;
    OverlapCallback result(probe, found);
    result.m_collisionFilterGroup = ALL_BITS;
    result.m_collisionFilterMask = layerMask;
    impl_->world.contactTest(&probe, result);
    return found;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    auto& masks = impl_->layerMasks;
    const std::uint32_t before = masks[static_cast<std::size_t>(layerA)];
    auto set = [&](int row, int column) {
        std::uint32_t bit = 1u << column;
        auto& mask = masks[static_cast<std::size_t>(row)];
        mask = ignore ? (mask & ~bit) : (mask | bit);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    if (masks[static_cast<std::size_t>(layerA)] != before) impl_->filterChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    CheckLayer(layerA);
    CheckLayer(layerB);
    return !((impl_->layerMasks[static_cast<std::size_t>(layerA)] >> layerB) & 1u);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.world_) return;
    impl_->bodies.push_back(std::make_unique<Body>(collider));
    collider.world_ = this;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    auto& bodies = impl_->bodies;
    auto found =
        std::find_if(bodies.begin(), bodies.end(), [&](const auto& body) { return body->collider == &collider; });
    if (found != bodies.end()) {
        impl_->Release(**found);
        bodies.erase(found);
    }
    std::erase_if(impl_->touching, [&](const Pair& pair) { return pair.a == &collider || pair.b == &collider; });
    collider.world_ = nullptr;
}

void PhysicsWorld::ForgetRigidbody(Rigidbody& rigidbody) {
    for (auto& body : impl_->bodies)
        if (body->rigidbody == &rigidbody) {
            body->rigidbody = nullptr;  // nothing to save into a rigidbody that is going
            impl_->Release(*body);
        }
    rigidbody.world_ = nullptr;
}

}  // namespace engine
