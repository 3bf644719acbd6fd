#pragma once
// A short notice at the top of the screen: a bold title and one line of detail, faded in
// and out on unscaled time. A new notice replaces the one showing.
#include <string>
#include <string_view>

#include "framework/entities/Text.hpp"
#include "framework/presentations/Popup.hpp"

namespace vantor::framework::services {

class Toast : public Panel {
public:
    static constexpr float fadeTime = 0.2f;
    static constexpr float defaultDuration = 3.0f;

    std::string_view TypeName() const override { return "Vantor.Framework.Services.Toast"; }
    void VisitFields(engine::FieldVisitor& v) override;

    Text* titleText = nullptr;
    Text* detailText = nullptr;

    void Open(std::string_view title, std::string_view detail, float duration = defaultDuration);
    bool IsOpen() const { return open_; }

    static void RegisterTypes();
    // Shows the notice on the game's toast (logged as well, so headless runs tell where
    // things went); only logged when the game has no toast.
    static void Notify(std::string_view title, std::string_view detail);
    // The toast of the running game, found among the template instances.
    static Toast* Find();

protected:
    void Update() override;

private:
    void SetAlpha(float alpha);
    bool open_ = false;
    float elapsed_ = 0.0f;
    float duration_ = defaultDuration;
};

}  // namespace vantor::framework::services
