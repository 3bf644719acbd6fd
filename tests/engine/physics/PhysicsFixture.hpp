/*
 * Gives the physics tests a fresh world with a simulation over it, and helpers to fill and step
 * it. A test makes boxes, gives them bodies, attaches a recorder and steps; contact callbacks then
 * land as text in one shared log, which the test reads whole or by object. Objects live in the
 * world, so the helpers hand out references and not ownership.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"

namespace engine::test {

// Writes every contact callback it gets as "object:event:other" into a shared log.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::vector<std::string>& log) : log_(&log) {}
    void OnTriggerEnter(Collider& o) override { Write("trigger-enter", o); }
    void OnTriggerStay(Collider& o) override { Write("trigger-stay", o); }
    void OnTriggerExit(Collider& o) override { Write("trigger-exit", o); }
    void OnCollisionEnter(const Collision& c) override {
        Write("collision-enter", *c.collider);
        lastEnter = c;
        ++enters;
    }
    void OnCollisionExit(const Collision& c) override { Write("collision-exit", *c.collider); }

    Collision lastEnter;
    int enters = 0;

private:
    void Write(const char* what, Collider& o) {
        log_->push_back(gameObject().name() + ":" + what + ":" + o.gameObject().name());
    }
    std::vector<std::string>* log_;
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        // Layers and Time are reached through static calls, so what one test sets would otherwise
        // reach the next.
        Layers::ResetToDefaults();
        Time::Reset();
    }
    ~PhysicsTest() override { Time::Reset(); }

    static constexpr float Dt = 1.0f / 60.0f;

    GameObject& MakeBox(const std::string& name, const Vector3& position, const Vector3& size,
                        const char* layer = "Default", bool trigger = false) {
        GameObject& go = world.CreateObject(name);
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return go;
    }

    Rigidbody& AddBody(GameObject& go, bool kinematic = false, bool gravity = true) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetKinematic(kinematic);
        rb.SetUseGravity(gravity);
        return rb;
    }

    Recorder& Record(GameObject& go) { return go.AddComponent<Recorder>(log); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) physics.Step(Dt);
    }

    // The log lines of one object, in order.
    std::vector<std::string> LogOf(const std::string& name) const {
        std::vector<std::string> out;
        // The colon is part of the prefix, so asking for "Box" leaves out the lines of "Box2".
        for (auto& l : log)
            if (l.rfind(name + ":", 0) == 0) out.push_back(l);
        return out;
    }

    World world;
    // Built from the world, so it must be declared after it: members are built in order and
    // destroyed in reverse.
    PhysicsWorld physics{world};
    std::vector<std::string> log;
};

}  // namespace engine::test
