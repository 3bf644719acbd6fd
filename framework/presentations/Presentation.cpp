/*
 * Drives a UI node through four phases: start showing, finish showing, start hiding and finish
 * hiding. Show and Hide run the start phase at once and the finish phase after a delay, or in the
 * same call when the animation time is zero. Buttons are collected at the start of showing, and
 * one lock flag tracks whether they are disabled. Subclasses override the phases, while the timing
 * stays here.
 */
#include "framework/presentations/Presentation.hpp"

#include "engine/core/GameObject.hpp"
#include "framework/entities/Button.hpp"

namespace vantor::framework {

std::string ShortClassName(std::string_view name) {
    size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

void Presentation::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    v.Field("shouldLockContentOnStartShowing", shouldLockContentOnStartShowing);
    v.Field("orderInParent", orderInParent);
    v.Field("showingAnimationTime", showingAnimationTime);
    v.Field("hidingAnimationTime", hidingAnimationTime);
}

// Worked out on the first call and then kept, so later calls return the same string.
const std::string& Presentation::ClassName() const {
    if (className_.empty()) className_ = ShortClassName(TypeName());
    return className_;
}

// When the presentation is already created, no phase runs and the action is called straight away.
void Presentation::Show(const Action& action) {
    if (!isCreated()) {
        Create(true);
        OnStartShowing();
        if (showingAnimationTime > 0) {
            Presentation* self = this;
            showingTween_ = Sequence({Delay(showingAnimationTime), Finish([self, action] {
                                          // Copies first: finishing may stop this very sequence.
                                          Action done = action;
                                          // Emptied before the finish phase, so a Hide called from
                                          // there does not act on the sequence that is now ending.
                                          self->showingTween_ = engine::Tween();
                                          self->OnFinishShowing();
                                          if (done) done();
                                      })});
            return;
        }
        OnFinishShowing();
    }
    if (action) action();
}

void Presentation::Hide(const Action& action) {
    // Nothing to hide, so the action is not called either.
    if (!isCreated()) return;
    // Stops the pending end of a showing. Otherwise OnFinishShowing would run in the middle of
    // hiding and unlock the buttons.
    showingTween_.Kill(false);
    showingTween_ = engine::Tween();
    OnStartHiding();
    if (hidingAnimationTime > 0) {
        Presentation* self = this;
        Sequence({Delay(hidingAnimationTime), Finish([self, action] {
                      // Copies first: deactivating stops this very sequence.
                      Action done = action;
                      self->OnFinishHiding();
                      if (done) done();
                  })});
        return;
    }
    OnFinishHiding();
    if (action) action();
}

void Presentation::Toggle(const Action& action) {
    if (isCreated()) Hide(action);
    else
        Show(action);
}

void Presentation::InstantShow() {
    if (isCreated()) return;
    // Like Show without the wait: the node is in use before anyone hears it is showing.
    Create(true);
    OnStartShowing();
    OnFinishShowing();
}

void Presentation::InstantHide() {
    if (!isCreated()) return;
    OnStartHiding();
    OnFinishHiding();
}

void Presentation::OnStartShowing() {
    // Must come before the lock, which only walks this list; buttons added since the last showing
    // would otherwise stay enabled.
    CollectInteractableButtons();
    if (shouldLockContentOnStartShowing && !contentLocked_) LockContent();
}

void Presentation::OnStartHiding() {
    // The content may still be locked if hiding begins before showing has finished.
    if (!contentLocked_) LockContent();
}

void Presentation::OnFinishShowing() {
    if (contentLocked_) UnlockContent();
}

void Presentation::OnFinishHiding() {
    // Clears the flag before deactivation. Left true, it would make the next OnStartShowing skip
    // the lock for newly collected buttons.
    UnlockContent();
    Destroy();
}

void Presentation::LockContent() {
    contentLocked_ = true;
    LockButtons();
}

void Presentation::UnlockContent() {
    contentLocked_ = false;
    UnlockButtons();
}

void Presentation::LockButtons() {
    for (Button* b : interactableButtons_) b->DisableInteractions();
}

void Presentation::UnlockButtons() {
    for (Button* b : interactableButtons_) b->EnableInteractions();
}

void Presentation::CollectInteractableButtons() {
    interactableButtons_.clear();
    gameObject().GetComponentsInChildren(interactableButtons_, true);
}

}  // namespace vantor::framework
