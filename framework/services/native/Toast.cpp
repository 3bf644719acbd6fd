/*
 * Shows a short fading notice and writes the same words to the log. Notify logs first, then looks
 * for a toast among the template instances and opens it; Open restarts the clock and Update drives
 * the fade from it until the notice hides itself.
 */
#include "framework/services/native/Toast.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/TemplatesManager.hpp"

namespace vantor::framework::services {

void Toast::RegisterTypes() { NodeTypes::Register<Toast>("Vantor.Framework.Services.Toast"); }

void Toast::VisitFields(engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    engine::ReferenceComponent<Text>(v, "titleText", titleText);
    engine::ReferenceComponent<Text>(v, "detailText", detailText);
}

Toast* Toast::Find() {
    for (Node* n : TemplatesManager::instances())
        if (auto* toast = dynamic_cast<Toast*>(n)) return toast;
    return nullptr;
}

void Toast::Notify(std::string_view title, std::string_view detail) {
    engine::Log::Info(std::string(title) + (detail.empty() ? "" : ": ") + std::string(detail));
    if (Toast* toast = Find()) toast->Open(title, detail);
}

void Toast::Open(std::string_view title, std::string_view detail, float duration) {
    if (titleText) titleText->SetText(title);
    if (detailText) detailText->SetText(detail);
    // At least 0.4 seconds, so that fading in and fading out do not overlap and full opacity is
    // reached.
    duration_ = std::max(duration, 2.0f * fadeTime);
    elapsed_ = 0.0f;
    open_ = true;
    SetAlpha(0.0f);
    transform().SetAsLastSibling();
    Show();
}

void Toast::SetAlpha(float alpha) {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

void Toast::Update() {
    if (!open_) return;
    // Unscaled: a slowed or paused race does not hold the notice up.
    elapsed_ += engine::Time::unscaledDeltaTime();
    // The smaller ramp wins. With a duration of 3, at 0.1 seconds in is 0.5 and the alpha is 0.5;
    // in the middle both exceed 1 and are clamped; at 2.9 seconds out is 0.5.
    float in = elapsed_ / fadeTime;
    float out = (duration_ - elapsed_) / fadeTime;
    SetAlpha(std::clamp(std::min(in, out), 0.0f, 1.0f));
    if (elapsed_ >= duration_) {
        open_ = false;
        Hide();
    }
}

}  // namespace vantor::framework::services
