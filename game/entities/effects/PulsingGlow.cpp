/*
 * Opens two glow nodes and then keeps the front one breathing. OnEnable hides both at zero scale
 * and fade, and ShowGlow starts separate sequences for scale and fade so that they run together.
 * Either node may be missing.
 */
#include "game/entities/effects/PulsingGlow.hpp"

#include "engine/core/GameObject.hpp"

namespace vantor::application::entities {

void PulsingGlow::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "glowBack", glowBack);
    engine::ReferenceComponent<framework::Node>(v, "glowFront", glowFront);
}

void PulsingGlow::OnEnable() {
    Node::OnEnable();
    for (framework::Node* n : {glowBack, glowFront})
        if (n) {
            n->SetScale(0.0f);
            n->SetFade(0.0f);
        }
}

void PulsingGlow::ShowGlow() {
    using engine::Ease;
    if (glowBack) {
        glowBack->Sequence({glowBack->Scale(0.75f, 1.0f).SetEase(Ease::OutCubic)});
        glowBack->Sequence({glowBack->Fade(0.75f, 0.2f).SetEase(Ease::OutCubic)});
    }
    if (glowFront) {
        glowFront->Sequence({glowFront->Fade(0.75f, 0.2f).SetEase(Ease::OutCubic)});
        // The opening takes 0.75 + 1 + 1 = 2.75 seconds and ends at scale 0.8. The delay below is
        // of the same length, so the loop takes over at 0.8 without a jump.
        glowFront->Sequence({glowFront->Scale(0.75f, 0.8f).SetEase(Ease::OutCubic),
                             glowFront->Scale(1.0f, 1.0f).SetEase(Ease::InOutQuad),
                             glowFront->Scale(1.0f, 0.8f).SetEase(Ease::InOutQuad)});
        // The breathing loops on its own after the opening.
        glowFront->Sequence({glowFront->Delay(0.75f + 2.0f), glowFront->Finish([n = glowFront] {
                                 // Each round goes from 0.8 to 1 and back, ending where the next
                                 // begins.
                                 n->Sequence({n->Scale(1.0f, 1.0f).SetEase(Ease::InOutQuad),
                                              n->Scale(1.0f, 0.8f).SetEase(Ease::InOutQuad), n->Loops()});
                             })});
    }
}

}  // namespace vantor::application::entities
