// Contact and trigger callbacks: who hears them, in what order, with which points,
// and what happens when one side leaves the world in the middle of a contact.
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.hpp"

namespace engine::test {
namespace {

// A kinematic mover carried along x by code, one position per step.
class SweepThroughTrigger : public PhysicsTest {
protected:
    SweepThroughTrigger() {
        Record(MakeBox("Gate", {0, 0, 0}, {2, 2, 2}, "Interactable", true));
    }
    // Moves `go` from x = -4.1 in steps of 0.3 and returns the steps it overlapped the
    // gate (|x| < 1.5 with a unit box).
    int Sweep(GameObject& go) {
        int overlapping = 0;
        for (int i = 0; i <= 28; ++i) {
            float x = -4.1f + 0.3f * float(i);
            go.transform().SetPosition({x, 0, 0});
            physics.Step(Dt);
            if (std::abs(x) < 1.5f) ++overlapping;
        }
        return overlapping;
    }
};

TEST_F(SweepThroughTrigger, KinematicBodyMovedByCodeGetsEnterStaysAndExitInOrder) {
    GameObject& mover = MakeBox("Mover", {-4.1f, 0, 0}, {1, 1, 1}, "Character");
    AddBody(mover, true);
    Record(mover);
    int overlapping = Sweep(mover);
    ASSERT_GT(overlapping, 3);
    for (const char* side : {"Gate", "Mover"}) {
        std::string other = std::string(side) == "Gate" ? "Mover" : "Gate";
        std::vector<std::string> expected;
        expected.push_back(std::string(side) + ":trigger-enter:" + other);
        for (int i = 0; i < overlapping; ++i) expected.push_back(std::string(side) + ":trigger-stay:" + other);
        expected.push_back(std::string(side) + ":trigger-exit:" + other);
        EXPECT_EQ(LogOf(side), expected) << side;
    }
}

TEST_F(SweepThroughTrigger, PlainCollidersNeverReportToEachOther) {
    GameObject& block = MakeBox("Block", {-4.1f, 0, 0}, {1, 1, 1});
    Record(block);
    Sweep(block);
    GameObject& solid = MakeBox("Solid", {0, 0, 0}, {1, 1, 1});
    Record(solid);
    Steps(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(SweepThroughTrigger, OnlyOverlappingShapesCountNotTheirBoxes) {
    // Diagonally off the gate's edge: the bounding boxes overlap, the shapes do not.
    GameObject& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({1.4f, 1.4f, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    AddBody(ball, true);
    Steps(3);
    EXPECT_TRUE(LogOf("Gate").empty());
    ball.transform().SetPosition({1.3f, 1.3f, 0});
    Steps(1);
    EXPECT_EQ(LogOf("Gate").front(), "Gate:trigger-enter:Ball");
}

TEST_F(PhysicsTest, FallingBoxReportsContactsOnTheGroundsTopFace) {
    GameObject& ground = MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10}, "Ground");
    Recorder& groundRec = Record(ground);
    GameObject& crate = MakeBox("Crate", {0.3f, 2, 0.2f}, {1, 1, 1});
    AddBody(crate);
    Recorder& crateRec = Record(crate);
    Steps(90);
    ASSERT_EQ(crateRec.enters, 1);
    const Collision& c = crateRec.lastEnter;
    EXPECT_EQ(c.gameObject, &ground);
    EXPECT_EQ(c.thisCollider, crate.GetComponent<Collider>());
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.06f);
        EXPECT_NEAR(p.point.x, 0.3f, 0.51f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground towards the crate
    }
    EXPECT_LT(c.relativeVelocity.y, -1.0f);  // it was falling onto a still ground
    ASSERT_EQ(groundRec.enters, 1);
    EXPECT_NEAR(groundRec.lastEnter.contacts.at(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);  // resting on it
    EXPECT_EQ(LogOf("Crate"), std::vector<std::string>{"Crate:collision-enter:Ground"});
}

TEST_F(PhysicsTest, KinematicBodyPushedIntoAWallFeelsItsFaceAndLeaves) {
    MakeBox("Wall", {3, 0, 0}, {1, 4, 4}, "Interactable");  // near face at x = 2.5
    GameObject& runner = MakeBox("Runner", {0, 0, 0}, {1, 1, 1}, "Character");
    AddBody(runner, true);
    Recorder& rec = Record(runner);
    for (int i = 1; i <= 25 && rec.enters == 0; ++i) {
        runner.transform().SetPosition({0.1f * float(i), 0, 0});
        physics.Step(Dt);
    }
    ASSERT_EQ(rec.enters, 1);
    ASSERT_FALSE(rec.lastEnter.contacts.empty());
    for (const ContactPoint& p : rec.lastEnter.contacts) {
        EXPECT_NEAR(p.point.x, 2.5f, 0.1f);
        EXPECT_NEAR(p.normal.x, -1.0f, 1e-3f);
        EXPECT_LE(p.separation, 0.0f);
    }
    EXPECT_GT(rec.lastEnter.relativeVelocity.x, 1.0f);  // moved by code at 6 units a second
    runner.transform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(LogOf("Runner"), (std::vector<std::string>{"Runner:collision-enter:Wall", "Runner:collision-exit:Wall"}));
}

TEST_F(PhysicsTest, CallbacksReachTheBodysObjectWhenTheColliderSitsOnAChild) {
    GameObject& racer = world.CreateObject("Racer");
    racer.SetLayer("Character");
    AddBody(racer, true);
    Record(racer);
    GameObject& body = MakeBox("Body", {0, 0, 0}, {1, 1, 1}, "Character");
    body.transform().SetParent(&racer.transform(), false);
    Record(body);
    Record(MakeBox("Coin", {0, 0, 0.5f}, {0.5f, 0.5f, 0.5f}, "Interactable", true));
    Steps(1);
    EXPECT_EQ(body.GetComponent<Collider>()->attachedRigidbody(), racer.GetComponent<Rigidbody>());
    EXPECT_EQ(LogOf("Racer").at(0), "Racer:trigger-enter:Coin");
    EXPECT_EQ(LogOf("Body").at(0), "Body:trigger-enter:Coin");
    EXPECT_EQ(LogOf("Coin").at(0), "Coin:trigger-enter:Body");
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeitherCollideNorReport) {
    physics.SetLayerCollision(Layers::NameToLayer("Character"), Layers::NameToLayer("Interactable"), false);
    Record(MakeBox("Gate", {0, 0, 0}, {2, 2, 2}, "Interactable", true));
    GameObject& mover = MakeBox("Mover", {0, 0, 0}, {1, 1, 1}, "Character");
    AddBody(mover, true);
    Steps(2);
    EXPECT_TRUE(log.empty());
    mover.SetLayer("Default");  // a layer change is picked up at the next step
    Steps(1);
    EXPECT_EQ(LogOf("Gate").at(0), "Gate:trigger-enter:Mover");
}

// Leaving the world mid-contact: the partner that stays hears the exit at the next
// step; the leaver's own behaviours hear it only if they are still live.
enum class Leave { DeactivateObject,
                   DisableCollider,
                   BackToPoolAndStraightOut };

struct LeaveCase {
    Leave how;
    std::vector<std::string> gate;   // what the trigger's behaviour hears at the next step
    std::vector<std::string> mover;  // what the leaver's behaviour hears
};

TEST_F(PhysicsTest, LeavingTheWorldMidContactSendsExitToThoseStillListening) {
    const LeaveCase cases[] = {
        {Leave::DeactivateObject, {"Gate:trigger-exit:Mover"}, {}},
        {Leave::DisableCollider, {"Gate:trigger-exit:Mover"}, {"Mover:trigger-exit:Gate"}},
        // Reused at once where it stood: a fresh contact, so exit then enter.
        {Leave::BackToPoolAndStraightOut,
         {"Gate:trigger-exit:Mover", "Gate:trigger-enter:Mover", "Gate:trigger-stay:Mover"},
         {"Mover:trigger-exit:Gate", "Mover:trigger-enter:Gate", "Mover:trigger-stay:Gate"}},
    };
    for (const LeaveCase& c : cases) {
        World w;
        PhysicsWorld p(w);
        std::vector<std::string> events;
        GameObject& gate = w.CreateObject("Gate");
        gate.AddComponent<BoxCollider>().SetSize({2, 2, 2});
        gate.GetComponent<BoxCollider>()->SetTrigger(true);
        gate.AddComponent<Recorder>(events);
        GameObject& mover = w.CreateObject("Mover");
        auto& box = mover.AddComponent<BoxCollider>();
        mover.AddComponent<Rigidbody>().SetKinematic(true);
        mover.AddComponent<Recorder>(events);
        p.Step(Dt);
        ASSERT_EQ(p.contactPairCount(), 1u);
        events.clear();
        switch (c.how) {
            case Leave::DeactivateObject: mover.SetActive(false); break;
            case Leave::DisableCollider: box.SetEnabled(false); break;
            case Leave::BackToPoolAndStraightOut:
                mover.SetActive(false);
                mover.SetActive(true);
                break;
        }
        EXPECT_TRUE(events.empty()) << "nothing is sent outside the step";
        p.Step(Dt);
        std::vector<std::string> gateHeard, moverHeard;
        for (auto& e : events) (e.rfind("Gate:", 0) == 0 ? gateHeard : moverHeard).push_back(e);
        EXPECT_EQ(gateHeard, c.gate) << int(c.how);
        EXPECT_EQ(moverHeard, c.mover) << int(c.how);
        // Coming back (where it was not already back) starts a new contact.
        if (c.how != Leave::BackToPoolAndStraightOut) {
            events.clear();
            mover.SetActive(true);
            box.SetEnabled(true);
            p.Step(Dt);
            EXPECT_NE(std::find(events.begin(), events.end(), "Mover:trigger-enter:Gate"), events.end()) << int(c.how);
            EXPECT_EQ(events.at(0), "Gate:trigger-enter:Mover") << int(c.how);
        }
    }
}

TEST_F(PhysicsTest, BoxFallsWhenTheGroundUnderItIsDeactivated) {
    GameObject& ground = MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10}, "Ground");
    GameObject& crate = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    AddBody(crate);
    Record(crate);
    Steps(20);
    ASSERT_EQ(LogOf("Crate"), std::vector<std::string>{"Crate:collision-enter:Ground"});
    ground.SetActive(false);
    Steps(20);
    EXPECT_EQ(LogOf("Crate"),
              (std::vector<std::string>{"Crate:collision-enter:Ground", "Crate:collision-exit:Ground"}));
    EXPECT_LT(crate.transform().position().y, 0.0f);
    EXPECT_EQ(physics.contactPairCount(), 0u);
}

}  // namespace
}  // namespace engine::test
