// The in-race lesson on a small course: the player's pole entering a tutorial trigger
// slows the race to a stop; a hold plants the pole and the race runs again; in the
// perfect window it stops once more until the release, which is a perfect vault. Every
// other trigger on the course is switched off at the first, so it shows once.
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/managers/DataManager.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/PlayerManager.hpp"
#include "game/managers/TimeManager.hpp"
#include "game/entities/pole/Stick.hpp"
#include "game/managers/TutorialManager.hpp"
#include "tests/game/racer/RacerFixture.hpp"

namespace racer_test {

using generation::RacerLookup;
using generation::TutorialTrigger;
using managers::TimeManager;
using managers::TutorialManager;
using Step = TutorialManager::Step;
using vantor::framework::PoolsManager;

class TutorialFixture : public RacerFixture {
protected:
    void SetUp() override {
        RacerFixture::SetUp();
        static bool once = false;
        if (!once) {
            once = true;
            TimeManager::Initialise();
            TutorialManager::Initialise();
        }
        TimeManager::ChangeGameSpeed(0.0f, 1.0f);
        RacerLookup::livePoleRacerOf = [](engine::GameObject& go) -> Character* {
            auto* stick = go.GetComponentInParent<entities::Stick>();
            return stick && !stick->isJumpAnimation ? stick->linkedCharacter : nullptr;
        };
        RacerLookup::isPlayer = [](const Character* c) { return dynamic_cast<const Player*>(c) != nullptr; };
        entered = 0;
        Events::TutorialTriggerEnter += vantor::framework::Function<&CountEntered>();
    }
    void TearDown() override {
        Events::TutorialTriggerEnter -= vantor::framework::Function<&CountEntered>();
        TutorialManager::OnPreReset();
        TimeManager::ChangeGameSpeed(0.0f, 1.0f);
        RacerLookup::Clear();
        managers::PlayerManager::currentPlayer = nullptr;
        RacerFixture::TearDown();
    }

    TutorialTrigger& Trigger(float z) {
        auto* t = PoolsManager::CreateElement<TutorialTrigger>();
        EXPECT_NE(t, nullptr);
        t->transform().SetPosition({0, 0, z});
        physics->SyncTransforms();
        return *t;
    }
    // A frame of the game loop: the world, then the frame event the managers step on.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Frame();
            Events::Update.Call();
        }
    }
    template <typename Done>
    int StepUntil(Done done, int limit = 600) {
        int frames = 0;
        while (!done() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    static inline int entered = 0;
    static void CountEntered() { ++entered; }
};

TEST_F(TutorialFixture, TheRaceStopsForTheHoldAndForTheReleaseAndTheLessonShowsOnce) {
    Ground(-20, 400);
    TutorialTrigger& first = Trigger(30.0f);
    TutorialTrigger& second = Trigger(90.0f);
    Player& p = SpawnPlayer({4.5f, 0, 0}, true);
    managers::PlayerManager::currentPlayer = &p;
    Events::GameState.Call();
    EventLog log;

    StepUntil([] { return TutorialManager::step() == Step::WaitingForHold; });
    ASSERT_EQ(TutorialManager::step(), Step::WaitingForHold);
    EXPECT_TRUE(TutorialManager::isTutorialStepActionGoingOn);
    EXPECT_GT(engine::Time::timeScale(), 0.5f) << "the race slows down, it does not freeze at once";
    for (TutorialTrigger* t : {&first, &second})
        EXPECT_FALSE(t->GetComponent<engine::BoxCollider>()->enabled()) << "every trigger is off after the first";
    // Half a second of unscaled time brings it to a stop, and it stays stopped.
    const int slowing = StepUntil([] { return engine::Time::timeScale() == 0.0f; });
    EXPECT_NEAR(float(slowing), TutorialManager::stopTime * 60.0f, 3.0f);
    Step(30);
    const float stoppedAt = p.transform().position().z;
    Step(120);
    EXPECT_NEAR(p.transform().position().z, stoppedAt, 1e-4f) << "nothing moves while the prompt waits";
    EXPECT_TRUE(In<Player::Run>(p));
    EXPECT_EQ(TutorialManager::step(), Step::WaitingForHold);

    // The hold: the pole goes in and the race runs again.
    Events::PointerDown.Call();
    EXPECT_TRUE(In<Player::Vault>(p));
    EXPECT_EQ(TutorialManager::step(), Step::Vaulting);
    StepUntil([] { return TutorialManager::step() != Step::Vaulting; });
    ASSERT_EQ(TutorialManager::step(), Step::WaitingForRelease);
    StepUntil([] { return engine::Time::timeScale() == 0.0f; });
    Step(60);
    ASSERT_TRUE(In<Player::Vault>(p)) << "the swing waits for the release";
    const float swing = dynamic_cast<Player::Vault*>(p.currentState())->inStateTimer;
    EXPECT_GT(swing, Settings().characterMinPerfectTime);
    EXPECT_LT(swing, Settings().characterMaxPerfectTime) << "stopped inside the perfect window";

    // The release: a perfect vault, normal speed again.
    Events::PointerUp.Call();
    EXPECT_EQ(log.vaults, std::vector<bool>{true});
    EXPECT_EQ(TutorialManager::step(), Step::None);
    EXPECT_FALSE(TutorialManager::isTutorialStepActionGoingOn);
    StepUntil([] { return engine::Time::timeScale() == 1.0f; });
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // On past the second trigger with a new pole: no second lesson.
    StepUntil([&p] { return p.transform().position().z > 100.0f; }, 1200);
    EXPECT_GT(p.transform().position().z, 100.0f);
    EXPECT_TRUE(p.haveStick());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(TutorialManager::step(), Step::None);

    // A trigger taken from its pool for the next course is live again.
    second.Destroy();
    EXPECT_TRUE(Trigger(200.0f).GetComponent<engine::BoxCollider>()->enabled());
}

TEST_F(TutorialFixture, ABotsPoleALevelsSecondTimeRoundAndALevelResetLeaveTheRaceRunning) {
    Ground(-20, 400);
    Trigger(30.0f);
    Player& p = SpawnPlayer({4.5f, 0, 0}, true);
    // Not the player's racer: the lesson is for the one holding the phone.
    RacerLookup::isPlayer = [](const Character*) { return false; };
    Events::GameState.Call();
    StepUntil([&p] { return p.transform().position().z > 40.0f; });
    EXPECT_EQ(entered, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // The first level's course again after the last level: no lesson for a veteran.
    const int level = managers::LevelsManager::currentLevelIndex;
    const auto levels = managers::DataManager::levelsData;
    managers::DataManager::levelsData.assign(31, nullptr);
    managers::LevelsManager::currentLevelIndex = 31;
    TutorialManager::OnTutorialTriggerEnter();
    EXPECT_EQ(TutorialManager::step(), Step::None);
    managers::LevelsManager::currentLevelIndex = 30;
    EXPECT_TRUE(TutorialManager::IsFirstTimeThrough());
    managers::DataManager::levelsData = levels;
    managers::LevelsManager::currentLevelIndex = level;

    // A reset while the prompt is up clears it, and the next course runs at full speed.
    TutorialManager::OnTutorialTriggerEnter();
    Step(40);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    Events::PreReset.Call();
    Step(2);
    EXPECT_EQ(TutorialManager::step(), Step::None);
    EXPECT_FALSE(TutorialManager::isTutorialStepActionGoingOn);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace racer_test
