#pragma once
// The pole. Three pieces carry its physics (the hand end, the middle, the far end);
// its picture is a skinned tube whose bones are laid along a quadratic curve through
// the three, so the pole bends when its middle is pushed off the line. Planted, it
// swings about its far end and carries the hand end, and with it the racer, up and over.
// Dropped, the pieces fly free for a few seconds and the pole goes back to its pool.
//
// The physics here has no joints, so while the pole is held the pieces are placed by
// this code (the carrying pose and the vault pose); only a dropped pole is simulated.
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/RaycastHit.hpp"
#include "engine/render/Material.hpp"
#include "framework/entities/Interfaces.hpp"
#include "game/entities/Element.hpp"

namespace engine {
class SkinnedMeshRenderer;
class Mesh;
}  // namespace engine

namespace vantor::application::managers {
class ItemCell;
}

namespace vantor::application::entities {

class Character;
class StickPart;

class Stick : public Element, public framework::IPoolable {
public:
    // Seconds a dropped pole lies on the course before it goes back to its pool.
    static constexpr float droppedLifetime = 1.5f;
    std::string_view TypeName() const override { return "Vantor.Application.Entities.Stick"; }
    // Carried and dropped poles of every racer: up to 12 at once.
    int GetPoolStartElementsCount() const override { return 16; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored.
    StickPart* stickStart = nullptr;
    StickPart* stickCenter = nullptr;
    StickPart* stickEnd = nullptr;
    float length = 4.0f;
    float radius = 0.045f;
    int boneCount = 10;
    engine::Color poleColor = engine::Color(0.95f, 0.78f, 0.2f, 1.0f);
    // The carried pole points this many degrees below the heading.
    float carryPitch = 9.0f;
    // How far the middle bows out of the line at the height of the bend.
    float bendAmount = 0.55f;

    engine::Vector3 midPoint{0.0f};
    std::vector<engine::Transform*> graphs;
    engine::SkinnedMeshRenderer* skin = nullptr;
    Character* linkedCharacter = nullptr;
    bool isJumpAnimation = false;
    engine::RaycastHit groundHit;

    void OnPooledCopyMade() override;
    void OnCreate() override;
    void OnDestroy() override;
    void Subscribe() override;
    void Unsubscribe() override;

    virtual void OnStoreItemSelected(managers::ItemCell* cell);
    void BindToCharacter(Character* character);
    // The player's pole wears the selected pole skin; the bots all carry the second pole
    // of the item list.
    void UpdateSkin();
    // Wears the pole model `meshName` (a model of Models/ from the hand end at y = 0 to
    // the tip at y = 4), bent along the pole's bones; an unknown name keeps the look.
    void SetSkinModel(const std::string& meshName);
    const std::string& skinModel() const { return skinModel_; }
    void OnReset() override;
    void RunBehaviour();
    void SetStickPosition(const engine::Vector3& position);
    void SetStickRotation(float rotation);
    engine::Vector3 GetStickPosition() const;
    bool IsJumpAvailable() { return CheckGround(); }
    bool CheckGround();
    void Jump();
    void ReleaseStick();
    void ActivateRagDoll();
    void DrawStick();
    // The start of the bend at the plant: the middle bows out (the vault pose follows the
    // bend's curve), the hand end tilts into the bend by -15 then -10 more over 0.3 of
    // the swing, the far end by +15, +10 more over 0.3 and back over 0.4; raises
    // CharacterStickBendStarted.
    void BendStickUp();
    // After every frame: a held hand end eases its tilt back to its rest of -5 degrees.
    void CheckStickStartRotation();
    // Tilts of the end pieces about the pole's side axis, in degrees, relative to the
    // pole's line. They orient the pieces (and so their colliders and a dropped pole's
    // tumble); the picture follows the pieces' positions.
    float stickStartTilt() const { return startTilt_; }
    float stickEndTilt() const { return endTilt_; }
    static constexpr float stickStartRestTilt = -5.0f;
    // Redraws the planted pole with its top where the racer's hands are this frame. The
    // swing keeps its own grip point (the racer rides that); only the picture follows
    // the animated hands, so they never let go of it mid-vault.
    void DrawHeldAt(const engine::Vector3& hands);
    void OnStickInteration(engine::Collider& collider, const engine::Collision* contact);

    // The vault's progress: seconds since the plant.
    float vaultElapsed() const { return vaultElapsed_; }
    float swingAngle() const { return swingAngle_; }

    void Update() override;
    void LateUpdate() override;

protected:
    void AwakeEntity() override;

private:
    void BuildSkin();
    std::shared_ptr<engine::Mesh> Bend(const engine::Mesh& model);
    // The pole's rest line in its own space, sampled from the hand end to the tip: where
    // a straight model is laid when it is bent onto the bones.
    struct RestFrame {
        engine::Vector3 center, along, side, up;
    };
    std::vector<RestFrame> rest_;
    // A model bent onto this pole's bones, with the materials its parts ask for. Every copy
    // of a pole has the same bones and rest line, so the copies share their bent models:
    // a pole coming out of its pool in the other racers' skin finds it made.
    struct BentSkin;
    const BentSkin& BentFor(const std::shared_ptr<engine::Mesh>& model);
    // The skins a racer's pole can wear now (the player's, the bots'): bent when the pool
    // makes the copy, not when it is first handed out mid-race.
    void BendWornSkins();
    managers::ItemCell* SkinCell() const;
    std::string skinModel_;
    engine::MaterialPropertyBlock skinBlock_;
    void PlaceCarried();
    void PlaceVault();
    engine::Vector3 Curve(float t) const;

    float heading_ = 0.0f;
    engine::Vector3 handPosition_{0.0f};
    bool released_ = false;
    // Vault pose.
    float vaultElapsed_ = 0.0f;
    float swingAngle_ = 0.0f;
    engine::Vector3 pivot_{0.0f};
    engine::Vector3 handOffset0_{0.0f};  // hand end relative to the pivot at the plant
    bool drawHeld_ = false;              // the picture starts at heldAt_, not at the hand end
    engine::Vector3 heldAt_{0.0f};
    // What the bones were last drawn from (DrawStick skips an unchanged pole).
    engine::Vector3 drawnShape_[3]{};
    uint64_t drawnStamp_ = 0;
    bool drawnValid_ = false;
    std::vector<StickPart*> parts_;  // scratch for OnReset
    float startTilt_ = 0.0f, endTilt_ = 0.0f;
    // The pieces' rotations: along `dir` (hand end to tip), each end tilted by its own.
    void OrientPieces(const engine::Vector3& dir);
    std::shared_ptr<engine::Mesh> mesh_;
};

}  // namespace vantor::application::entities
