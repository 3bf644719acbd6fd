// One frame of a course's physics: 300 still track colliders, 20 colliders moved by
// code (sliding saws and spinning pickups), 10 dynamic boxes that get blown about now
// and then, and 4 ground probes (one per racer). Prints microseconds and heap
// allocations per frame; the steady state should allocate nothing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/AllocationCounter.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"

using namespace engine;

namespace {

class HitCounter : public Behaviour {
public:
    void OnCollisionEnter(const Collision& c) override { points += static_cast<int>(c.contacts.size()); }
    void OnCollisionExit(const Collision&) override { ++exits; }
    void OnTriggerStay(Collider&) override { ++stays; }
    int points = 0, exits = 0, stays = 0;
};

struct Course {
    World world;
    PhysicsWorld physics{world};
    std::vector<GameObject*> saws, pickups;
    std::vector<Rigidbody*> boxes;
    std::vector<RaycastHit> hits;
    LayerMask ground = Layers::GetMask({"Ground"});
    int frame = 0;

    static Vector3 BoxStart(size_t i) { return {-4.0f + float(i % 3) * 4.0f, 0.5f, 10.0f + 12.0f * float(i)}; }

    Course() {
        // Track pieces: 3 lanes of 100 blocks, each 4 long.
        for (int i = 0; i < 300; ++i) {
            GameObject& block = world.CreateObject("Block");
            block.SetLayer("Ground");
            block.transform().SetPosition({float(i % 3) * 4.0f - 4.0f, -0.5f, float(i / 3) * 4.0f});
            block.AddComponent<BoxCollider>().SetSize({4, 1, 4});
        }
        for (int i = 0; i < 10; ++i) {
            GameObject& saw = world.CreateObject("Saw");
            saw.SetLayer("Interactable");
            saw.transform().SetPosition({0, 1.5f, 20.0f + 35.0f * float(i)});
            saw.AddComponent<BoxCollider>().SetSize({2, 2, 0.2f});
            saws.push_back(&saw);
            GameObject& pickup = world.CreateObject("Coin");
            pickup.SetLayer("Interactable");
            pickup.transform().SetPosition({2, 1, 30.0f + 35.0f * float(i)});
            auto& c = pickup.AddComponent<SphereCollider>();
            c.SetRadius(0.5f);
            c.SetTrigger(true);
            pickups.push_back(&pickup);
        }
        for (int i = 0; i < 10; ++i) {
            GameObject& box = world.CreateObject("Box");
            box.SetLayer("Interactable");
            box.transform().SetPosition(BoxStart(static_cast<size_t>(i)));
            box.AddComponent<BoxCollider>();
            box.AddComponent<HitCounter>();
            boxes.push_back(&box.AddComponent<Rigidbody>());
        }
    }

    void Frame() {
        ++frame;
        float t = float(frame) / 60.0f;
        for (size_t i = 0; i < saws.size(); ++i)
            saws[i]->transform().SetPosition({3.0f * std::sin(t * 2.0f + float(i)), 1.5f, 20.0f + 35.0f * float(i)});
        for (GameObject* p : pickups) p->transform().SetLocalEulerAngles({0, float(frame) * 4.0f, 0});
        // Now and then a racer runs into a box; boxes knocked off the course come back
        // from their pool to where they started.
        if (frame % 30 == 0) {
            Rigidbody& b = *boxes[static_cast<size_t>(frame / 30) % boxes.size()];
            b.AddExplosionForce(200, b.transform().position() - Vector3(0, 0.5f, 1), 10);
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            Transform& box = boxes[i]->transform();
            if (box.position().y > -5.0f) continue;
            box.SetPositionAndRotation(BoxStart(i), Quaternion(1, 0, 0, 0));
            boxes[i]->ResetVelocity();
        }
        world.Frame(1.0f / 60.0f);
        for (int lane = 0; lane < 4; ++lane) {
            RaycastHit hit;
            Vector3 origin(-4.5f + 3.0f * float(lane), 5.0f, std::fmod(t * 10.0f, 390.0f));
            benchmark::DoNotOptimize(physics.Raycast(origin, {0, -1, 0}, hit, 6.0f, ground));
        }
    }
};

}  // namespace

static void BM_PhysicsFrame(benchmark::State& state) {
    Time::Reset();
    Course course;
    // Let the boxes settle and every buffer reach its working size.
    for (int i = 0; i < 600; ++i) course.Frame();
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) course.Frame();
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
    state.counters["colliders"] = static_cast<double>(course.physics.colliderCount());
    state.counters["bodies"] = static_cast<double>(course.physics.bodyCount());
    state.counters["pairs"] = static_cast<double>(course.physics.contactPairCount());
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);
