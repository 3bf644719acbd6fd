#pragma once
#include "engine/core/Layers.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// What a ray cast or a sweep found.
struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};  // surface normal at the hit, unit length
    float distance = 0;    // along the ray or sweep from its origin
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's own object
    Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, if any
};

// Whether queries see trigger volumes.
enum class QueryTriggers { Ignore,
                           Collide };

inline constexpr LayerMask AllLayers = ~0u;

}  // namespace engine
