#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Layers.hpp"
#include "engine/math/Math.hpp"

namespace engine {

// Which layers collide with which (symmetric). Every pair collides until told
// otherwise; a pair that does not collide reports no contacts either.
class CollisionMatrix {
public:
    CollisionMatrix() { masks_.fill(AllMask); }

    bool Collides(int layerA, int layerB) const;
    void SetCollides(int layerA, int layerB, bool collides);
    // The layers that `layer` collides with.
    LayerMask Mask(int layer) const;
    void Reset() { masks_.fill(AllMask); }

private:
    static constexpr LayerMask AllMask = ~0u;
    std::array<LayerMask, Layers::Count> masks_;
};

// The physics settings file: gravity and the layer pairs that ignore each other.
struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    CollisionMatrix matrix;

    // Reads YAML text; `fileName` names the source in warnings. Unknown layers and
    // malformed entries are warned about (file, line, field) and skipped.
    static PhysicsSettings Parse(std::string_view text, std::string_view fileName);
    // Reads a file; a missing or unreadable file is a configuration fault and throws.
    static PhysicsSettings Load(const std::string& path);
};

}  // namespace engine
