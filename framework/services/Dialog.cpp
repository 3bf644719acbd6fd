/*
 * Shows queued requests one at a time in a single popup. Open adds to the queue and, if nothing is
 * up, ShowNext fills the texts and starts the show animation. A button, Escape or CloseAll leads
 * to Answer, which only notes the choice and starts hiding; OnFinishHiding then calls the
 * request's callback and moves on to the next one. So open_ stays true through the hide animation,
 * and answering_ marks that stretch.
 */
#include "framework/services/Dialog.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "framework/managers/TemplatesManager.hpp"

namespace vantor::framework::services {

using engine::Ease;

void Dialog::VisitFields(engine::FieldVisitor& v) {
    Popup::VisitFields(v);
    engine::ReferenceComponent<Node>(v, "panel", panel);
    engine::ReferenceComponent<Text>(v, "titleText", titleText);
    engine::ReferenceComponent<Text>(v, "messageText", messageText);
    engine::ReferenceComponent<Button>(v, "confirmButton", confirmButton);
    engine::ReferenceComponent<Text>(v, "confirmText", confirmText);
    engine::ReferenceComponent<Button>(v, "cancelButton", cancelButton);
    engine::ReferenceComponent<Text>(v, "cancelText", cancelText);
}

void Dialog::Subscribe() {
    // A second call would otherwise add the click handlers again.
    if (bound_) return;
    bound_ = true;
    if (confirmButton) confirmButton->pointerClick.push_back([this] { Answer(true); });
    if (cancelButton) cancelButton->pointerClick.push_back([this] { Answer(false); });
}

Dialog* Dialog::Find(std::string_view name) {
    for (Node* n : TemplatesManager::instances())
        if (auto* d = dynamic_cast<Dialog*>(n); d && d->GetName() == name) return d;
    return nullptr;
}

bool Dialog::AnyOpen() {
    for (Node* n : TemplatesManager::instances())
        if (auto* d = dynamic_cast<Dialog*>(n); d && d->IsOpen()) return true;
    return false;
}

void Dialog::Open(Request request) {
    queue_.push_back(std::move(request));
    if (!open_) ShowNext();
}

void Dialog::ShowNext() {
    if (queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    open_ = true;
    answering_ = false;
    if (titleText) titleText->SetText(current_.title);
    if (messageText) messageText->SetText(current_.message);
    if (confirmText && !current_.confirm.empty()) confirmText->SetText(current_.confirm);
    if (cancelText && !current_.cancel.empty()) cancelText->SetText(current_.cancel);
    // Over every presentation made since load.
    transform().SetAsLastSibling();
    Show();
}

void Dialog::Answer(bool confirmed) {
    // During the hide animation a second click or key press is ignored, so the first answer
    // stands.
    if (!open_ || answering_) return;
    answering_ = true;
    answer_ = confirmed;
    Hide();
}

void Dialog::CloseAll() {
    queue_.clear();
    if (!open_) return;
    // Clearing the callback lets the dialog close through the usual path without reporting an
    // answer. If it is already hiding, the pending answer is dropped too.
    current_.answered = nullptr;
    Answer(false);
}

void Dialog::Update() {
    // With a cancel button Escape answers false; without one it answers true, as the single
    // confirm button would.
    if (open_ && !answering_ && engine::Input::GetKeyDown(backKey)) Answer(cancelButton == nullptr);
}

void Dialog::OnStartShowing() {
    Popup::OnStartShowing();
    StopTween(fadeTweenName, false);
    SetFade(0.0f);
    Sequence({Fade(showingAnimationTime, 1.0f).SetEase(Ease::OutSine), Name(fadeTweenName)});
    if (panel) {
        panel->StopTweens(false, false);
        // The panel grows from 85% to full size, taking 0.1 longer than the fade.
        panel->SetScale(0.85f);
        panel->Sequence({panel->Scale(showingAnimationTime + 0.1f, 1.0f).SetEase(Ease::OutBack)});
    }
}

void Dialog::OnStartHiding() {
    Popup::OnStartHiding();
    StopTween(fadeTweenName, false);
    Sequence({Fade(hidingAnimationTime, 0.0f).SetEase(Ease::InSine), Name(fadeTweenName)});
}

void Dialog::OnFinishHiding() {
    Popup::OnFinishHiding();
    // Hiding that did not end a request has nothing to answer.
    if (!open_) return;
    open_ = false;
    // The state is cleared before the call because the callback may use Open again. That shows the
    // next request at once, and the check of open_ afterwards keeps ShowNext from replacing it.
    auto answered = std::move(current_.answered);
    current_ = Request{};
    if (answered) answered(answer_);
    if (!open_) ShowNext();
}

}  // namespace vantor::framework::services
