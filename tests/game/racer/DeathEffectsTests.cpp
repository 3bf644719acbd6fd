// A racer killed by a hazard leaves its effects behind, from their pools: tesla sparks,
// a burst of cubes for blades and lasers, and a gravestone that drops onto the ground.
// A fall into a gap leaves nothing.
#include "framework/managers/PoolsManager.hpp"
#include "game/entities/effects/CharacterCubes.hpp"
#include "game/entities/effects/DeathEffects.hpp"
#include "game/entities/effects/Gravestone.hpp"
#include "game/entities/effects/PoolableParticle.hpp"
#include "tests/game/racer/RacerFixture.hpp"

namespace racer_test {

using entities::CharacterCubes;
using entities::DeathReason;
using entities::Gravestone;
using entities::TeslaHitParticle;
using vantor::framework::PoolsManager;

class DeathEffectsFixture : public RacerFixture {
protected:
    void SetUp() override {
        RacerFixture::SetUp();
        entities::DeathEffects::Initialise();
    }
    void TearDown() override {
        entities::DeathEffects::Shutdown();
        RacerFixture::TearDown();
    }
    struct Counts {
        size_t sparks, cubes, stones;
    };
    static Counts Live() {
        return {PoolsManager::GetPoolActiveElements<TeslaHitParticle>().size(),
                PoolsManager::GetPoolActiveElements<CharacterCubes>().size(),
                PoolsManager::GetPoolActiveElements<Gravestone>().size()};
    }
};

TEST_F(DeathEffectsFixture, EachHazardDeathLeavesItsEffectsAtTheRacer) {
    Ground(-20, 400);
    struct Case {
        DeathReason reason;
        Counts expected;
    };
    for (Case c : {Case{DeathReason::Tesla, {1, 0, 1}}, Case{DeathReason::Weapon, {0, 1, 1}},
                   Case{DeathReason::Laser, {0, 1, 1}}, Case{DeathReason::Fall, {0, 0, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        Player& p = SpawnPlayer({1.5f, 3.0f, 20.0f}, false);
        Frame();
        p.Die(c.reason);
        Counts n = Live();
        EXPECT_EQ(n.sparks, c.expected.sparks);
        EXPECT_EQ(n.cubes, c.expected.cubes);
        EXPECT_EQ(n.stones, c.expected.stones);
        for (Gravestone* g : PoolsManager::GetPoolActiveElements<Gravestone>()) {
            EXPECT_NEAR(g->transform().position().x, 1.5f, 1e-3f);
            EXPECT_NEAR(g->transform().position().z, 20.0f, 1.0f);
        }
        for (TeslaHitParticle* t : PoolsManager::GetPoolActiveElements<TeslaHitParticle>())
            EXPECT_NEAR(t->transform().position().y, p.transform().position().y + 1.0f, 0.5f);
        // The stone lands on the ground, and everything is back in its pool within 5 s.
        Frame(90);
        for (Gravestone* g : PoolsManager::GetPoolActiveElements<Gravestone>())
            EXPECT_NEAR(g->transform().position().y, 0.0f, 0.05f);
        Frame(240);
        n = Live();
        EXPECT_EQ(n.sparks + n.cubes + n.stones, 0u);
        p.Destroy();
        players.clear();
    }
}

// Before it respawns a dead racer can still touch hazards: the first death of a life
// stands. A racer falling in a gap that then meets a blade keeps falling and leaves no
// burst; one cut down by a blade that then drops into a gap leaves one set of effects.
TEST_F(DeathEffectsFixture, ASecondDeathBeforeTheRespawnChangesNothing) {
    Ground(-20, 400);
    Player& p = SpawnPlayer({1.5f, 3.0f, 20.0f}, false);
    Frame();
    p.Die(DeathReason::Fall);
    float y = p.transform().position().y;
    p.Die(DeathReason::Weapon);
    EXPECT_EQ(p.lastDieReason, DeathReason::Fall);
    EXPECT_EQ(Live().cubes, 0u);
    Frame(10);
    EXPECT_LT(p.transform().position().y, y - 0.1f) << "the body stopped falling";
    Frame(240);

    p.Die(DeathReason::Weapon);
    p.Die(DeathReason::Fall);
    p.Die(DeathReason::Weapon);
    EXPECT_EQ(p.lastDieReason, DeathReason::Weapon);
    Counts n = Live();
    EXPECT_EQ(n.cubes, 1u);
    EXPECT_EQ(n.stones, 1u);
}

}  // namespace racer_test
