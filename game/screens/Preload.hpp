#pragma once
// The first screen: the logo over the loading bar. Shown when the flow enters Preload;
// its bar runs 1 s (5 s when the internet is reachable, so remote parameters can
// arrive) and then moves the flow to the menu. The bar never runs ahead of the loading
// left for the first frames (LoadingManager), and the menu waits for the last of it.
// It hides itself 0.2 s after the next state change, so the menu is already drawn
// beneath it as it fades.
#include "game/screens/Screen.hpp"

namespace vantor::application::screens {

class Preload : public Screen {
public:
    static constexpr float onlineLoadingTime = 5.0f;
    static constexpr float offlineLoadingTime = 1.0f;
    static constexpr float hideDelay = 0.2f;
    static constexpr float remoteParametersSpeedUp = 10.0f;

    std::string_view TypeName() const override { return "Vantor.Application.Screens.Preload"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* progressBackground = nullptr;
    framework::Node* progressForeground = nullptr;
    engine::Tween loading;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnStartHiding() override;

    // Internet reachability (online starts load a little longer, for remote parameters).
    static bool IsInternetReachable();

    // What the bar shows: the timed run held back to the share loaded.
    static float ShownProgress(float timed, float loaded) { return timed < loaded ? timed : loaded; }

private:
    void OnStateChanged();
    void OnUpdate();
    void ShowProgress();
    float timed_ = 0.0f;
    void OnRemoteParametersReceived(const std::string& parameters);
};

}  // namespace vantor::application::screens
