/*
 * Declares the plank and the two kinds of parts that it drives. The plank finds its boards and
 * arrows among its children, gives the bar a pointer back to itself and calls StartAnimation on
 * its parts with the verdict. The bar reports hits through that pointer, so the two classes refer
 * to each other.
 */
#pragma once
// A high bar to vault over: clearing it with the body above the bar pays coins; touching
// the bar fails it and drops it. The bar, the flip boards and the arrows show the verdict.
#include <vector>

#include "engine/render/Material.hpp"
#include "game/generation/DynamicGenerationElement.hpp"

namespace engine {
class MeshRenderer;
}

namespace vantor::application::entities {
class ScalableChild;
}

namespace vantor::application::generation {

// Declared early because the bar holds a pointer to its plank.
class Plank;

// The bar itself: kinematic while it hangs, falling once the player's body hits it. Its colour
// lives in one property block shared with the scalable child.
class PlankBar : public framework::Node {
public:
    static constexpr std::string_view materialFinalColorName = "_FinalColor";
    PlankBar() {
        // Room is set aside up front so that recolouring the bar need not allocate for up to four
        // renderers.
        mpBlock_.Reserve(1);
        renderers_.reserve(4);
    }
    engine::Color defaultColor{1.0f, 0.84f, 0.25f, 0.0f};
    engine::Color completeColor{0.25f, 0.9f, 0.35f, 0.6f};
    engine::Color failColor{1.0f, 0.2f, 0.2f, 0.6f};
    entities::ScalableChild* child = nullptr;
    // Set by Plank::AwakeEntity; while it is null, collisions do nothing.
    Plank* plank = nullptr;

    std::string_view TypeName() const override { return "Vantor.Application.Generation.PlankBar"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnReset() override;
    void StartAnimation(bool isCompleted);
    void OnCollisionEnter(const engine::Collision& collision) override;
    const engine::MaterialPropertyBlock& block() const { return mpBlock_; }

protected:
    void Awake() override;

private:
    void Apply();
    engine::MaterialPropertyBlock mpBlock_;
    std::vector<engine::MeshRenderer*> renderers_;  // kept with its room
    engine::Vector3 startPosition_{0.0f};
    engine::Quaternion startRotation_{1, 0, 0, 0};
};

// A board that picks its mesh by the verdict and then flips over to show it.
class PlankBoard : public framework::Node {
public:
    std::string completeMesh = "PlankBoard.Complete";
    std::string failMesh = "PlankBoard.Fail";
    std::string_view TypeName() const override { return "Vantor.Application.Generation.PlankBoard"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnReset() override;
    void StartAnimation(bool isCompleted, float delay);
};

class Plank : public DynamicGenerationElement {
public:
    bool IsHarmlessToTouch() const override { return true; }
    static constexpr int rewardStep = 5;
    static constexpr float minHeight = 2.5f;
    static constexpr float maxHeight = 11.25f;
    // Set by the first contact and cleared in OnEnable, so each use gives one verdict.
    bool isActivated = false;
    float currentHeight = maxHeight;
    engine::GameObject* snap = nullptr;
    PlankBar* bar = nullptr;
    // The order here is the order in which the boards flip.
    std::vector<PlankBoard*> boards;
    std::vector<entities::Entity*> arrows;

    std::string_view TypeName() const override { return "Vantor.Application.Generation.Plank"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void ContactWithPlayer(engine::Transform* player, bool forceFail);
    void PositiveReaction();
    void NegativeReaction();
    // The height is cut to whole units before it is multiplied: 11.25 becomes 11 and pays 55.
    int Reward() const { return static_cast<int>(currentHeight) * rewardStep; }

protected:
    void AwakeEntity() override;
    // Woken when its pool makes it: its boards and arrows are found then, not mid-race.
    void OnPooledCopyMade() override {
        DynamicGenerationElement::OnPooledCopyMade();
        AwakeEntity();
    }
    void OnEnable() override;
};

}  // namespace vantor::application::generation
