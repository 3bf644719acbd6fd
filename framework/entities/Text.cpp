#include "framework/entities/Text.hpp"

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
std::string Fill(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out = pattern;
    for (size_t i = 0; i < values.size(); ++i) {
        std::string key = "{" + std::to_string(i) + "}";
        for (size_t at = 0; (at = out.find(key, at)) != std::string::npos; at += values[i].size())
            out.replace(at, key.size(), values[i]);
    }
    return out;
}
}  // namespace

void Text::SetData(const std::vector<int>& parameters) {
    std::vector<std::string> s;
    s.reserve(parameters.size());
    for (int v : parameters) s.push_back(std::to_string(v));
    SetData(s);
}

void Text::SetData(const std::vector<std::string>& parameters) { SetValue(Fill(parameter, parameters)); }

engine::Camera* Camera::GetCamera() const { return gameObject().GetComponentInChildren<engine::Camera>(true); }

}  // namespace vantor::framework
