#pragma once
// The racer's figure, built from its rig description when the racer is instantiated:
// bones and primitive parts tinted by role, the animator with the racer's controller,
// the body's kinematic rigid body and capsule collider on the "Character" layer, and a
// short trail behind the hips. It sits before the racer's class on the template's root
// so the racer finds all of it when it sets itself up.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Material.hpp"

namespace engine {
class Renderer;
class Transform;
struct RigDescription;
}

namespace vantor::application::entities {

class CharacterSkin;

// A plain behaviour, not a node: the racer's class stays the template's node class.
class RacerFigure : public engine::Behaviour {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.RacerFigure"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored: the rig and animator controller paths under the resource root.
    std::string rig = "Rigs/racer.yaml";
    std::string controller = "Animations/racer.controller.yaml";
    std::string material = "Character";
    // Figures that only pose (store preview, icons) need no body or collider.
    bool withBody = true;

    // Parts of the "body" role: the racer's own colour goes there.
    const std::vector<engine::Renderer*>& bodyRenderers() const { return bodyRenderers_; }
    void SetBodyColor(const engine::Color& c);
    // Wears `skin` (null: the rig's own look). The body colour set above only shows
    // where the skin leaves the body role alone.
    void ApplySkin(const CharacterSkin* skin);
    const CharacterSkin* skin() const { return skin_; }

protected:
    void Awake() override;

private:
    struct Painted {
        engine::Renderer* renderer;
        std::string role;
        std::optional<engine::Color> fixed;  // a skin part's own colour
    };
    void Paint(const Painted& p);
    engine::MaterialPropertyBlock paintBlock_;  // scratch for Paint, kept with its room
    std::vector<engine::Renderer*> bodyRenderers_;
    std::vector<Painted> parts_;
    // Extra parts of each skin worn so far, made once and shown while worn.
    std::map<std::string, std::vector<Painted>> skinParts_;
    std::vector<engine::Transform*> bones_;
    const engine::RigDescription* rig_ = nullptr;
    const CharacterSkin* skin_ = nullptr;
    std::optional<engine::Color> bodyColor_;
};

}  // namespace vantor::application::entities
