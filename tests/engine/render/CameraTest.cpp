// World <-> screen conversion and the handedness the course's numbers assume.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"

namespace engine {
namespace {

// One unrotated camera at (1, 2, 3) on a 540 x 960 screen: the point (1, 2, 13) lies 10 units
// straight ahead and the screen's centre is (270, 480).
class Cameras : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is static and one test changes it to 360 x 900, so it is set again for each
        // test.
        Input::SetScreenSize(540, 960);
        go_ = &world_.CreateObject("Camera");
        cam_ = &go_->AddComponent<Camera>();
        go_->transform().SetPosition({1, 2, 3});
    }
    World world_;
    GameObject* go_ = nullptr;
    Camera* cam_ = nullptr;
};

TEST_F(Cameras, PlusXIsOnTheRightAndPlusYAtTheTopLookingDownZ) {
    Vector3 centre = cam_->WorldToScreenPoint({1, 2, 13});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(cam_->WorldToScreenPoint({3, 2, 13}).x, 270.0f);
    EXPECT_GT(cam_->WorldToScreenPoint({1, 4, 13}).y, 480.0f) << "screen y grows upwards";
    EXPECT_LT(cam_->WorldToScreenPoint({1, 2, -5}).z, 0.0f) << "behind the camera";
}

TEST_F(Cameras, ScreenAndWorldRoundTripUnderRotationAndViewport) {
    go_->transform().SetEulerAngles({20, -35, 5});
    cam_->fieldOfView = 50;
    // The second rect is offset and smaller than the screen; a conversion that took it into
    // account in one direction only would miss the round trip.
    for (Vector4 rect : {Vector4(0, 0, 1, 1), Vector4(0.25f, 0.5f, 0.5f, 0.5f)}) {
        cam_->rect = rect;
        for (Vector3 p : {Vector3(0, 0, 10), Vector3(-4, 3, 20), Vector3(6, -1, 8)}) {
            Vector3 world = go_->transform().TransformPoint(p);
            Vector3 screen = cam_->WorldToScreenPoint(world);
            Vector3 back = cam_->ScreenToWorldPoint(screen);
            EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-3f);
            Ray ray = cam_->ScreenPointToRay({screen.x, screen.y});
            // Comparing directions rather than points keeps the check valid wherever along the
            // line the ray starts.
            Vector3 towards = math::Normalize(world - ray.origin);
            EXPECT_NEAR(glm::dot(towards, ray.direction), 1.0f, 1e-4f);
        }
    }
    cam_->rect = {0, 0, 1, 1};
    Ray centre = cam_->ScreenPointToRay({270, 480});
    EXPECT_NEAR(glm::dot(centre.direction, go_->transform().forward()), 1.0f, 1e-5f);
}

TEST_F(Cameras, RenderTextureTargetsSetThePixelSizeAndMainSkipsThem) {
    GameObject& iconGo = world_.CreateObject("Icons");
    Camera& icons = iconGo.AddComponent<Camera>();
    icons.depth = -10;
    icons.SetTargetTexture(std::make_shared<RenderTexture>(256, 128));
    EXPECT_EQ(icons.pixelWidth(), 256);
    EXPECT_FLOAT_EQ(icons.aspect(), 2.0f);
    EXPECT_EQ(cam_->pixelHeight(), 960);
    EXPECT_EQ(Camera::main(), cam_) << "a camera drawing into a texture is never the main one";
    // With the screen camera inactive the texture camera doesn't step in, so callers of main()
    // have to expect null.
    go_->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(Cameras, ANarrowerWindowThanTheMinimumAspectKeepsTheHorizontalField) {
    Camera& cam = *cam_;
    cam.fieldOfView = 58.0f;
    cam.minimumAspect = 0.5625f;
    // Half the horizontal field in radians: tan(vertical / 2) is the half height at distance 1,
    // and times the aspect it is the half width. For 58 degrees at 0.5625 that is 0.554 * 0.5625 =
    // 0.312, an angle of about 0.302.
    auto horizontal = [&](float aspect) {
        return std::atan(std::tan(cam.VerticalFieldOfView(aspect) * 0.5f * math::Deg2Rad) * aspect);
    };
    const float authored = horizontal(0.5625f);
    EXPECT_FLOAT_EQ(cam.VerticalFieldOfView(0.5625f), 58.0f);
    EXPECT_FLOAT_EQ(cam.VerticalFieldOfView(1.25f), 58.0f) << "wider windows keep the authored vertical field";
    // Keeping the half width of 0.312 at aspect 0.4 takes a half height of 0.312 / 0.4 = 0.78, a
    // vertical field of about 76 degrees.
    for (float aspect : {0.4f, 0.3f, 0.5f}) {
        SCOPED_TRACE(aspect);
        EXPECT_GT(cam.VerticalFieldOfView(aspect), 58.0f);
        EXPECT_NEAR(horizontal(aspect), authored, 1e-5f);
    }
    // A point at the authored side edge stays in view in a narrow window.
    Input::SetScreenSize(360, 900);
    cam.transform().SetPosition(Vector3(0.0f));
    // About 3.09 units to the side at depth 10. The window's aspect is 360 / 900 = 0.4, where an
    // unwidened 58 degrees would show just 2.2 units.
    const float edge = std::tan(authored) * 10.0f * 0.99f;
    EXPECT_LE(cam.WorldToViewportPoint(Vector3(edge, 0, 10)).x, 1.0f);
    // A minimum of zero turns the widening off, however narrow the window.
    cam.minimumAspect = 0.0f;
    EXPECT_FLOAT_EQ(cam.VerticalFieldOfView(0.3f), 58.0f);
}

}  // namespace
}  // namespace engine
