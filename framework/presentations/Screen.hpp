#pragma once
// A full screen: announces its phases with the Screen* events.
#include "framework/presentations/Presentation.hpp"

namespace vantor::framework {

class Screen : public Presentation {
public:
    // The concrete screen's class name.
    const std::string& screenName() const { return ClassName(); }

    void OnStartShowing() override;
    void OnStartHiding() override;
    void OnFinishShowing() override;
    void OnFinishHiding() override;
};

}  // namespace vantor::framework
