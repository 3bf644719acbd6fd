#include "app/DemoScene.hpp"

#include "engine/tween/Tween.hpp"

namespace leapline {

// A row of objects bobbing and turning on looping tweens: enough to exercise the frame
// loop, the tween pools and the transform hierarchy in a headless run.
DemoScene::DemoScene(engine::World& world) : world_(world) {
    using namespace engine;
    auto& root = world_.CreateObject("Demo");
    for (int i = 0; i < 8; ++i) {
        auto& cube = world_.CreateObject("Cube" + std::to_string(i), &root.transform());
        cube.transform().SetLocalPosition({float(i) * 2.0f - 7.0f, 0.0f, 10.0f});
        Tween s = Tweens::Sequence();
        s.Append(Tweens::LocalMove(cube.transform(), {float(i) * 2.0f - 7.0f, 1.0f, 10.0f}, 0.6f).SetEase(Ease::OutQuad))
            .Join(Tweens::LocalRotateBy(cube.transform(), {0, 180, 0}, 1.2f))
            .Append(Tweens::LocalMove(cube.transform(), {float(i) * 2.0f - 7.0f, 0.0f, 10.0f}, 0.6f).SetEase(Ease::OutBounce))
            .SetDelay(0.1f * float(i))
            .SetLoops(-1);
    }
}

}  // namespace leapline
