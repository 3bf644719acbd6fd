// Rigid bodies: force modes, explosion force, frozen axes, kinematic switches, the
// time scale, and the settings file.
#include "engine/core/Log.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

namespace engine::test {
namespace {

// With a step of 1/60 s: a force of 120 on 2 kg accelerates at 60, which gives 1 unit/s; an
// acceleration of 60 gives the same without the mass; an impulse of 2 is divided by the mass
// alone; a velocity change of 1 is used as it is.
struct ForceCase {
    ForceMode mode;
    Vector3 amount;  // each gives a 2 kg body 1 unit/s along x after one step
};

TEST_F(PhysicsTest, ForceModesScaleByMassAndTimeAsNamed) {
    const ForceCase cases[] = {
        {ForceMode::Force, {120, 0, 0}},
        {ForceMode::Acceleration, {60, 0, 0}},
        {ForceMode::Impulse, {2, 0, 0}},
        {ForceMode::VelocityChange, {1, 0, 0}},
    };
    for (const ForceCase& c : cases) {
        GameObject& go = MakeBox("Crate", {0, 0, 0}, {1, 1, 1});
        Rigidbody& rb = AddBody(go, false, false);
        rb.SetMass(2);
        rb.AddForce(c.amount, c.mode);
        physics.Step(Dt);
        EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-3f) << int(c.mode);
        // One step at 1 unit/s covers Dt, so the new velocity already counts in the step that
        // creates it.
        EXPECT_NEAR(go.transform().position().x, Dt, 1e-3f) << int(c.mode);
        // The next crate starts at the same place, so this one has to leave the world first or the
        // two would collide.
        go.SetActive(false);
    }
}

// One box position around a blast at the origin, with the direction it should fly in.
struct BlastCase {
    Vector3 at;
    float upwards;
    Vector3 direction;  // expected push direction; zero: untouched
};

TEST_F(PhysicsTest, ExplosionPushesBoxesAwayFromItsCentreWithinItsRadius) {
    // With an upwards value of 3 the push acts as if the blast sat 3 units lower, at (0, -3, 0);
    // from there to the box at (3, 0, 0) the direction is (3, 3, 0). The box at 12 has its nearest
    // face at 11.5, still outside the radius.
    const BlastCase cases[] = {
        {{3, 0, 0}, 0, {1, 0, 0}},
        {{-3, 0, 0}, 0, {-1, 0, 0}},
        {{0, 0, 4}, 0, {0, 0, 1}},
        {{0, -5, 0}, 0, {0, -1, 0}},
        {{3, 0, 0}, 3, math::Normalize(Vector3(3, 3, 0))},  // the upwards modifier lifts it
        {{12, 0, 0}, 0, {0, 0, 0}},                         // beyond the radius of 10
    };
    const Vector3 centre(0, 0, 0);
    for (const BlastCase& c : cases) {
        GameObject& go = MakeBox("Box", c.at, {1, 1, 1});
        Rigidbody& rb = AddBody(go, false, false);
        physics.Step(Dt);
        rb.AddExplosionForce(200, centre, 10, c.upwards);
        physics.Step(Dt);
        Vector3 v = rb.velocity();
        // The untouched box is handled apart because a zero velocity has no direction to
        // normalize. Exact zero is expected, which also requires that gravity does not act on
        // these boxes.
        if (c.direction == Vector3(0.0f)) {
            EXPECT_EQ(v, Vector3(0.0f));
        } else {
            // A dot product above 0.99 allows about 8 degrees between the actual and the expected
            // direction.
            EXPECT_GT(math::Dot(math::Normalize(v), c.direction), 0.99f) << c.at.x << "," << c.at.z;
            EXPECT_GT(math::Dot(go.transform().position() - c.at, c.direction), 0.0f);
        }
        go.SetActive(false);
    }
}

TEST_F(PhysicsTest, ExplosionIsWeakerFartherOut) {
    // The boxes stand on different axes, so the near one neither shields the far one nor runs into
    // it.
    Rigidbody& nearBox = AddBody(MakeBox("Near", {2, 0, 0}, {1, 1, 1}), false, false);
    Rigidbody& farBox = AddBody(MakeBox("Far", {0, 0, 7}, {1, 1, 1}), false, false);
    physics.Step(Dt);
    for (Rigidbody* rb : {&nearBox, &farBox}) rb->AddExplosionForce(200, {0, 0, 0}, 10);
    physics.Step(Dt);
    // Falloff is measured to the nearest face: 1.5 and 6.5 from the centre.
    float expectedRatio = (1 - 1.5f / 10) / (1 - 6.5f / 10);
    // The ratio is 0.85 / 0.35, about 2.43. Comparing two like boxes cancels their mass and the
    // strength of the blast, so the falloff alone is tested.
    EXPECT_NEAR(math::Length(nearBox.velocity()) / math::Length(farBox.velocity()), expectedRatio, 0.02f);
}

// One set of frozen axes, the push given to the plank, and the axes to compare afterwards, where
// 0, 1 and 2 stand for x, y and z.
struct FreezeCase {
    uint32_t constraints;
    Vector3 push;
    int frozenAxis;  // position axis that must not move
    int movingAxis;  // one that must
};

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
    const FreezeCase cases[] = {
        {FreezePositionX | FreezeRotation, {5, 0, 0}, 0, 1},  // falls, but never sideways
        {FreezePositionY | FreezeRotation, {0, 0, 5}, 1, 2},  // hangs against gravity, slides along z
    };
    for (const FreezeCase& c : cases) {
        GameObject& go = MakeBox("Plank", {0, 10, 0}, {2, 0.2f, 0.5f});
        Rigidbody& rb = AddBody(go);
        rb.SetConstraints(c.constraints);
        Vector3 start = go.transform().position();
        Quaternion startRotation = go.transform().rotation();
        // In the first case the push goes along the frozen axis and must be swallowed, leaving
        // gravity to move the plank; in the second it goes along a free one. The torque after it
        // must do nothing in either case, as both freeze rotation.
        rb.AddForce(c.push, ForceMode::VelocityChange);
        rb.AddTorque({3, 2, 1}, ForceMode::VelocityChange);
        Steps(30);
        Vector3 now = go.transform().position();
        // Compared exactly, since a frozen axis may not drift even by rounding. The free axis
        // moves well past 0.5 in half a second: about 1.2 by falling, or 2.5 by sliding at 5
        // units/s.
        EXPECT_EQ(now[c.frozenAxis], start[c.frozenAxis]) << c.constraints;
        EXPECT_GT(std::abs(now[c.movingAxis] - start[c.movingAxis]), 0.5f) << c.constraints;
        EXPECT_LT(math::Angle(go.transform().rotation(), startRotation), 1e-3f) << c.constraints;
        go.SetActive(false);
    }
}

TEST_F(PhysicsTest, KinematicBodySwitchedToDynamicStartsFalling) {
    GameObject& pin = MakeBox("Pin", {0, 5, 0}, {0.3f, 1, 0.3f}, "Interactable");
    Rigidbody& rb = AddBody(pin, true);
    Steps(30);
    EXPECT_EQ(pin.transform().position().y, 5.0f);
    rb.AddForce({0, 100, 0}, ForceMode::Impulse);  // no effect on a kinematic body
    Steps(1);
    EXPECT_EQ(pin.transform().position().y, 5.0f);
    // Had the earlier upward impulse been stored while the body was kinematic, it would appear now
    // and the pin would rise instead of falling.
    rb.SetKinematic(false);
    Steps(30);
    // Half a second of free fall covers about 1.27 units, so the pin is near 3.7 and moving at
    // about -4.9.
    EXPECT_LT(pin.transform().position().y, 4.0f);
    EXPECT_LT(rb.velocity().y, -3.0f);
    // And back: it stops where it is and follows its transform again.
    rb.SetKinematic(true);
    // Read after the switch and before further steps, so any leftover falling speed would break
    // the equality below.
    float y = pin.transform().position().y;
    Steps(10);
    EXPECT_EQ(pin.transform().position().y, y);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOnesItRunsInto) {
    GameObject& crate = MakeBox("Crate", {2, 0.5f, 0}, {1, 1, 1});
    Rigidbody& crateBody = AddBody(crate, false, false);
    GameObject& runner = MakeBox("Runner", {0, 0.5f, 0}, {1, 1, 1}, "Character");
    Rigidbody& runnerBody = AddBody(runner, true);
    // Moves 0.1 a step, or 6 units/s. The faces meet when the runner reaches x = 1, halfway
    // through, and the rest of the way pushes the crate.
    for (int i = 1; i <= 20; ++i) {
        runnerBody.MovePosition({0.1f * float(i), 0.5f, 0});
        physics.Step(Dt);
    }
    EXPECT_NEAR(runner.transform().position().x, 2.0f, 1e-4f);
    // The runner's front face ends at 2.5, which puts the crate's centre at 3 or beyond; 2.9
    // leaves room for a slight overlap.
    EXPECT_GT(crate.transform().position().x, 2.9f);
    EXPECT_GT(crateBody.velocity().x, 1.0f);
}

TEST_F(PhysicsTest, SimulationFollowsTheTimeScaleAndStopsAtZero) {
    GameObject& ball = world.CreateObject("Ball");
    ball.AddComponent<SphereCollider>();
    ball.transform().SetPosition({0, 10, 0});
    Rigidbody& rb = AddBody(ball);
    Time::SetTimeScale(0);
    // Goes through the world's frames instead of stepping physics directly, because the time scale
    // applies there.
    for (int i = 0; i < 10; ++i) world.Frame(Dt);
    EXPECT_EQ(ball.transform().position().y, 10.0f);
    Time::SetTimeScale(1);
    for (int i = 0; i < 60; ++i) world.Frame(Dt);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 0.1f);
    // Velocity is updated before position, so 60 steps fall slightly farther than the exact curve:
    // the sum of 1 to 60 gives the factor 1 + 1/60, a drop of about 4.99.
    EXPECT_NEAR(ball.transform().position().y, 10 - 0.5f * 9.81f * (1 + Dt), 0.1f);
    rb.ResetVelocity();
    EXPECT_EQ(rb.velocity(), Vector3(0.0f));
}

TEST_F(PhysicsTest, FastBallDoesNotTunnelThroughAThinWall) {
    GameObject& wall = MakeBox("Wall", {0, 0, 0}, {4, 4, 0.1f}, "Interactable");
    Record(wall);
    GameObject& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({0, 0, 5});
    ball.AddComponent<SphereCollider>().SetRadius(0.2f);
    Rigidbody& rb = AddBody(ball, false, false);
    rb.SetVelocity({0, 0, -150});  // 2.5 units a step: ten times the wall's thickness
    // Unhindered, ten steps would carry the ball 25 units, from z = 5 to -20, so a positive z
    // shows that the wall stopped it.
    Steps(10);
    EXPECT_GT(ball.transform().position().z, 0.0f);
    EXPECT_EQ(LogOf("Wall").at(0), "Wall:collision-enter:Ball");
}

TEST_F(PhysicsTest, DetectCollisionsOffLetsABodyFallThrough) {
    MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10}, "Ground");
    GameObject& ghost = MakeBox("Ghost", {0, 1, 0}, {1, 1, 1});
    Rigidbody& rb = AddBody(ghost);
    Record(ghost);
    rb.SetDetectCollisions(false);
    // One second of falling takes the box from 1 to about -4, well below the ground's underside at
    // -1.
    Steps(60);
    EXPECT_LT(ghost.transform().position().y, -2.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, PhysicsMadeAfterTheObjectsTakesThemIn) {
    // Uses its own world because the physics has to be created after the objects, so that its
    // constructor must find them.
    World w;
    GameObject& ground = w.CreateObject("Ground");
    ground.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    GameObject& ball = w.CreateObject("Ball");
    ball.transform().SetPosition({0, 3, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    PhysicsWorld p(w);
    // Both shapes count as colliders, but the ground has no Rigidbody and so adds nothing to the
    // body count.
    EXPECT_EQ(p.colliderCount(), 2u);
    EXPECT_EQ(p.bodyCount(), 1u);
    for (int i = 0; i < 120; ++i) p.Step(Dt);
    // The ground's top is at 0.5 and the ball's radius is 0.5, so it comes to rest at 1.
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f);
}

TEST(PhysicsSettingsTest, ShippedSettingsNameOnlyKnownLayers) {
    Layers::ResetToDefaults();
    LogCapture capture;
    PhysicsSettings s = PhysicsSettings::Load(std::string(LEAPLINE_TEST_ASSETS_DIR) + "/Settings/physics.yaml");
    // An empty log means that each layer name in the file was recognised, since unknown ones are
    // reported.
    EXPECT_EQ(capture.Count(), 0) << capture.Text();
    int character = Layers::NameToLayer("Character");
    EXPECT_FALSE(s.matrix.Collides(character, Layers::NameToLayer("Ground")));
    EXPECT_TRUE(s.matrix.Collides(character, Layers::NameToLayer("Interactable")));
    EXPECT_NEAR(s.gravity.y, -9.81f, 1e-5f);
}

TEST(PhysicsSettingsTest, BadEntriesAreNamedAndSkipped) {
    Layers::ResetToDefaults();
    LogCapture capture;
    // Three entries are bad: a gravity with two numbers, a pair with an unknown layer, and a lone
    // name instead of a pair. The Ground and Stick pair between them is valid.
    PhysicsSettings s = PhysicsSettings::Parse(
        "gravity: [0, -20]\nignoreCollisions:\n  - [Ground, Nowhere]\n  - [Ground, Stick]\n  - Ground\n", "physics.yaml");
    EXPECT_EQ(capture.Count(), 3);
    EXPECT_TRUE(capture.Contains("physics.yaml:1: gravity"));
    EXPECT_TRUE(capture.Contains("physics.yaml:3: ignoreCollisions: unknown layer 'Nowhere'"));
    // A malformed gravity is dropped as a whole: the default stays and the -20 is not used.
    EXPECT_NEAR(s.gravity.y, -9.81f, 1e-5f);
    EXPECT_FALSE(s.matrix.Collides(Layers::NameToLayer("Ground"), Layers::NameToLayer("Stick")));
    // A file that cannot be opened throws, while a bad entry inside a readable one is logged and
    // skipped.
    EXPECT_THROW(PhysicsSettings::Load("/nonexistent/physics.yaml"), std::runtime_error);
}

}  // namespace
}  // namespace engine::test
