/*
 * Switches one key slot between lit and dim, at once or with an animation. isEnabled holds the
 * state last asked for: the animated way acts only when it changes, while the instant way applies
 * the state every time.
 */
#include "game/entities/ui/KeyCell.hpp"

#include "game/Events.hpp"

namespace vantor::application::entities {

using engine::Ease;

void KeyCell::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "whiteSplash", whiteSplash);
    engine::ReferenceComponent<framework::Node>(v, "disabledIcon", disabledIcon);
    engine::ReferenceComponent<framework::Node>(v, "enabledIcon", enabledIcon);
}

void KeyCell::SetEnabled(bool enabled, bool animated, bool sound) {
    if (whiteSplash) whiteSplash->SetFade(0.0f);
    if (!animated) {
        if (enabledIcon) {
            // A shrink still running would otherwise reach its Finish step and hide the icon just
            // lit here.
            enabledIcon->StopTweens(false, false);
            if (enabled) {
                enabledIcon->Activate();
                enabledIcon->SetScale(1.0f);
            } else {
                enabledIcon->Deactivate();
            }
        }
    } else if (enabled != isEnabled) {
        if (enabled) {
            if (sound) Events::KeyActivated.Call();
            if (whiteSplash) {
                whiteSplash->SetFade(1.0f);
                whiteSplash->Sequence({whiteSplash->Delay(0.2f), whiteSplash->Fade(0.1f, 0.0f)});
            }
            if (enabledIcon) {
                framework::Node* icon = enabledIcon;
                icon->StopTweens(false, false);
                icon->Activate();
                icon->SetScale(0.0f);
                // Grows past full size to 1.4 in 0.2 seconds and settles at 1.0 in another 0.1.
                icon->Sequence({icon->Scale(0.2f, 1.4f).SetEase(Ease::OutSine), icon->Scale(0.1f, 1.0f).SetEase(Ease::InSine)});
            }
        } else if (enabledIcon) {
            framework::Node* icon = enabledIcon;
            icon->StopTweens(false, false);
            // The icon ends inactive at scale 0, which is why both ways of lighting it set the
            // scale themselves.
            icon->Sequence({icon->Scale(0.3f, 0.0f).SetEase(Ease::InBack), icon->Finish([icon] { icon->Deactivate(); })});
        }
    }
    // Stored last because the test above needs the old state. It changes at once, before the
    // animation has played.
    isEnabled = enabled;
}

}  // namespace vantor::application::entities
