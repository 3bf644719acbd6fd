/*
 * Holds the loading screen until both a timed run and the real loading are finished, then moves
 * the flow to Menu. The bar is drawn from the two together: the run's value is kept in timed_, and
 * the loading manager is asked again at every redraw. Leaving Preload then hides the screen after
 * a short delay.
 */
#include "game/screens/Preload.hpp"

#include "engine/core/GameObject.hpp"
#include "framework/services/Internet.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/LoadingManager.hpp"
#include "framework/managers/PerformanceManager.hpp"
#include "game/Events.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::screens {

using managers::StatesManager;

void Preload::VisitFields(engine::FieldVisitor& v) {
    Screen::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "progressBackground", progressBackground);
    engine::ReferenceComponent<framework::Node>(v, "progressForeground", progressForeground);
}

bool Preload::IsInternetReachable() { return framework::services::Internet::IsReachable(); }

void Preload::Subscribe() {
    Events::StateChanged += framework::Method<&Preload::OnStateChanged>(this);
    Events::RemoteParametersReceived += framework::Method<&Preload::OnRemoteParametersReceived>(this);
    framework::Events::Update += framework::Method<&Preload::OnUpdate>(this);
}

void Preload::Unsubscribe() {
    Events::StateChanged -= framework::Method<&Preload::OnStateChanged>(this);
    Events::RemoteParametersReceived -= framework::Method<&Preload::OnRemoteParametersReceived>(this);
    framework::Events::Update -= framework::Method<&Preload::OnUpdate>(this);
}

void Preload::OnUpdate() {
    // The loading moves on while the timed run waits at its end.
    if (StatesManager::currentState == StatesManager::State::Preload) ShowProgress();
}

void Preload::ShowProgress() {
    if (progressForeground) progressForeground->SetProgress(ShownProgress(timed_, framework::LoadingManager::Progress()));
}

void Preload::OnStateChanged() {
    if (StatesManager::currentState == StatesManager::State::Preload) {
        Show();
        return;
    }
    // Other states can arrive before this screen has been created, and then there is nothing to
    // hide.
    if (!isCreated()) return;
    Preload* self = this;
    Sequence({Delay(hideDelay), Finish([self] { self->Hide(); })});
}

void Preload::OnStartShowing() {
    Screen::OnStartShowing();
    SetFade(1.0f);
    if (!progressForeground) return;
    // The connection is checked once per showing, so a change during the run does not alter its
    // length.
    float time = IsInternetReachable() ? onlineLoadingTime : offlineLoadingTime;
    // Cleared before the first draw, or the bar would open with the value of an earlier run.
    timed_ = 0.0f;
    ShowProgress();
    Preload* self = this;
    // The handle is kept so that OnRemoteParametersReceived can change the speed of this run.
    // OutQuad makes the bar quick at first: halfway through the time the value is already 0.75.
    loading = progressForeground->Sequence(
        {progressForeground
             ->Value(time, 0.0f, 1.0f,
                     [self](float v) {
                         self->timed_ = v;
                         self->ShowProgress();
                     })
             .SetEase(engine::Ease::OutQuad),
         progressForeground->Finish([] {
             // The end of the timed run is not enough by itself: the change to Menu waits here
             // until the loading manager reports that it is done.
             framework::LoadingManager::WhenDone([] {
                 StatesManager::ChangeState(StatesManager::State::Menu);
                 // The first scene is up: measure it and pick the render quality.
                 framework::PerformanceManager::StartAnalysis();
             });
         })});
}

void Preload::OnStartHiding() {
    Screen::OnStartHiding();
    if (hidingAnimationTime > 0) Sequence({Fade(hidingAnimationTime, 0.0f).SetEase(engine::Ease::InQuad)});
}

void Preload::OnRemoteParametersReceived(const std::string&) {
    // Changes the pace of the timed run only, not of the loading. Parameters that arrive before
    // the run starts or after it ends have no effect.
    if (loading.IsActive()) loading.SetTimeScale(remoteParametersSpeedUp);
}

}  // namespace vantor::application::screens
