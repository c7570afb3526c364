#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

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
        ExpectNear(QuatFromEuler({0, c.yaw, 0}) * glm::vec3(0, 0, 1), c.forward);
    }
}

TEST(TransformEuler, AnglesReadBackInZeroTo360) {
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
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    }
    ExpectNear(EulerFromQuat(QuatFromEuler({0, -90, 0})), {0, 270, 0});
    ExpectNear(EulerFromQuat(QuatFromEuler({10, 200, 30})), {10, 200, 30}, 1e-3f);
}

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
    ExpectNear(c.Position(), {12, 0, 0});
    ExpectNear(c.Forward(), {1, 0, 0});

    c.SetPosition({10, 0, 4});
    ExpectNear(c.LocalPosition(), {-2, 0, 0});
    ExpectNear(c.LossyScale(), {2, 2, 2});

    // Re-parenting to the root keeps the world placement by default...
    c.SetParent(nullptr);
    ExpectNear(c.Position(), {10, 0, 4});
    ExpectNear(c.LocalScale(), {2, 2, 2});
    ExpectNear(c.EulerAngles(), {0, 90, 0});
    // ...or the local values when asked.
    c.SetParent(&p, false);
    ExpectNear(c.LocalPosition(), {10, 0, 4});
}

TEST(TransformHierarchy, ActivityFollowsParentsAndParentingUnderItselfIsRefused) {
    Engine engine(TestConfig());
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->GetTransform());
    GameObject* c = GameObject::Create("c");
    c->SetActive(false);
    b->GetTransform().SetParent(&c->GetTransform());
    EXPECT_FALSE(b->ActiveInHierarchy());
    b->GetTransform().SetParent(&a->GetTransform());
    EXPECT_TRUE(b->ActiveInHierarchy());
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
    EXPECT_EQ(root->GetTransform().GetChild(0), second);
    EXPECT_EQ(first->GetSiblingIndex(), 1);
    first->SetSiblingIndex(0);
    EXPECT_EQ(root->GetTransform().GetChild(0), first);
}

}  // namespace
