#pragma once
// The small label over every racer: its name and its current place. The label is drawn
// by the UI (a copy of the "Labels/character.place" template under the canvas) at the
// screen point of this object, which sits above the racer's head, so it always faces
// the screen and stays the same size at every distance. Shown only during the race.
#include "game/entities/Entity.hpp"

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace vantor::framework {
class Text;
}

namespace vantor::application::entities {

class Character;

class CharacterPlace : public Entity {
public:
    static constexpr const char* labelTemplate = "Labels/character.place";
    // Where the label floats when the racer's template does not place it.
    static constexpr float defaultHeadHeight = 2.5f;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.CharacterPlace"; }

    framework::Text* nickText = nullptr;
    framework::Text* placeText = nullptr;
    engine::Image* positionBackground = nullptr;
    Character* character = nullptr;
    engine::Transform* cameraTransform = nullptr;

    // Puts a label on a racer whose template has none; returns the racer's label.
    static CharacterPlace& AttachTo(Character& racer);

    void Subscribe() override;
    void Unsubscribe() override;
    void OnCreate() override;
    void OnDestroy() override;
    virtual void OnStateChanged();
    virtual void UpdateRotation();
    virtual void UpdatePosition();
    void LateUpdate() override;

    // The racer's own reasons to hide the label (the crown, death), apart from the
    // race state.
    void SetHiddenByRacer(bool hidden);
    bool hiddenByRacer() const { return hiddenByRacer_; }
    bool labelVisible() const;
    framework::Node* label() const { return label_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureLabel();
    void Refresh();
    framework::Node* label_ = nullptr;
    engine::RectTransform* labelRect_ = nullptr;
    bool hiddenByRacer_ = false;
    bool inRace_ = false;
    int shownPlace_ = -1;
};

}  // namespace vantor::application::entities
