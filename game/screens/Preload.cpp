#include "game/screens/Preload.hpp"

#include "engine/core/GameObject.hpp"
#include "framework/services/Internet.hpp"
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
}

void Preload::Unsubscribe() {
    Events::StateChanged -= framework::Method<&Preload::OnStateChanged>(this);
    Events::RemoteParametersReceived -= framework::Method<&Preload::OnRemoteParametersReceived>(this);
}

void Preload::OnStateChanged() {
    if (StatesManager::currentState == StatesManager::State::Preload) {
        Show();
        return;
    }
    if (!isCreated()) return;
    Preload* self = this;
    Sequence({Delay(hideDelay), Finish([self] { self->Hide(); })});
}

void Preload::OnStartShowing() {
    Screen::OnStartShowing();
    SetFade(1.0f);
    if (!progressForeground) return;
    float time = IsInternetReachable() ? onlineLoadingTime : offlineLoadingTime;
    progressForeground->SetProgress(0.0f);
    loading = progressForeground->Sequence(
        {progressForeground->Progress(time, 1.0f).SetEase(engine::Ease::OutQuad),
         progressForeground->Finish([] { StatesManager::ChangeState(StatesManager::State::Menu); })});
}

void Preload::OnStartHiding() {
    Screen::OnStartHiding();
    if (hidingAnimationTime > 0) Sequence({Fade(hidingAnimationTime, 0.0f).SetEase(engine::Ease::InQuad)});
}

void Preload::OnRemoteParametersReceived(const std::string&) {
    if (loading.IsActive()) loading.SetTimeScale(remoteParametersSpeedUp);
}

}  // namespace vantor::application::screens
