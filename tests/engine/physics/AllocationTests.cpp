// A race keeps pieces entering and leaving the world (pooled obstacles, pole pieces
// frozen and thrown): once the world has seen the churn, repeating it takes nothing
// from the heap.
#include "app/allocations/AllocationCounter.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

namespace engine::test {
namespace {

TEST_F(PhysicsTest, BodiesLeavingAndReenteringTheWorldAllocateNothingOnceWarm) {
    MakeBox("Ground", {0, -1, 0}, {20, 1, 20});
    GameObject& gate = MakeBox("Gate", {0, 1, 0}, {2, 2, 2}, "Default", true);
    GameObject& piece = MakeBox("Piece", {0, 2, 0}, {0.2f, 1, 0.2f});
    Rigidbody& rb = AddBody(piece, true);
    auto churn = [&] {
        // Back to the pool and out again, thrown (kinematic off), frozen again.
        piece.SetActive(false);
        gate.SetActive(false);
        Steps(1);
        piece.transform().SetPosition({0, 2, 0});
        piece.SetActive(true);
        gate.SetActive(true);
        Steps(1);
        rb.SetKinematic(false);
        Steps(20);
        rb.SetKinematic(true);
        Steps(1);
    };
    for (int i = 0; i < 3; ++i) churn();
    uint64_t before = leapline::AllocationCount();
    for (int i = 0; i < 5; ++i) churn();
    EXPECT_EQ(leapline::AllocationCount() - before, 0u);
}

// A pooled copy is made inactive and prepared; its first time in the world (a thrown
// piece, a gate standing alone) then takes nothing either, once pieces like it have been in.
TEST_F(PhysicsTest, APreparedCopyEntersTheWorldTheFirstTimeWithoutAllocating) {
    MakeBox("Ground", {0, -1, 0}, {20, 1, 20});
    auto copy = [&](const std::string& name, bool trigger) -> GameObject& {
        GameObject& go = world.CreateObject(name);
        go.SetActive(false);
        go.transform().SetPosition({0, 2, 0});
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize({0.4f, 1, 0.4f});
        box.SetTrigger(trigger);
        if (!trigger) AddBody(go);
        box.PrepareOwnObject();
        return go;
    };
    auto play = [&](GameObject& piece, GameObject& gate) {
        piece.SetActive(true);
        gate.SetActive(true);
        Steps(20);
        piece.SetActive(false);
        gate.SetActive(false);
        Steps(1);
    };
    play(copy("Piece0", false), copy("Gate0", true));
    GameObject& piece = copy("Piece1", false);
    GameObject& gate = copy("Gate1", true);
    uint64_t before = leapline::AllocationCount();
    play(piece, gate);
    EXPECT_EQ(leapline::AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace engine::test
