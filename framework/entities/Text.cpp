/*
 * Expands numbered placeholders in an authored template and shows the result in the engine's text
 * component. Both SetData overloads run Fill into filled_ and pass it to the virtual SetValue, so
 * an override sees filled text too. With no text component, writes are dropped and reads give an
 * empty string.
 */
#include "framework/entities/Text.hpp"

#include <charconv>
#include <system_error>

#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"

namespace vantor::framework {

void Text::SetValue(std::string_view value) {
    if (auto* t = GetComponent<engine::Text>()) t->SetText(value);
}

std::string Text::GetValue() const {
    auto* t = GetComponent<engine::Text>();
    return t ? t->text() : std::string();
}

namespace {
// Writes pattern into out with each "{i}" (i < count, no leading zero) replaced by
// valueAt(i); a value is never searched for placeholders itself.
template <typename ValueAt>
void Fill(std::string& out, std::string_view pattern, size_t count, ValueAt valueAt) {
    out.clear();
    for (size_t at = 0; at < pattern.size();) {
        size_t close = pattern[at] == '{' ? pattern.find('}', at + 1) : std::string_view::npos;
        // Rejects "{}" and "{01}" but lets "{0}" through; rejected text is copied as it stands.
        if (close != std::string_view::npos && close > at + 1 && (pattern[at + 1] != '0' || close == at + 2)) {
            size_t index = 0;
            const char* end = pattern.data() + close;
            auto [stop, error] = std::from_chars(pattern.data() + at + 1, end, index);
            // The whole span must be digits, so "{1x}" stays literal, as does "{5}" when only two
            // values are given.
            if (error == std::errc() && stop == end && index < count) {
                out += valueAt(index);
                at = close + 1;
                continue;
            }
        }
        out += pattern[at++];
    }
}
}  // namespace

void Text::SetData(std::initializer_list<int> parameters) {
    // Sixteen characters hold the longest 32-bit int, "-2147483648", at 11. The buffer is reused,
    // so Fill must append each view before asking for the next.
    char digits[16];
    Fill(filled_, parameter, parameters.size(), [&](size_t i) {
        auto written = std::to_chars(digits, digits + sizeof digits, parameters.begin()[i]);
        return std::string_view(digits, static_cast<size_t>(written.ptr - digits));
    });
    SetValue(filled_);
}

void Text::SetData(const std::vector<std::string>& parameters) {
    Fill(filled_, parameter, parameters.size(), [&](size_t i) -> const std::string& { return parameters[i]; });
    SetValue(filled_);
}

engine::Camera* Camera::GetCamera() const { return gameObject().GetComponentInChildren<engine::Camera>(true); }

}  // namespace vantor::framework
