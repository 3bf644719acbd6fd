// Ray casts and box sweeps: layer masks, triggers, order of hits, meshes, and what
// queries see of objects moved since the last step.
#include "tests/engine/physics/PhysicsFixture.hpp"

namespace engine::test {
namespace {

class QueryTest : public PhysicsTest {
protected:
    // The tops lie at y 6.5, 4.5 and 0, so a ray cast down from y 10 meets them after 3.5, 5.5 and
    // 10 units. The step at the end brings the new colliders into the physics world before the
    // first query.
    QueryTest() {
        // From the top: a trigger volume, a solid obstacle, then the ground.
        MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
        MakeBox("Obstacle", {0, 4, 0}, {1, 1, 1}, "Interactable");
        MakeBox("Pickup", {0, 6, 0}, {1, 1, 1}, "Interactable", true);
        Steps(1);
    }
};

struct RayCase {
    const char* what;
    std::vector<std::string_view> layers;  // empty: every layer
    QueryTriggers triggers;
    const char* expected;
    float distance;
};

TEST_F(QueryTest, RayFindsTheNearestColliderItsMaskAndTriggerRuleAllow) {
    const RayCase cases[] = {
        {"ground only passes the trigger and the obstacle", {"Ground"}, QueryTriggers::Ignore, "Ground", 10.0f},
        {"ground only, even when triggers count", {"Ground"}, QueryTriggers::Collide, "Ground", 10.0f},
        {"every layer skips the trigger", {}, QueryTriggers::Ignore, "Obstacle", 5.5f},
        {"every layer with triggers stops at the trigger", {}, QueryTriggers::Collide, "Pickup", 3.5f},
        {"interactable without triggers", {"Interactable"}, QueryTriggers::Ignore, "Obstacle", 5.5f},
    };
    for (const RayCase& c : cases) {
        // With no layers named the mask starts full and the loop adds nothing; otherwise it starts
        // empty and gains one bit for each layer, since starting full would let every layer
        // through.
        LayerMask mask = c.layers.empty() ? AllLayers : 0u;
        for (auto l : c.layers) mask |= 1u << Layers::NameToLayer(l);
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({0.2f, 10, 0.1f}, {0, -1, 0}, hit, 20, mask, c.triggers)) << c.what;
        EXPECT_EQ(hit.gameObject->name(), c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
        EXPECT_NEAR(hit.point.y, 10 - c.distance, 0.02f) << c.what;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << c.what;
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>()) << c.what;
    }
}

TEST_F(QueryTest, RayStopsAtItsLengthAndMissesOutside) {
    RaycastHit hit;
    // Five units down from y 10 end at y 5, short of the obstacle's top at 4.5. The trigger's top
    // at 6.5 is within reach, so this also shows that triggers are left out when no rule is
    // passed.
    EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit, 5.0f, AllLayers));
    EXPECT_FALSE(physics.Raycast({30, 10, 0}, {0, -1, 0}, hit, 100.0f, AllLayers));
    // A direction of zero length has to come back as a miss.
    EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, 0, 0}, hit, 100.0f, AllLayers));
}

TEST_F(QueryTest, RaycastAllReturnsEveryHitNearestFirst) {
    std::vector<RaycastHit> hits;
    ASSERT_EQ(physics.RaycastAll({0, 10, 0}, {0, -1, 0}, hits, 20, AllLayers, QueryTriggers::Collide), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "Pickup");
    EXPECT_EQ(hits[1].gameObject->name(), "Obstacle");
    EXPECT_EQ(hits[2].gameObject->name(), "Ground");
    // The vector still holds three hits here; the returned count must be that of the new cast.
    EXPECT_EQ(physics.RaycastAll({0, 10, 0}, {0, -1, 0}, hits, 20, AllLayers, QueryTriggers::Ignore), 2u);
}

// A row of probes must come out as casting each ray in turn would, near edges included.
TEST_F(QueryTest, FirstRayMissAgreesWithRaysCastOneByOne) {
    // Probe i starts at start + i * step; the whole row shares one direction, length, mask and
    // trigger rule.
    struct Row {
        const char* what;
        Vector3 start, step, direction;
        float length;
        LayerMask mask;
        QueryTriggers triggers;
    };
    const LayerMask ground = 1u << Layers::NameToLayer("Ground");
    const LayerMask interactable = 1u << Layers::NameToLayer("Interactable");
    const Row rows[] = {
        {"down onto the ground, off its edge", {0, 3, 0.3f}, {0.4f, 0, 0}, {0, -1, 0}, 6, ground, QueryTriggers::Ignore},
        {"grazing the edge", {9.95f, 3, 0}, {0.01f, 0, 0}, {0, -1, 0}, 6, ground, QueryTriggers::Ignore},
        // Bullet's cast counts a ray passing within about a centimetre of a face as a hit.
        {"within a centimetre of the edge", {9.99f, 3, 0}, {0.001f, 0, 0}, {0, -1, 0}, 6, ground, QueryTriggers::Ignore},
        {"too short to reach", {0, 3, 0}, {0.4f, 0, 0}, {0, -1, 0}, 2.9f, ground, QueryTriggers::Ignore},
        {"the trigger only when asked", {-1.2f, 8, 0}, {0.3f, 0, 0}, {0, -1, 0}, 3, interactable, QueryTriggers::Collide},
        {"no trigger without asking", {-1.2f, 8, 0}, {0.3f, 0, 0}, {0, -1, 0}, 3, interactable, QueryTriggers::Ignore},
        {"sideways through the obstacle", {-3, 3.2f, -0.9f}, {0, 0.2f, 0.3f}, {1, 0, 0}, 6, AllLayers, QueryTriggers::Ignore},
    };
    // Checks a row of `probes` rays against the rays cast one by one; gives the first miss.
    auto check = [&](const Row& r, int probes) {
        std::vector<Vector3> origins;
        for (int i = 0; i < probes; ++i) origins.push_back(r.start + r.step * static_cast<float>(i));
        // The number of origins stands for "no miss", the value FirstRayMiss gives when every ray
        // hits. The loop ends as soon as a miss replaces it, so the first one is kept.
        size_t expected = origins.size();
        RaycastHit hit;
        for (size_t i = 0; i < origins.size() && expected == origins.size(); ++i)
            if (!physics.Raycast(origins[i], r.direction, hit, r.length, r.mask, r.triggers)) expected = i;
        EXPECT_EQ(physics.FirstRayMiss(origins, r.direction, r.length, r.mask, r.triggers), expected) << r.what;
        return expected;
    };
    for (const Row& r : rows) check(r, 40);
    // A turned piece of ground: its faces meet the rays at angles, some rays start inside
    // it and some end just short of or just inside its top.
    MakeBox("Turned", {30, 0, 0}, {4, 1, 3}, "Ground").transform().SetRotation(math::Euler(20, 35, 10));
    Steps(1);
    // (Rays from inside a box miss it, as Bullet casts them: that row misses from the first.)
    const Row turned[] = {
        {"across a turned box's edge", {30, 3, 0.2f}, {0.02f, 0, 0}, {0, -1, 0}, 6, ground, QueryTriggers::Ignore},
        {"along a turned box", {30.3f, 3, -0.2f}, {0, 0, 0.03f}, {0, -1, 0}, 6, ground, QueryTriggers::Ignore},
        {"from inside a turned box", {29.5f, 0.05f, 0}, {0.05f, 0, 0}, {0, -1, 0}, 6, ground, QueryTriggers::Ignore},
        {"ending near its top", {30, 1.4f, 0}, {0, 0.005f, 0}, {0, -1, 0}, 1.2f, ground, QueryTriggers::Ignore},
        {"slanting through it", {28.5f, 3, 0.4f}, {0.05f, 0, -0.02f}, {0.3f, -1, 0.1f}, 6, ground, QueryTriggers::Ignore},
    };
    // Only the row that starts at y 0.05 begins inside the box and must miss at index 0. The
    // others must hit with their first ray, which shows that they really reach the box before they
    // leave it.
    for (const Row& r : turned) EXPECT_EQ(check(r, 80) == 0, r.start.y < 1) << r.what;
    // The ground ends at x = 10: the 26th probe of the first row is past it.
    std::vector<Vector3> row;
    for (int i = 0; i < 40; ++i) row.push_back({0.4f * static_cast<float>(i), 3, 0.3f});
    // Probe 25 is at x 10, on the edge itself, and still counts as a hit; probe 26 is at 10.4. So
    // the result is an index from zero.
    EXPECT_EQ(physics.FirstRayMiss(row, {0, -1, 0}, 6, ground), 26u);
    EXPECT_EQ(physics.FirstRayMiss({}, {0, -1, 0}, 6, ground), 0u);
}

TEST_F(QueryTest, BoxSweepHitsWhatLiesAheadOnItsMask) {
    MakeBox("Wall", {0, 1, 10}, {4, 4, 1}, "Interactable");
    MakeBox("FarWall", {0, 1, 15}, {4, 4, 1}, "Interactable");
    // Nearer than either wall but on another layer, so a sweep that ignored its mask would stop
    // here.
    MakeBox("Step", {0, 1, 5}, {4, 4, 1}, "Ground");
    MakeBox("Around", {0, 1, 0}, {3, 3, 3}, "Interactable");  // already around the box at the start
    // Takes the new boxes into the queries without running a step.
    physics.SyncTransforms();
    LayerMask interactable = Layers::GetMask({"Interactable"});
    RaycastHit hit;
    // The second argument holds half extents: the box's front starts at z 0.5 and the wall's face
    // is at 9.5, which leaves 9 units of travel. Around overlaps the box from the start and must
    // not be reported.
    ASSERT_TRUE(physics.BoxCast({0, 1, 0}, {0.5f, 0.45f, 0.5f}, {0, 0, 1}, hit, Quaternion(1, 0, 0, 0), 20,
                                interactable));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-2f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.05f);

    std::vector<RaycastHit> hits;
    ASSERT_EQ(physics.BoxCastAll({0, 1, 0}, {0.5f, 0.45f, 0.5f}, {0, 0, 1}, hits, Quaternion(1, 0, 0, 0), 20,
                                 interactable),
              2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Wall");
    EXPECT_EQ(hits[1].gameObject->name(), "FarWall");
    EXPECT_FALSE(physics.BoxCast({0, 1, 0}, {0.5f, 0.45f, 0.5f}, {0, 0, 1}, hit, Quaternion(1, 0, 0, 0), 8,
                                 interactable));
}

TEST_F(PhysicsTest, MeshColliderIsHitOnItsTrianglesAndFollowsItsScale) {
    GameObject& piece = world.CreateObject("Piece");
    piece.SetLayer("Ground");
    auto& mesh = piece.AddComponent<MeshCollider>();
    // Two triangles make a flat square at y 1 that reaches 2 units from the middle in x and z; it
    // has no thickness.
    mesh.SetMesh({{-2, 1, -2}, {2, 1, -2}, {2, 1, 2}, {-2, 1, 2}}, {0, 2, 1, 0, 3, 2});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0.5f, 5, 0.5f}, {0, -1, 0}, hit, 10, Layers::GetMask({"Ground"})));
    EXPECT_EQ(hit.collider, &mesh);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    // The normal may point to either side of the triangle, so only its slope is checked.
    EXPECT_NEAR(std::abs(hit.normal.y), 1.0f, 1e-3f);
    EXPECT_FALSE(physics.Raycast({3, 5, 0}, {0, -1, 0}, hit, 10, AllLayers));

    // Doubling the scale moves the surface to y 2 and its edge to x 4, so the ray at x 3 that
    // missed before now hits.
    piece.transform().SetLocalScale({2, 2, 2});
    Steps(1);
    ASSERT_TRUE(physics.Raycast({3, 5, 0}, {0, -1, 0}, hit, 10, AllLayers));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_NEAR(mesh.bounds().max().x, 4.0f, 1e-3f);
}

TEST_F(PhysicsTest, QueriesSeeMovedCollidersAfterTheStepOrAnExplicitSync) {
    GameObject& block = MakeBox("Block", {0, 0, 0}, {1, 1, 1}, "Ground");
    Steps(1);
    block.transform().SetPosition({10, 0, 0});
    RaycastHit hit;
    // The transform has moved, but queries still use the place known at the last step, so the ray
    // at x 0 hits.
    EXPECT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, AllLayers));
    physics.SyncTransforms();
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, AllLayers));
    ASSERT_TRUE(physics.Raycast({10, 5, 0}, {0, -1, 0}, hit, 10, AllLayers));
    EXPECT_EQ(hit.gameObject, &block);
}

TEST_F(PhysicsTest, BoundsFollowCentreSizeAndScale) {
    GameObject& go = MakeBox("Box", {1, 2, 3}, {2, 4, 6});
    auto* box = go.GetComponent<BoxCollider>();
    box->SetCenter({0, 1, 0});
    go.transform().SetLocalScale({1, 2, 1});
    Bounds b = box->bounds();
    // The box's centre offset is scaled before it is added: 2 + 1 * 2 = 4. The size scales the
    // same way, 4 * 2 = 8 in y, while x and z keep 2 and 6. No step runs, so bounds() has to work
    // from the current transform.
    EXPECT_NEAR(b.center.y, 4.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 8.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 6.0f, 1e-4f);
    auto& sphere = world.CreateObject("Ball").AddComponent<SphereCollider>();
    sphere.SetRadius(0.75f);
    EXPECT_NEAR(sphere.bounds().size().y, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
