#pragma once
// game/entities/ui: small UI helpers shared by many screens: a text node that works on
// its rich text component (TextPro), a button that reports press and release
// (ExtendedButton), a short horizontal shake (UiShaker) and the label floating over
// every racer (CharacterPlace).
//
// TextPro: colour, fade and value go to the node's text component when it carries one
// (its own colour and alpha, not a canvas group's), and fall back to the plain text
// node otherwise. Colour and fade tweens append to the node's open sequence like
// every framework tween.
#include "framework/entities/Text.hpp"

namespace engine {
class Text;
}

namespace vantor::application::entities {

class TextPro : public framework::Text {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.TextPro"; }

    float GetFade() const override;
    void SetFade(float fade) override;
    float GetFade(const engine::Text& text) const;
    void SetFade(engine::Text& text, float fade);
    engine::Tween Fade(float time, float fade);
    engine::Tween Fade(engine::Text& text, float time, float fade);

    engine::Color GetColor() const override;
    using framework::Text::SetColor;
    void SetColor(const engine::Color& c) override;
    engine::Color GetColor(const engine::Text& text) const;
    void SetColor(engine::Text& text, const engine::Color& c);
    engine::Tween Color(float time, const engine::Color& c);
    engine::Tween Color(engine::Text& text, float time, const engine::Color& c);

    void SetValue(std::string_view value) override;
    std::string GetValue() const override;
    // Width of the text on one line, canvas units (0 without a text component).
    float GetPreferredWidth() const;

    engine::Text* richText() const;

private:
    std::string value_;
};

}  // namespace vantor::application::entities
