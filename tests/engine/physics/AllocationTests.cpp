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

}  // namespace
}  // namespace engine::test
