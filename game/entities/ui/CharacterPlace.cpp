/*
 * Keeps a canvas label at the screen point of an object that rides on the racer. The object
 * belongs to the racer's hierarchy and the label to the canvas, so enabling, disabling or
 * destroying the object does not reach the label by itself and has to be passed on here. Refresh
 * joins the race state, the racer's own wish and the object's activity into one on or off. While
 * the label is on, LateUpdate moves it and rewrites the place when the number changes.
 */
#include "game/entities/ui/CharacterPlace.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/entities/Text.hpp"
#include "framework/managers/CameraManager.hpp"
#include "framework/managers/CanvasManager.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Character.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::entities {

using managers::StatesManager;

// A label already under the racer, even an inactive one, is returned as it is, so a second call
// does not add another.
CharacterPlace& CharacterPlace::AttachTo(Character& racer) {
    if (auto* existing = racer.gameObject().GetComponentInChildren<CharacterPlace>(true)) return *existing;
    auto& go = racer.gameObject().world().CreateObject("Place", &racer.transform(), false);
    go.transform().SetLocalPosition(engine::Vector3(0.0f, defaultHeadHeight, 0.0f));
    auto& place = go.AddComponent<CharacterPlace>();
    // Has to be set before Create, because OnCreate may go straight on to copy the racer's name
    // and colour into the label.
    place.character = &racer;
    go.SetActive(true);
    place.Create(true);
    place.Subscribe();
    return place;
}

void CharacterPlace::Subscribe() { Events::StateChanged += framework::Method<&CharacterPlace::OnStateChanged>(this); }

void CharacterPlace::Unsubscribe() { Events::StateChanged -= framework::Method<&CharacterPlace::OnStateChanged>(this); }

// References that are already set are kept. The state handler is called by hand at the end so that
// inRace_ is right even for a label made in the middle of a race, when no state change is due.
void CharacterPlace::OnCreate() {
    Entity::OnCreate();
    if (!character) character = gameObject().GetComponentInParent<Character>();
    if (!cameraTransform && framework::CameraManager::camera)
        cameraTransform = &framework::CameraManager::camera->transform();
    EnsureLabel();
    OnStateChanged();
}

void CharacterPlace::OnDestroy() {
    Entity::OnDestroy();
    if (label_) label_->gameObject().SetActive(false);
}

// Without a canvas this leaves label_ null, and Refresh and LateUpdate then do nothing.
void CharacterPlace::EnsureLabel() {
    if (label_ || !framework::CanvasManager::canvas) return;
    auto* canvas = &framework::CanvasManager::canvas->transform();
    label_ = &framework::TemplatesManager::Instantiate(labelTemplate, canvas);
    // Above the touch layer, beneath every screen.
    label_->transform().SetSiblingIndex(1);
    labelRect_ = label_->GetComponent<engine::RectTransform>();
    for (auto* t : label_->gameObject().GetComponentsInChildren<framework::Text>(true)) {
        // The texts are found by name, so renaming them in the template leaves these pointers
        // unset and the texts unwritten.
        if (t->GetName() == "Nick") nickText = t;
        else if (t->GetName() == "Place")
            placeText = t;
    }
    if (auto bg = label_->gameObject().GetComponentsInChildren<engine::Image>(true); !bg.empty()) positionBackground = bg.front();
    label_->gameObject().SetActive(false);
}

void CharacterPlace::OnEnable() {
    Entity::OnEnable();
    Refresh();
}

void CharacterPlace::OnDisable() {
    Entity::OnDisable();
    if (label_) label_->gameObject().SetActive(false);
}

void CharacterPlace::SetHiddenByRacer(bool hidden) {
    hiddenByRacer_ = hidden;
    Refresh();
}

bool CharacterPlace::labelVisible() const { return label_ && label_->gameObject().activeSelf(); }

void CharacterPlace::OnStateChanged() {
    bool was = inRace_;
    inRace_ = StatesManager::currentState == StatesManager::State::Game;
    // Acts only on the change into Game; a repeated event during the race copies nothing.
    if (inRace_ && !was && character) {
        // On every entry into the race: the racer's name and colour may have changed.
        if (nickText) nickText->SetValue(character->characterName);
        if (positionBackground) positionBackground->color = character->color;
        // Forgets the number last written, so LateUpdate writes the place again.
        shownPlace_ = -1;
    }
    Refresh();
}

void CharacterPlace::Refresh() {
    if (!label_) return;
    bool on = inRace_ && !hiddenByRacer_ && gameObject().activeInHierarchy() && isCreated();
    if (label_->gameObject().activeSelf() != on) label_->gameObject().SetActive(on);
    // Placed in the same call that shows it, so the label does not appear for a frame at its old
    // point.
    if (on) UpdatePosition();
}

void CharacterPlace::UpdateRotation() {
    if (cameraTransform) transform().SetRotation(cameraTransform->rotation());
}

// The viewport point serves as both anchors, so (0.5, 0.5) puts the label in the middle of its
// parent at any resolution. Behind the camera only the alpha drops to 0: the label stays active,
// so LateUpdate keeps following the racer and can bring it back.
void CharacterPlace::UpdatePosition() {
    if (!labelRect_ || !framework::CameraManager::camera) return;
    engine::Camera* cam = framework::CameraManager::camera->GetCamera();
    if (!cam) return;
    engine::Vector3 vp = cam->WorldToViewportPoint(transform().position());
    // Behind the camera: nothing sensible to point at.
    bool visible = vp.z > 0.0f;
    if (auto* g = label_->GetComponent<engine::CanvasGroup>()) g->alpha = visible ? 1.0f : 0.0f;
    labelRect_->SetAnchors(engine::Vector2(vp.x, vp.y), engine::Vector2(vp.x, vp.y));
    labelRect_->SetAnchoredPosition(engine::Vector2(0.0f));
}

void CharacterPlace::LateUpdate() {
    UpdateRotation();
    if (!labelVisible()) return;
    UpdatePosition();
    int place = managers::CharactersManager::GetCharacterPosition(character);
    if (place != shownPlace_ && placeText) {
        placeText->SetValue(std::to_string(place));
        shownPlace_ = place;
    }
}

}  // namespace vantor::application::entities
