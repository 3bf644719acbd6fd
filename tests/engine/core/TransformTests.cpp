/*
 * Checks the rotation conventions and the parent-child arithmetic of transforms. The Euler tests
 * turn known vectors and compare results, while the fixture tests build small hierarchies in a
 * World and read poses back in local and world space. Poses are set only through local or world
 * setters and SetParent, so each expected value can be worked out by hand from the parent's
 * position, rotation and scale.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/math/Math.hpp"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, ConventionIsZThenXThenY) {
    // Yaw turns forward towards +x; pitch turns it down; roll turns up towards -x.
    ExpectNear(math::Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0});
    ExpectNear(math::Euler(90, 0, 0) * Vector3(0, 0, 1), {0, -1, 0});
    ExpectNear(math::Euler(0, 0, 90) * Vector3(0, 1, 0), {-1, 0, 0});
    // Z is applied first: roll, then pitch, then yaw.
    Quaternion q = math::Euler(30, 40, 50);
    // The rightmost factor acts first: 50 degrees about z, then 30 about x, then 40 about y,
    // though Euler takes its angles as x, y, z.
    Quaternion manual = math::AngleAxis(40, {0, 1, 0}) * math::AngleAxis(30, {1, 0, 0}) * math::AngleAxis(50, {0, 0, 1});
    ExpectNear(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
}

TEST(Euler, RoundTrips) {
    // These include pitches close to straight up or down, such as 89.9, where yaw and roll turn
    // about nearly the same axis and are hard to tell apart.
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 5, 270}, {80, 190, 45}, {280, 359, 1}, {0, 180, 0}, {45, 0, 180}, {89.9f, 30, 0}};
    for (const Vector3& e : cases) {
        Vector3 back = math::EulerAngles(math::Euler(e));
        // Compare rotations, not numbers: several triples name one rotation.
        EXPECT_LT(math::Angle(math::Euler(back), math::Euler(e)), 0.05f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            // Angles come back in [0, 360), so a pitch of -10 reads as 350.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    ExpectNear(math::EulerAngles(math::Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
}

class TransformTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(TransformTest, LocalAndWorldConversion) {
    auto& parent = world.CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = world.CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the yaw turns it to (2,
    // 0, 0), and the parent's position makes it (12, 0, 0).
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    child.transform().SetPosition({10, 4, 0});
    // The way back: (10, 4, 0) less the parent's position is (0, 4, 0), the yaw leaves it alone,
    // and halving gives (0, 2, 0).
    ExpectNear(child.transform().localPosition(), {0, 2, 0});
    parent.transform().SetLocalPosition({0, 0, 0});
    ExpectNear(child.transform().position(), {0, 4, 0});  // children follow a moved parent
}

TEST_F(TransformTest, SetParentWithAndWithoutKeepingTheWorldPose) {
    auto& a = world.CreateObject("a");
    a.transform().SetLocalPosition({5, 0, 0});
    a.transform().SetLocalEulerAngles({0, 45, 0});
    auto& b = world.CreateObject("b");
    b.transform().SetLocalPosition({1, 2, 3});

    // With true the world pose stays and the local one is recomputed; b keeps its identity
    // rotation although a is turned by 45 degrees.
    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {1, 2, 3});
    EXPECT_LT(math::Angle(b.transform().rotation(), math::Identity()), 0.01f);

    // Detaching with the pose kept makes local and world equal again at (1, 2, 3). Attaching with
    // false then keeps those local numbers, so b moves in the world.
    b.transform().SetParent(nullptr, true);
    b.transform().SetParent(&a.transform(), false);
    ExpectNear(b.transform().localPosition(), {1, 2, 3});
    ExpectNear(b.transform().position(), a.transform().TransformPoint({1, 2, 3}));
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    auto& root = world.CreateObject("root");
    auto& x = world.CreateObject("x", &root.transform());
    auto& y = world.CreateObject("y", &root.transform());
    auto& z = world.CreateObject("z", &y.transform());
    EXPECT_EQ(x.transform().GetSiblingIndex(), 0);
    EXPECT_EQ(y.transform().GetSiblingIndex(), 1);
    y.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0), &y.transform());
    // Moving y to the front pushes x from index 0 to 1.
    EXPECT_EQ(x.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(root.transform().Find("y/z"), &z.transform());
    EXPECT_EQ(root.transform().Find("y/nothing"), nullptr);
    // Re-parenting under one's own child is refused rather than making a loop.
    root.transform().SetParent(&z.transform());
    EXPECT_EQ(root.transform().parent(), nullptr);
}

TEST_F(TransformTest, ChangeStampMovesWithAnyAncestor) {
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b", &a.transform());
    uint64_t s = b.transform().changeStamp();
    // Reading the stamp must not change it, or code comparing stamps would see movement where
    // there is none.
    EXPECT_EQ(b.transform().changeStamp(), s);
    a.transform().SetLocalPosition({1, 0, 0});
    EXPECT_NE(b.transform().changeStamp(), s);
}

}  // namespace
