/*
 * Shows which store page is current by blending a row of dots between two looks. Initialize copies
 * the authored dot until there is one per page, creates the dots and centres the row; PageSwitched
 * then tells each dot whether it is the current one. Initialize has to run first, since
 * PageSwitched walks the list it fills.
 */
#include "game/screens/store/StorePagePointersPanel.hpp"

#include "engine/core/GameObject.hpp"
#include "framework/managers/TemplatesManager.hpp"

namespace vantor::application::screens {

void StorePagePointer::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    v.Field("activeColor", activeColor);
    v.Field("inactiveColor", inactiveColor);
}

void StorePagePointer::OnCreate() {
    Node::OnCreate();
    if (!myImage) myImage = this;
}

// Animates only on a change of state; a repeat snaps to the end look. Going from page 0 to page 1
// of three, dots 0 and 1 animate while dot 2 is simply set inactive.
void StorePagePointer::SetActivation(bool activate) {
    if (activate) ActivatePointer(!isActivated);
    else
        DeactivatePointer(isActivated);
    isActivated = activate;
}

void StorePagePointer::ActivatePointer(bool animate) { Tween(0.0f, 1.0f, animate); }
void StorePagePointer::DeactivatePointer(bool animate) { Tween(1.0f, 0.0f, animate); }

void StorePagePointer::Tween(float from, float to, bool animate) {
    auto apply = [this](float t) {
        framework::Node* image = myImage ? myImage : this;
        image->SetColor(engine::Color::Lerp(inactiveColor, activeColor, t));
        float s = 1.0f + (finishScale - 1.0f) * t;
        SetScale(s, s, 1.0f);
    };
    // An older tween would keep writing the same colour and scale, so it is stopped even before an
    // instant change.
    StopTween(tweenName, false);
    if (!animate) {
        apply(to);
        return;
    }
    Sequence({Value(animationTime, from, to, apply), Name(tweenName)});
}

void StorePagePointersPanel::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<StorePagePointer>(v, "pointer", pointer);
    v.Field("pointerTemplate", pointerTemplate);
}

void StorePagePointersPanel::Initialize(int pageCount) {
    // A second call does nothing, even with another page count.
    if (!pointer || !pointers.empty()) return;
    pointers.push_back(pointer);
    for (int i = 1; i < pageCount; ++i) {
        auto& copy = framework::TemplatesManager::Instantiate<StorePagePointer>(pointerTemplate, &transform());
        copy.transform().SetLocalScale(pointer->transform().localScale());
        pointers.push_back(&copy);
    }
    for (StorePagePointer* p : pointers) p->Create();
    SortPointers();
}

// Centres the row on x = 0: three dots stand at -80, 0 and 80, two at -40 and 40.
void StorePagePointersPanel::SortPointers() {
    const float n = float(pointers.size());
    for (size_t i = 0; i < pointers.size(); ++i)
        pointers[i]->SetPosition(-(n - 1.0f) * pointersIndent * 0.5f + pointersIndent * float(i), 0.0f);
}

void StorePagePointersPanel::PageSwitched(int currentPage) {
    for (size_t i = 0; i < pointers.size(); ++i) pointers[i]->SetActivation(int(i) == currentPage);
}

}  // namespace vantor::application::screens
