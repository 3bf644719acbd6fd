#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Collider;
namespace detail {
struct BodyState;
}

enum class ForceMode {
    Force,           // mass * distance / time^2, spread over the next step
    Acceleration,    // distance / time^2, whatever the mass, over the next step
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, whatever the mass
};

// Frozen axes, in world space. Frozen position axes keep their coordinate exactly.
enum RigidbodyConstraints : uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// A simulated body. Its shape is every non-trigger collider on its object and on child
// objects that have no body of their own. A dynamic body is moved by the simulation
// and writes its pose back to its transform after each step; a kinematic body follows
// its transform (or MovePosition / MoveRotation) and pushes dynamic bodies it meets.
// Without colliders a dynamic body still falls and takes forces.
//
// Angular velocities are in radians per second, world space.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    bool isKinematic() const { return isKinematic_; }
    // Switching to dynamic starts from rest; switching to kinematic stops the body.
    void SetKinematic(bool kinematic);
    // Off: the body's colliders neither collide nor report, but it still moves.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);

    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Zeroes velocity and angular velocity and drops forces not yet applied.
    void ResetVelocity();

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre`: full `power` at the centre, falling off linearly to 0
    // at `radius` (measured to the nearest point of the body's colliders; a radius of
    // 0 reaches everywhere at full power). Bodies beyond the radius are untouched. The
    // push is aimed from the centre to the body's centre of mass, with the centre
    // lowered by `upwardsModifier` first so that a positive value lifts the body.
    void AddExplosionForce(float power, const Vector3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies: where the body goes in the next step (and so its velocity for
    // the bodies it pushes). On a dynamic body these teleport.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // The body's pose in the simulation (the transform's after each step).
    Vector3 position() const;
    Quaternion rotation() const;
    // World-space centre of mass.
    Vector3 worldCenterOfMass() const;

    bool inWorld() const;

    std::string_view TypeName() const override { return "Rigidbody"; }
    void VisitFields(FieldVisitor& v) override;

protected:
    void OnLiveChanged(bool live) override;

private:
    friend class PhysicsWorld;
    void ApplyGravity();
    void ApplyFactors();

    std::unique_ptr<detail::BodyState> state_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    uint32_t constraints_ = FreezeNone;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    // Kept while the body is out of the world and applied when it enters.
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
};

}  // namespace engine
