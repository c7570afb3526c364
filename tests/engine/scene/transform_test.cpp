/*
 * Checks the rotation conventions and the parent and child arithmetic of transforms against values
 * worked out separately. The first tests convert between angles and quaternions without an engine;
 * the others create one, build small hierarchies and compare local with world placement. For
 * longer chains the expected matrix is recomputed from the local values on every check, so a world
 * placement remembered from before a change would show up as a difference. The last tests cover
 * activity, refused parents and the order of siblings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

#include "engine/scene/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

// A failure is reported at these lines and not at the caller's, so loops put a SCOPED_TRACE around
// the call to name the case.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(TransformEuler, YawZeroFacesPlusZAndNinetyFacesPlusX) {
    struct Case {
        float yaw;
        glm::vec3 forward;
    };
    for (Case c : {Case{0, {0, 0, 1}}, Case{90, {1, 0, 0}}, Case{180, {0, 0, -1}}, Case{270, {-1, 0, 0}},
                   Case{45, {0.7071068f, 0, 0.7071068f}}}) {
        SCOPED_TRACE(c.yaw);
        // Yaw turns +z towards +x, so the direction is (sin yaw, 0, cos yaw); at 45 degrees both
        // parts are 0.7071.
        ExpectNear(QuatFromEuler({0, c.yaw, 0}) * glm::vec3(0, 0, 1), c.forward);
    }
}

TEST(TransformEuler, AnglesReadBackInZeroTo360) {
    // The last entry is a pitch of 270, straight up or down, where yaw and roll turn about the
    // same line and many angle triples mean the same rotation. That is why the loop compares
    // rotations and not the angles.
    for (glm::vec3 angles : {glm::vec3(0, 90, 0), glm::vec3(0, 270, 0), glm::vec3(10, 200, 30), glm::vec3(350, 5, 340),
                             glm::vec3(0, 0, 0), glm::vec3(-90 + 360, 0, 0)}) {
        SCOPED_TRACE(testing::Message() << angles.x << "," << angles.y << "," << angles.z);
        glm::vec3 back = EulerFromQuat(QuatFromEuler(angles));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The same rotation, whatever the representation.
        glm::quat a = QuatFromEuler(angles), b = QuatFromEuler(back);
        // A quaternion and its negative are the same rotation, so the dot product may come out as
        // 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    }
    // Away from a vertical pitch the angles themselves come back, with negative ones moved up by
    // 360: -90 reads as 270.
    ExpectNear(EulerFromQuat(QuatFromEuler({0, -90, 0})), {0, 270, 0});
    ExpectNear(EulerFromQuat(QuatFromEuler({10, 200, 30})), {10, 200, 30}, 1e-3f);
}

// The order shows in where the x axis ends. If the pitch came first it would leave that axis alone
// and the roll would carry it to +y, not to the +z expected here.
TEST(TransformEuler, RotationOrderIsZThenXThenY) {
    // Roll 90 about z, then pitch 90 about x: the x axis ends up pointing along +y, then y turns it not.
    glm::quat q = QuatFromEuler({90, 0, 90});
    // Rz(90): x -> y; Rx(90): y -> z. So x ends along +z.
    ExpectNear(q * glm::vec3(1, 0, 0), {0, 0, 1});
}

TEST(TransformHierarchy, WorldAndLocalFollowTheParent) {
    Engine engine(TestConfig());
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    // The local offset of 1 along z is doubled by the parent's scale, turned to +x by its yaw and
    // added to its position: 10 + 2 = 12.
    ExpectNear(c.Position(), {12, 0, 0});
    ExpectNear(c.Forward(), {1, 0, 0});

    c.SetPosition({10, 0, 4});
    // The reverse path: the offset from the parent is 4 along z, which turns back to -4 along x
    // and is halved by the scale.
    ExpectNear(c.LocalPosition(), {-2, 0, 0});
    ExpectNear(c.LossyScale(), {2, 2, 2});

    // Re-parenting to the root keeps the world placement by default...
    c.SetParent(nullptr);
    // With no parent left, its scale of 2 and yaw of 90 have to move into the child's own local
    // values, or the object would shrink and turn.
    ExpectNear(c.Position(), {10, 0, 4});
    ExpectNear(c.LocalScale(), {2, 2, 2});
    ExpectNear(c.EulerAngles(), {0, 90, 0});
    // ...or the local values when asked.
    c.SetParent(&p, false);
    // The old world position is now taken as a local one, so the object does move in the world.
    ExpectNear(c.LocalPosition(), {10, 0, 4});
}

// The world placement worked out from the local values along the chain, step by step.
glm::mat4 ChainMatrix(const Transform& transform) {
    // Read from right to left: scale first, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), transform.LocalPosition()) *
                      glm::mat4_cast(transform.LocalRotation()) * glm::scale(glm::mat4(1.0f), transform.LocalScale());
    // Multiplies the parent's matrix on the left and stops at the transform without a parent. It
    // uses local values alone, which makes it independent of any stored world matrix.
    return transform.Parent() ? ChainMatrix(*transform.Parent()) * local : local;
}

TEST(TransformHierarchy, WorldPlacementFollowsEveryChangeAboveIt) {
    // A grandchild whose world placement has been read, then a change somewhere in the chain:
    // what it reports next must be what the chain gives now.
    Engine engine(TestConfig());
    GameObject* top = GameObject::Create("top");
    GameObject* middle = GameObject::Create("middle", &top->GetTransform());
    GameObject* leaf = GameObject::Create("leaf", &middle->GetTransform());
    GameObject* other = GameObject::Create("other");
    other->GetTransform().SetPosition({-5, 1, 2});
    other->GetTransform().SetEulerAngles({0, 45, 0});
    Transform& t = top->GetTransform();
    Transform& m = middle->GetTransform();
    Transform& l = leaf->GetTransform();
    l.SetLocalPosition({0, 0, 1});
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"top moves",
         [&] {
             t.SetPosition({10, 0, 0});
         }},
        {"top turns",
         [&] {
             t.SetEulerAngles({0, 90, 0});
         }},
        {"top grows",
         [&] {
             t.SetLocalScale({2, 2, 2});
         }},
        {"middle moves in the world",
         [&] {
             m.SetPosition({3, 4, 5});
         }},
        {"middle turns",
         [&] {
             m.Rotate({30, 0, 0});
         }},
        {"middle moves under another parent, keeping its local values",
         [&] { m.SetParent(&other->GetTransform(), false); }},
        {"the other parent moves",
         [&] {
             other->GetTransform().SetLocalPosition({7, 7, 7});
         }},
        {"middle moves to the root", [&] { m.SetParent(nullptr, false); }},
        {"middle moves back under top, keeping its world placement", [&] { m.SetParent(&t); }},
        {"the leaf itself moves",
         [&] {
             l.SetLocalPosition({1, 2, 3});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading the matrix before the change matters: if the transform keeps its world placement
        // once it is computed, this makes sure there is an old one that could wrongly be returned.
        const glm::mat4 before = l.LocalToWorldMatrix();
        const std::uint64_t changesBefore = l.WorldChanges();
        c.change();
        const glm::mat4 expected = ChainMatrix(l);
        // An exact comparison without tolerance, so computing the world matrix by other arithmetic
        // than ChainMatrix could fail here through rounding alone.
        EXPECT_EQ(l.LocalToWorldMatrix(), expected);
        // The count must differ even in the case that keeps the world placement, since a parent
        // was changed above the leaf.
        EXPECT_NE(l.WorldChanges(), changesBefore);
        ExpectNear(l.Position(), glm::vec3(expected[3]));
        // The third column is the leaf's z axis in the world. It carries the scale of the chain,
        // so it is normalised before it is compared with a direction.
        ExpectNear(l.Forward(), glm::normalize(glm::vec3(expected[2])));
        ExpectNear(l.InverseTransformPoint(l.Position()), glm::vec3(0.0f));
        // This one case is meant to leave the leaf where it was, so its matrix need not differ. It
        // is picked out by its text, which must stay the same as in the list above.
        if (std::string_view(c.what) != "middle moves back under top, keeping its world placement") {
            EXPECT_NE(l.LocalToWorldMatrix(), before);
        }
    }
    // Reading, or changing a sibling, leaves the count alone.
    const std::uint64_t changes = l.WorldChanges();
    // The new object hangs under the same parent as the leaf but not above it, so neither creating
    // nor moving it may touch the leaf's count.
    GameObject::Create("sibling", &m)->GetTransform().SetLocalPosition({9, 9, 9});
    (void)l.Position();
    EXPECT_EQ(l.WorldChanges(), changes);
}

TEST(TransformHierarchy, ActivityFollowsParentsAndParentingUnderItselfIsRefused) {
    Engine engine(TestConfig());
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->GetTransform());
    GameObject* c = GameObject::Create("c");
    c->SetActive(false);
    b->GetTransform().SetParent(&c->GetTransform());
    // The object's own flag was not touched; it is inactive because of its new parent, and
    // returning to the active one brings it back.
    EXPECT_FALSE(b->ActiveInHierarchy());
    b->GetTransform().SetParent(&a->GetTransform());
    EXPECT_TRUE(b->ActiveInHierarchy());
    // The first object is already the parent of the second, so this would close a loop with no
    // root. The lookup that follows shows that the refused call left the existing link in place.
    EXPECT_THROW(a->GetTransform().SetParent(&b->GetTransform()), std::logic_error);
    EXPECT_EQ(a->GetTransform().Find("b"), &b->GetTransform());
    EXPECT_EQ(a->GetTransform().Find("missing"), nullptr);
}

TEST(TransformHierarchy, SiblingOrder) {
    Engine engine(TestConfig());
    GameObject* root = GameObject::Create("root");
    Transform* first = &GameObject::Create("1", &root->GetTransform())->GetTransform();
    Transform* second = &GameObject::Create("2", &root->GetTransform())->GetTransform();
    first->SetAsLastSibling();
    // Children start in creation order, so moving the first to the end gives 2, 1 and shifts the
    // other down to index 0.
    EXPECT_EQ(root->GetTransform().GetChild(0), second);
    EXPECT_EQ(first->GetSiblingIndex(), 1);
    // Moving it to index 0 pushes the other child back and restores the order 1, 2.
    first->SetSiblingIndex(0);
    EXPECT_EQ(root->GetTransform().GetChild(0), first);
}

}  // namespace
