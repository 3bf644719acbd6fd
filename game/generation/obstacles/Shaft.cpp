/*
 * Moves shafts by a small step on each update, scaled by the time modification, either turning the
 * whole object or sliding a handle along the axis the subclass picks.
 */
#include "game/generation/obstacles/Shaft.hpp"

#include "engine/core/GameObject.hpp"
#include "game/managers/TimeManager.hpp"

namespace vantor::application::generation {

void Shaft::VisitFields(engine::FieldVisitor& v) {
    Obstacle::VisitFields(v);
    v.Field("speed", speed);
}

void RotatingShaft::Update() {
    float side = transform().localPosition().x < 0.0f ? -1.0f : 1.0f;
    // At a time modification of 1, a speed of 120 turns the shaft 2 degrees per update, or -2 when
    // its local x is negative.
    float deg = speed / 60.0f * side * managers::TimeManager::GetTimeModification();
    auto& t = transform();
    t.SetLocalRotation(t.localRotation() * engine::math::Euler(0.0f, deg, 0.0f));
}

void SlidingShaftBase::VisitFields(engine::FieldVisitor& v) {
    Shaft::VisitFields(v);
    v.Reference("handle", [this](engine::GameObject* g) { handle = g; });
    v.Field("length", length);
}

void SlidingShaftBase::OnCreate() {
    Shaft::OnCreate();
    if (handle) {
        auto p = handle->transform().localPosition();
        // Only the sliding axis is zeroed; the handle's authored offsets on the other two stay.
        p[axis()] = 0.0f;
        handle->transform().SetLocalPosition(p);
    }
    speedMod = 1.0f;
}

void SlidingShaftBase::Update() { Step(managers::TimeManager::GetTimeModification()); }

void SlidingShaftBase::Step(float timeModification) {
    if (!handle) return;
    auto p = handle->transform().localPosition();
    float v = p[axis()] + speed * speedMod / 60.0f * timeModification;
    p[axis()] = v;
    handle->transform().SetLocalPosition(p);
    // Tested after the move, so the handle can overshoot: at speed 60 and length 5 it turns at 5,
    // then at -1.
    if (v < 0.0f || v >= length) speedMod = -speedMod;
}

}  // namespace vantor::application::generation
