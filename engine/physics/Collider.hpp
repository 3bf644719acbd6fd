#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Bounds.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderState;
}

enum class ColliderKind { Box,
                          Sphere,
                          Capsule,
                          Mesh };
// What bringing a shape up to date did.
enum class ShapeUpdate { Same,
                         Resized,
                         Replaced };

// A collision volume on a scene object. A collider on an object with a live Rigidbody
// (on the object or a parent) moves with that body; any other collider follows its
// transform every fixed step. Colliders join their world's PhysicsWorld while they are
// live (object active in the hierarchy, component enabled) and leave it otherwise.
//
// Contacts are reported only for pairs in which at least one side belongs to a rigid
// body: two plain colliders never report to each other.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    virtual ColliderKind kind() const = 0;

    // A trigger reports enter, stay and exit but pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // World-space box around the collider as its transform stands now.
    Bounds bounds() const;

    // The body this collider moves with (the nearest live one at or above its object).
    Rigidbody* attachedRigidbody() const;
    // Creation order: contact events are ordered by it, so runs repeat exactly.
    uint32_t id() const { return id_; }
    // In a PhysicsWorld at the moment.
    bool inWorld() const;
    // Makes now the Bullet object a collider standing alone in a world takes (one with no
    // body above it, a trigger, or a body's part while its body is out), so its first
    // entry takes nothing from the heap; pools call it on the copies they make.
    void PrepareOwnObject();

    // Offset of the shape in the object's local space (zero for meshes).
    virtual Vector3 shapeCenter() const { return Vector3(0.0f); }

    std::string_view TypeName() const override { return "Collider"; }
    void VisitFields(FieldVisitor& v) override;

protected:
    void OnLiveChanged(bool live) override;
    // Brings the shape in line with the fields and the given world scale (creating it
    // the first time).
    virtual ShapeUpdate UpdateShape(detail::ColliderState& state, const Vector3& worldScale) const = 0;
    // Subclasses call this when a field that shapes the collider changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    std::unique_ptr<detail::ColliderState> state_;
    uint32_t id_;
    bool isTrigger_ = false;
};

}  // namespace engine
