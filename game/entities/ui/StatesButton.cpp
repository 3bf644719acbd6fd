/*
 * Buttons that flip or open one service each. A click on a switch runs the base click, lets the
 * subclass act on its service, redraws from what the service then reports, and raises the shared
 * nested-button event. The button holds no on/off flag of its own, so the service is the one
 * source of what the icon shows. Social buttons follow the same path without the availability
 * check and the redraw.
 */
#include "game/entities/ui/StatesButton.hpp"

#include "framework/services/Media.hpp"
#include "framework/services/Permissions.hpp"
#include "framework/services/Switches.hpp"
#include "game/Events.hpp"

namespace vantor::application::entities {

namespace services = framework::services;

void StatesButton::VisitFields(engine::FieldVisitor& v) {
    framework::Button::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "icon", icon);
    v.Field("enableIconSprite", enableIconSprite);
    v.Field("disableIconSprite", disableIconSprite);
    v.Field("greyWhenUnavailable", greyWhenUnavailable);
    v.Field("unavailableFade", unavailableFade, 0.0f, 1.0f);
}

void StatesButton::OnEnable() {
    framework::Button::OnEnable();
    // The service may have changed while the button was inactive, so each enable redraws it.
    UpdateView();
}

void StatesButton::OnPointerClick() {
    // Leaves before the base click, so a greyed button neither runs it nor raises the event.
    if (!IsServiceAvailable()) return;
    framework::Button::OnPointerClick();
    ToggleServiceState();
    // Must follow the toggle, because the view asks the service for its state anew.
    UpdateView();
    Events::NestedInSettingsButtonClicked.Call();
}

void StatesButton::UpdateView() {
    bool available = IsServiceAvailable();
    // An unavailable service gets the disabled sprite even if its state still reads as enabled.
    if (icon) icon->SetSprite(available && IsServiceEnabled() ? enableIconSprite : disableIconSprite);
    SetFade(available ? 1.0f : unavailableFade);
}

void SoundButton::ToggleServiceState() { services::Sound::ToggleState(); }
bool SoundButton::IsServiceEnabled() const { return services::Sound::state() == services::Sound::State::Enabled; }

void MusicButton::ToggleServiceState() { services::Music::ToggleState(); }
bool MusicButton::IsServiceEnabled() const { return services::Music::state() == services::Music::State::Enabled; }

void VibrationButton::ToggleServiceState() { services::Vibration::ToggleState(); }
bool VibrationButton::IsServiceAvailable() const { return services::Vibration::IsAvailable(); }
bool VibrationButton::IsServiceEnabled() const {
    return services::Vibration::state() == services::Vibration::State::Enabled;
}

void GDPRButton::ToggleServiceState() { services::Permissions::ShowPrivacySettings(); }
bool GDPRButton::IsServiceAvailable() const { return services::Permissions::IsPrivacySettingsAvailable(); }

void SocialButton::OnPointerClick() {
    framework::Button::OnPointerClick();
    Open();
    Events::NestedInSettingsButtonClicked.Call();
}

void FacebookButton::Open() { services::Media::OpenFacebook(); }
void InstagramButton::Open() { services::Media::OpenInstagram(); }
void TwitterButton::Open() { services::Media::OpenTwitter(); }

}  // namespace vantor::application::entities
