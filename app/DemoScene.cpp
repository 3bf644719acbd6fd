#include "app/DemoScene.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/Time.hpp"

namespace leapline {
namespace {

// Bobs and spins its object, so a headless run exercises the frame loop.
class Spinner : public engine::Behaviour {
public:
    void Update() override {
        auto& t = transform();
        t.Rotate({0.0f, 90.0f * engine::Time::deltaTime(), 0.0f});
        phase_ += engine::Time::deltaTime();
        t.SetLocalPosition({t.localPosition().x, std::sin(phase_ * 3.0f) * 0.5f, t.localPosition().z});
    }

private:
    float phase_ = 0;
};

}  // namespace

DemoScene::DemoScene(engine::World& world) : world_(world) {
    auto& root = world_.CreateObject("Demo");
    for (int i = 0; i < 8; ++i) {
        auto& cube = world_.CreateObject("Cube" + std::to_string(i), &root.transform());
        cube.transform().SetLocalPosition({float(i) * 2.0f - 7.0f, 0.0f, 10.0f});
        cube.AddComponent<Spinner>();
    }
}

}  // namespace leapline
