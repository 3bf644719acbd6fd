#pragma once
// The three key slots shown on the race HUD, the finish screen and the chest room. It
// lights its slots one by one (optionally staggered) and is where flying keys land.
#include <functional>
#include <vector>

#include "framework/entities/Node.hpp"

namespace vantor::application::entities {

class KeyCell;

class KeysProgressBar : public framework::Node {
public:
    using Action = std::function<void()>;
    static constexpr float cellDelay = 0.1f;
    KeysProgressBar() { keyCells.reserve(8); }  // room for its cells, listed when first shown

    std::string_view TypeName() const override { return "Vantor.Application.Entities.KeysProgressBar"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* particlesPoint = nullptr;
    std::vector<KeyCell*> keyCells;

    void OnCreate() override;
    void SetKeysCount(int count, bool animated, bool sound, bool animateDelay);
    void AnimateCount(int startCount, int endCount, float startDelay, bool sound, bool animateDelay);
    void AnimateCountFromZero(int endCount, float startDelay, bool animateDelay);
    void AnimateCountFromPrevious(int endCount, float startDelay);
    virtual void StartKeyParticle(framework::Node* startPos, Action action);
    // A flying key from a point of the canvas (the player's racer on screen).
    void StartKeyParticleFrom(const engine::Vector3& startWorld, Action action);
    // How many slots are lit.
    int LitCount() const;

private:
    void CollectCells();
};

}  // namespace vantor::application::entities
