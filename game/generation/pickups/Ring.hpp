#pragma once
// A glowing ring in the air: the player's racer flying through it gets a speed burst
// (the racer's own doing) and the ring bursts into a ghost copy and sparkles.
#include "game/generation/DynamicGenerationElement.hpp"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}
namespace vantor::application::entities {
class ScalableChild;
}

namespace vantor::application::generation {

class AlphaPlane;

class Ring : public DynamicGenerationElement {
public:
    static constexpr float moveToCounterTime = 0.8f;
    static constexpr int ringRenderQueue = 2000;
    AlphaPlane* plane = nullptr;
    entities::ScalableChild* child = nullptr;
    engine::ParticleSystem* ringParticle = nullptr;
    engine::Vector3 startPosition{0.0f};

    std::string_view TypeName() const override { return "Vantor.Application.Generation.Ring"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    bool isCollected() const { return collected_; }

private:
    engine::Collider* collider_ = nullptr;
    engine::MeshRenderer* mesh_ = nullptr;
    bool collected_ = false;
};

// Counts the rings of a level: 80 % of them make a full score.
class RingManager {
public:
    static inline int ringStartSpawnOffset = 1;
    static inline int blocksNumberWhereRingSpawned = 2;
    static inline int ringsInLevel = 0;
    static inline int ringsCollected = 0;
    static inline float collectionPercent = 0.8f;

    // Copies the two settings and follows the reset and the collected rings.
    static void Initialise(int startSpawnOffset, int blocksBetweenRings);
    static void Shutdown();
    static void OnPostReset() { ringsCollected = 0; }
    static void OnRingCollected();
    static void SetRingsInLevel(int n) { ringsInLevel = n; }
    static int GetRingsInLevel();
    static int GetRingsCollectedAmount() { return ringsCollected; }
    static float GetRingsProgress();
    static bool IsRingSpawnAllowed(int blockIndex);
};

}  // namespace vantor::application::generation
