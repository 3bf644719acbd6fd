// The menu's picture: the four racers at their start lanes, seen through the authored
// menu framing, stand whole inside the frame at every window shape, and at the authored
// 9:16 layout clear of the store button (left, mid-height) and of the "tap to play" text.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/PlayerManager.hpp"
#include "tests/game/racer/RacerFixture.hpp"

namespace racer_test {
namespace {

struct ScreenBox {
    float x0, x1, y0, y1;
    bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

TEST_F(RacerFixture, TheMenuFramesAllFourRacersClearOfTheButtons) {
    const auto& s = Settings();
    // The rig stands on the player's racer; the view is its authored offset from there.
    const Vector3 player = managers::CharactersManager::GetCharacterStartPos(managers::PlayerManager::playerLane);
    auto& go = world->CreateObject("menu camera");
    go.transform().SetPosition(player + s.cameraMenuPosition);
    go.transform().SetEulerAngles(s.cameraMenuRotation);
    auto& cam = go.AddComponent<engine::Camera>();
    cam.fieldOfView = s.cameraMenuFov;
    cam.minimumAspect = 0.5625f;
    // In viewport units of the 9:16 layout: the store button and the text's letters.
    const ScreenBox store{0.03f, 0.32f, 0.39f, 0.49f}, tapToPlay{0.25f, 0.75f, 0.20f, 0.28f};
    for (auto [w, h] : {std::pair{540, 960}, std::pair{360, 900}, std::pair{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Input::SetScreenSize(w, h);
        for (int lane = 0; lane < 4; ++lane) {
            SCOPED_TRACE(lane);
            const Vector3 feet = managers::CharactersManager::GetCharacterStartPos(lane);
            ScreenBox b{1, 0, 1, 0};
            for (float dx : {-0.4f, 0.4f})
                for (float dy : {0.0f, 1.9f}) {
                    Vector3 v = cam.WorldToViewportPoint(feet + Vector3(dx, dy, 0));
                    ASSERT_GT(v.z, 0.0f);
                    b = {std::min(b.x0, v.x), std::max(b.x1, v.x), std::min(b.y0, v.y), std::max(b.y1, v.y)};
                }
            EXPECT_GE(b.x0, 0.0f);
            EXPECT_LE(b.x1, 1.0f);
            EXPECT_GE(b.y0, 0.0f);
            EXPECT_LE(b.y1, 0.64f) << "under the title and the world badge";
            if (w == 540) {
                EXPECT_FALSE(b.Overlaps(store)) << "behind the store button";
                EXPECT_FALSE(b.Overlaps(tapToPlay)) << "behind the tap-to-play text";
            }
        }
    }
    engine::Input::SetScreenSize(540, 960);
}

}  // namespace
}  // namespace racer_test
