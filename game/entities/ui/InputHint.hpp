#pragma once
// The menu's line naming the inputs that work right now: "Hold SPACE / click to vault",
// with "/ (A)" while a game controller is connected. It follows plugging and unplugging
// without the menu being shown again.
#include <cstdint>
#include <string>

#include "framework/entities/Text.hpp"

namespace vantor::application::entities {

class InputHint : public framework::Text {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.InputHint"; }

    // The line for `controllers` connected controllers, with the keys picked out.
    static const std::string& Line(int controllers);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    uint32_t shownGeneration_ = UINT32_MAX;
};

}  // namespace vantor::application::entities
