// The race HUD's perfect banner and flash: the banner pops in on the first perfect
// vault, stays through further ones (one arriving while it hides calls the hide off),
// goes after its time or at once on a miss; the flash answers the player's racer only.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "game/Events.hpp"
#include "game/entities/ui/TextPro.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/screens/Game.hpp"
#include "tests/game/store/UiFixture.hpp"

namespace {

using namespace vantor::application;
using managers::CharactersManager;

class GameHudTest : public store_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        hud = &vantor::framework::TemplatesManager::Instantiate<screens::Game>("Screens/game");
        hud->InstantShow();
        Step(0.2f);
    }
    void TearDown() override {
        CharactersManager::playerProvider = nullptr;
        hud->Unsubscribe();
        UiTest::TearDown();
    }
    bool BannerShown() const { return hud->perfectMoveText->gameObject().activeSelf(); }
    // The brightest the flash gets over `seconds`, and where it ends.
    std::pair<float, float> Flash(float seconds) {
        float peak = 0;
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Step(1.0f / 60.0f);
            peak = std::max(peak, hud->splash->GetFade());
        }
        return {peak, hud->splash->GetFade()};
    }
    screens::Game* hud = nullptr;
};

TEST_F(GameHudTest, TheBannerComesOnAPerfectStaysThroughASeriesAndGoesAfterItsTimeOrOnAMiss) {
    const float hold = managers::SettingsManager::application().perfectParticleTime;
    ASSERT_FALSE(BannerShown());
    Events::PlayerPerfectSeriesChanged.Call(1);
    EXPECT_TRUE(BannerShown());
    Step(hold);
    Events::PlayerPerfectSeriesChanged.Call(2);
    Step(hold);
    EXPECT_TRUE(BannerShown()) << "the second perfect restarted the countdown";
    Step(0.4f + 0.3f);
    EXPECT_FALSE(BannerShown()) << "gone once its time is up";

    // A perfect in the middle of the hide (0.4 s in, its time, then 0.1 s of the 0.2 s
    // hide): the banner stays, whole.
    Events::PlayerPerfectSeriesChanged.Call(1);
    Step(0.4f + hold + 0.1f);
    ASSERT_TRUE(hud->perfectMoveText->GetTween(screens::Game::perfectHideTweenName).IsPlaying());
    Events::PlayerPerfectSeriesChanged.Call(2);
    Step(0.3f);
    EXPECT_TRUE(BannerShown());
    EXPECT_NEAR(hud->perfectMoveText->transform().localScale().x, 1.0f, 0.02f);

    Events::PlayerPerfectSeriesChanged.Call(0);
    Step(0.25f);
    EXPECT_FALSE(BannerShown()) << "a miss hides it at once";
    EXPECT_NEAR(hud->perfectMoveText->transform().localScale().x, 1.0f, 1e-4f) << "ready for the next one";
}

TEST_F(GameHudTest, TheFlashAnswersThePlayersRacerOnly) {
    // Stand-ins the handlers only compare with the player's (never read), so they are
    // called directly rather than through the traced events.
    int racers[2] = {0, 0};
    auto* player = reinterpret_cast<entities::Character*>(&racers[0]);
    auto* bot = reinterpret_cast<entities::Character*>(&racers[1]);
    CharactersManager::playerProvider = [player] { return player; };
    struct Case {
        const char* what;
        bool died;
        entities::Character* racer;
        float peak;
    };
    for (const Case& c : {Case{"bot hit", false, bot, 0.0f}, Case{"bot died", true, bot, 0.0f},
                          Case{"player hit", false, player, 0.05f}, Case{"player died", true, player, 0.15f}}) {
        SCOPED_TRACE(c.what);
        if (c.died) hud->OnCharacterDied(c.racer);
        else
            hud->OnCharacterHit(c.racer);
        auto [peak, end] = Flash(1.2f);
        EXPECT_NEAR(peak, c.peak, 0.01f);
        EXPECT_NEAR(end, 0.0f, 1e-3f);
    }
}

}  // namespace
