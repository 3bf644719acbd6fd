#pragma once
// Turns the engine's callbacks into events: creation raises ApplicationLoaded and then
// ApplicationStarted; every frame Update, after it LateUpdate; focus and pause changes
// ApplicationResumed / ApplicationPaused(false); quitting ApplicationFinished.
// Made once, after every manager has subscribed (see the start-up list).
#include "engine/core/Behaviour.hpp"

namespace vantor::framework {

class Director final : public engine::Behaviour {
public:
    static constexpr const char* instanceName = "director";
    // Creates the "director" object in the current world; raises the load events.
    static Director& Create();

    std::string_view TypeName() const override { return "Vantor.Framework.Director"; }
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

protected:
    void Awake() override;
};

}  // namespace vantor::framework
