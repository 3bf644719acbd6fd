/*
 * Routes colour, fade, value and width to the rich text component on the node, or to the plain
 * text base where there is none. The component is looked up on each call and not cached, so one
 * added or removed later is respected. The overloads taking a text component do the actual work.
 */
#include "game/entities/ui/TextPro.hpp"

#include "engine/ui/Text.hpp"

namespace vantor::application::entities {

engine::Text* TextPro::richText() const { return GetComponent<engine::Text>(); }

float TextPro::GetFade() const {
    if (auto* t = richText()) return GetFade(*t);
    return framework::Text::GetFade();
}
void TextPro::SetFade(float fade) {
    if (auto* t = richText()) return SetFade(*t, fade);
    framework::Text::SetFade(fade);
}
float TextPro::GetFade(const engine::Text& text) const { return text.color.a; }
void TextPro::SetFade(engine::Text& text, float fade) { text.color.a = fade; }

engine::Tween TextPro::Fade(float time, float fade) {
    if (auto* t = richText()) return Fade(*t, time, fade);
    return framework::Text::Fade(time, fade);
}
engine::Tween TextPro::Fade(engine::Text& text, float time, float fade) {
    // The tween calls these lambdas after this method has returned, so they hold the component's
    // address, and the component must outlive the tween.
    engine::Text* t = &text;
    return Add(engine::Tweens::To([t] { return t->color.a; }, [t](float v) { t->color.a = v; }, fade, time));
}

engine::Color TextPro::GetColor() const {
    if (auto* t = richText()) return GetColor(*t);
    return framework::Text::GetColor();
}
void TextPro::SetColor(const engine::Color& c) {
    if (auto* t = richText()) return SetColor(*t, c);
    framework::Text::SetColor(c);
}
engine::Color TextPro::GetColor(const engine::Text& text) const { return text.color; }
// Alpha is part of the colour: after a fade to 0.5, setting a colour with alpha 1 makes the text
// opaque again.
void TextPro::SetColor(engine::Text& text, const engine::Color& c) { text.color = c; }

engine::Tween TextPro::Color(float time, const engine::Color& c) {
    if (auto* t = richText()) return Color(*t, time, c);
    return framework::Text::Color(time, c);
}
engine::Tween TextPro::Color(engine::Text& text, float time, const engine::Color& c) {
    engine::Text* t = &text;
    return Add(engine::Tweens::To([t] { return t->color; }, [t](const engine::Color& v) { t->color = v; }, c, time));
}

void TextPro::SetValue(std::string_view value) {
    // This copy is what GetValue answers with on a node that has no text component.
    value_.assign(value);  // in the room it has
    framework::Text::SetValue(value);
}

std::string TextPro::GetValue() const {
    if (auto* t = richText()) return t->text();
    return value_;
}

float TextPro::GetPreferredWidth() const {
    auto* t = richText();
    return t ? t->preferredWidth() : 0.0f;
}

}  // namespace vantor::application::entities
