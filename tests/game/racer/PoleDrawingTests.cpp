// The pole's picture: its bones lie on the curve through its three pieces, and drawing
// a pole that has not moved leaves the bones alone.
#include "game/entities/pole/Stick.hpp"
#include "game/entities/pole/StickPart.hpp"
#include "game/entities/pole/StickSpawner.hpp"
#include "tests/game/racer/RacerFixture.hpp"

namespace racer_test {
namespace {

TEST_F(RacerFixture, PoleBonesFollowItsPiecesAndAnUnmovedPoleIsNotRedrawn) {
    Ground(-20, 400);
    Player& p = SpawnPlayer({4.5f, 0, 0}, true);
    Events::GameState.Call();
    Frame(30);
    ASSERT_TRUE(p.haveStick());
    entities::Stick& pole = *p.stickSpawner->currentStick;
    ASSERT_FALSE(pole.graphs.empty());
    auto expectOnCurve = [&](const char* when) {
        SCOPED_TRACE(when);
        Vector3 s = pole.stickStart->transform().position(), c = pole.stickCenter->transform().position(),
                e = pole.stickEnd->transform().position();
        auto at = [&](float t) { return (1 - t) * (1 - t) * s + 2 * t * (1 - t) * c + t * t * e; };
        const size_t n = pole.graphs.size();
        for (size_t i = 0; i < n; ++i)
            EXPECT_LT(glm::length(pole.graphs[i]->position() - at(float(i) / float(n))), 1e-3f) << "bone " << i;
        EXPECT_LT(glm::length(pole.midPoint - at(0.5f)), 1e-3f);
    };
    expectOnCurve("carried");

    std::vector<uint64_t> stamps;
    for (engine::Transform* bone : pole.graphs) stamps.push_back(bone->changeStamp());
    pole.DrawStick();
    for (size_t i = 0; i < stamps.size(); ++i) EXPECT_EQ(pole.graphs[i]->changeStamp(), stamps[i]) << "bone " << i;

    // A piece moved by hand, and the bones' frame moved under pieces that stayed where
    // they were: both are drawn again.
    pole.stickCenter->transform().SetPosition(pole.stickCenter->transform().position() + Vector3(0, 0.8f, 0));
    pole.DrawStick();
    expectOnCurve("bent by hand");
    // Pieces taken out from under the frame stay exactly where they are when it moves.
    for (entities::StickPart* piece : {pole.stickStart, pole.stickCenter, pole.stickEnd})
        piece->transform().SetParent(nullptr, true);
    pole.DrawStick();
    pole.transform().SetPosition(pole.transform().position() + Vector3(0, 0, 3));
    pole.DrawStick();
    expectOnCurve("its frame moved");
}

}  // namespace
}  // namespace racer_test
