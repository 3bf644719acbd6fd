#pragma once
// A switch in the settings column: its icon shows whether the service is on, a click
// flips it. The sound, music, vibration and privacy buttons differ only in the service.
#include <string>

#include "framework/entities/Button.hpp"

namespace vantor::application::entities {

class StatesButton : public framework::Button {
public:
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* icon = nullptr;
    std::string enableIconSprite;
    std::string disableIconSprite;
    // Kept in the column, greyed and dead, while the service is not there (vibration
    // without a controller: plugging one in brings it to life). Otherwise such a button
    // leaves the column.
    bool greyWhenUnavailable = false;
    float unavailableFade = 0.45f;

    using framework::Button::OnPointerClick;
    void OnPointerClick() override;
    virtual void UpdateView();
    virtual void ToggleServiceState() = 0;
    virtual bool IsServiceAvailable() const = 0;
    virtual bool IsServiceEnabled() const = 0;
    // Whether it takes a place in the settings column.
    bool TakesPlace() const { return greyWhenUnavailable || IsServiceAvailable(); }

protected:
    void OnEnable() override;
};

class SoundButton : public StatesButton {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.SoundButton"; }
    void ToggleServiceState() override;
    bool IsServiceAvailable() const override { return true; }
    bool IsServiceEnabled() const override;
};

class MusicButton : public StatesButton {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.MusicButton"; }
    void ToggleServiceState() override;
    bool IsServiceAvailable() const override { return true; }
    bool IsServiceEnabled() const override;
};

class VibrationButton : public StatesButton {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.VibrationButton"; }
    void ToggleServiceState() override;
    bool IsServiceAvailable() const override;
    bool IsServiceEnabled() const override;
};

// Opens the privacy question again; its icon never shows "off".
class GDPRButton : public StatesButton {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.GDPRButton"; }
    void ToggleServiceState() override;
    bool IsServiceAvailable() const override;
    bool IsServiceEnabled() const override { return true; }
};

// The maker's social pages.
class SocialButton : public framework::Button {
public:
    using framework::Button::OnPointerClick;
    void OnPointerClick() override;
    virtual void Open() = 0;
};

class FacebookButton : public SocialButton {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.FacebookButton"; }
    void Open() override;
};

class InstagramButton : public SocialButton {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.InstagramButton"; }
    void Open() override;
};

class TwitterButton : public SocialButton {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.TwitterButton"; }
    void Open() override;
};

}  // namespace vantor::application::entities
