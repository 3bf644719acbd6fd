// SoundManager and MusicManager against the authored settings: event to clip, the
// player's and the bots' versions, hit sounds by obstacle kind, loops started and
// stopped with their sources, the gameplay fade and the music's filter by state.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "framework/entities/AudioNode.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/Registries.hpp"
#include "framework/services/Switches.hpp"
#include "game/entities/bots/Bot.hpp"
#include "game/generation/obstacles/PassiveObstacle.hpp"
#include "game/generation/obstacles/ReactiveObstacles.hpp"
#include "game/generation/obstacles/SpringObstacle.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/managers/MusicManager.hpp"
#include "game/managers/SoundManager.hpp"
#include "tests/game/racer/RacerFixture.hpp"

namespace {

using namespace racer_test;
using managers::MusicManager;
using managers::SoundManager;
using vantor::framework::AudioNode;
using vantor::framework::PoolsManager;
namespace sv = vantor::framework::services;
using State = StatesManager::State;

// Raises game events by hand and looks at what the audio pools play as a result. Each test gets a
// fresh player, a pooled bot and a bare node that stands for whatever obstacle emits a sound.
class SoundTest : public RacerFixture {
protected:
    static void SetUpTestSuite() {
        RacerFixture::SetUpTestSuite();
        // gtest runs this again when the tests are repeated in one process. The flag keeps the
        // managers from subscribing a second time, which would make one event play its sound
        // twice. The base call stays outside the guard, because this static function hides the
        // base version and gtest would not call that by itself.
        static bool once = false;
        if (once) return;
        once = true;
        // Static managers subscribe for the whole run, once.
        SoundManager::Initialise();
        MusicManager::Initialise();
    }
    void SetUp() override {
        RacerFixture::SetUp();
        // Both switches are set here rather than assumed, since they are global and some tests
        // toggle them.
        sv::Sound::SetState(sv::Sound::State::Enabled);
        sv::Music::SetState(sv::Music::State::Enabled);
        player = &SpawnPlayer(Vector3(0, 0, 0), false);
        bot = PoolsManager::CreateElement<entities::Bot>();
        ASSERT_NE(bot, nullptr);
        owner = &world->CreateObject("obstacle").AddComponent<vantor::framework::Node>();
        owner->Create();
    }
    void TearDown() override {
        Events::FinishState.Call();  // let go of the loops before their pools go
        sv::Sound::Stop();
        sv::Music::Stop();
        bot->Destroy();
        RacerFixture::TearDown();
    }

    // A copy of the values at one moment, so it stays valid after the node is stopped or reused.
    // The parent is kept only to compare addresses.
    struct Heard {
        std::string clip;
        bool spatial;
        const engine::Transform* parent;
        float volume, pitch;
        bool loop;
    };
    // What plays now, in the sound pools.
    static std::vector<Heard> Playing() {
        std::vector<Heard> out;
        for (AudioNode* a : PoolsManager::GetPoolsActiveElements<AudioNode>()) {
            // Music nodes come back from the same query as sounds; skipping them keeps the theme
            // out of the counts.
            if (dynamic_cast<vantor::framework::Music*>(a)) continue;
            auto* s = a->source();
            // A source without a clip is still listed, with an empty name, so it counts as
            // playing. A blend above 0.5 is taken as spatial.
            out.push_back({s->clip() ? s->clip()->name() : "", s->spatialBlend > 0.5f, a->transform().parent(), s->volume,
                           s->pitch, s->loop});
        }
        return out;
    }
    // Goes from the name in the sound settings to the name of the clip behind it, so the
    // expectations hold when a sound is given another clip file.
    static std::string Clip(const char* name) { return vantor::framework::SoundsManager::GetSoundByName(name)->name(); }
    static float GameplayVolume() {
        // Starts from a value that no expectation uses: if GetFloat leaves v unwritten, the
        // comparison fails instead of matching a plausible 0.
        float v = 1234;
        engine::AudioMixer::Default().GetFloat(SoundManager::gameplayVolumeKey, v);
        return v;
    }
    static float Lowpass() {
        float v = 1234;
        engine::AudioMixer::Default().GetFloat(MusicManager::lowpassFilterKey, v);
        return v;
    }

    Player* player = nullptr;
    entities::Bot* bot = nullptr;
    vantor::framework::Node* owner = nullptr;
};

// Stand-ins for the obstacle kinds: the hit sound goes by class alone.
generation::Trampoline trampoline;
generation::BoxingGlove glove;
generation::Box box;
generation::BowlingPin pin;
generation::Bomb bomb;

// Runs one row per event: silence the pool, set the state, raise the event, then expect exactly
// one one-shot or none. For rows that play, spatial and parent tell the two versions apart: the
// player's sound is flat and the bot's is spatial, both attached to their racer. Interface sounds
// have no parent.
TEST_F(SoundTest, EachEventPlaysItsClipInThePlayersOrTheBotsVersion) {
    const auto& playerT = player->transform();
    const auto& botT = bot->transform();
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::set<std::string> clips;  // any of these; empty: nothing plays
        bool spatial = false;
        const engine::Transform* parent = nullptr;
        State state = State::Game;
    };
    // Clip runs while the table is built, so the sounds must be registered by then. The raise
    // functions run later, one at a time, and capture locals by reference, so the table must not
    // outlive this test.
    const Case cases[] = {
        {"player jumps", [&] { Events::CharacterJumped.Call(player); }, {Clip("jump")}, false, &playerT},
        {"bot jumps", [&] { Events::CharacterJumped.Call(bot); }, {Clip("jump")}, true, &botT},
        {"bot lands", [&] { Events::CharacterLanded.Call(bot); }, {Clip("land.bot")}, true, &botT},
        {"player plants the pole", [&] { Events::CharacterStickGroundHit.Call(player); }, {Clip("stick.plant")}, false, &playerT},
        {"bot bends the pole: no bot version", [&] { Events::CharacterStickBendStarted.Call(bot); }, {}},
        {"player on a trampoline", [&] { Events::CharacterCollidedObstacle.Call(player, &trampoline); }, {Clip("trampoline")}, false, &playerT},
        {"trampoline after the race", [&] { Events::CharacterCollidedObstacle.Call(player, &trampoline); }, {}, false, nullptr, State::PreFinish},
        {"racer hits a glove", [&] { Events::CharacterCollidedObstacle.Call(player, &glove); }, {Clip("hit.glove")}, false, &playerT},
        {"bot hits a box", [&] { Events::CharacterCollidedObstacle.Call(bot, &box); }, {Clip("hit.box")}, true, &botT},
        {"racer hits a pin", [&] { Events::CharacterCollidedObstacle.Call(player, &pin); }, {Clip("hit.pin")}, false, &playerT},
        {"racer hits a bomb", [&] { Events::CharacterCollidedObstacle.Call(player, &bomb); }, {Clip("bomb.explosion")}, false, &playerT},
        {"racer hits anything else", [&] { Events::CharacterCollidedObstacle.Call(player, nullptr); }, {Clip("hit.metal"), Clip("hit.wood")}, false, &playerT},
        {"pole hits a glove", [&] { Events::CharacterStickCollidedObstacle.Call(player, &glove); }, {Clip("hit.glove")}, false, &playerT},
        {"pole on a trampoline is a plain pole hit", [&] { Events::CharacterStickCollidedObstacle.Call(player, &trampoline); }, {Clip("hit.stick")}, false, &playerT},
        {"pole hits in the menu", [&] { Events::CharacterStickCollidedObstacle.Call(player, &box); }, {}, false, nullptr, State::Menu},
        {"perfect series grows", [] { Events::PlayerPerfectSeriesChanged.Call(2); }, {Clip("perfect")}},
        {"perfect series reset", [] { Events::PlayerPerfectSeriesChanged.Call(0); }, {}},
        {"coin", [] { Events::PlayerCoinCollected.Call(); }, {Clip("coin.1"), Clip("coin.2"), Clip("coin.3")}},
        {"cannon", [&] { Events::CannonFired.Call(owner); }, {Clip("cannon")}, true, &owner->transform()},
        {"tap to start", [] { Events::GameState.Call(); }, {Clip("ui.start")}},
        {"level finished", [] { vantor::framework::Events::LevelFinished.Call(3); }, {Clip("win")}},
        {"settings opened", [] { Events::SettingPanelOpened.Call(); }, {Clip("ui.open")}},
        {"store item selected", [] { Events::StoreItemSelected.Call(nullptr); }, {Clip("store.select")}},
        {"chest opened", [] { Events::ChestOpened.Call(); }, {Clip("chest.open")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left playing; otherwise its sound would be counted in this
        // row.
        sv::Sound::Stop();
        // Written straight to the field with no StateChanged call, so handlers read this state but
        // none reacts to a transition.
        StatesManager::currentState = c.state;
        c.raise();
        auto heard = Playing();
        // The one-shot alone: entering the race also starts the player's footsteps.
        std::erase_if(heard, [](const Heard& h) { return h.loop; });
        if (c.clips.empty()) {
            // gtest evaluates the streamed part only on failure, when heard has at least one
            // entry, so front() is never called on an empty vector.
            EXPECT_TRUE(heard.empty()) << heard.front().clip;
            continue;
        }
        ASSERT_EQ(heard.size(), 1u);
        // Membership, not equality, because several clips can answer one event: a coin may play
        // any of its three.
        EXPECT_TRUE(c.clips.count(heard[0].clip)) << heard[0].clip;
        EXPECT_EQ(heard[0].spatial, c.spatial);
        EXPECT_EQ(heard[0].parent, c.parent) << "attached to its source";
    }
}

// Some sounds take their pitch from the event's argument. The random pick falls from the maximum
// pitch at 0 to the minimum at 1. The lucky box adds a point between its two bounds to the base
// pitch: halfway between 0.2 and 0.6, for example, that is (0.2 + 0.6) * 0.5 = 0.4. The last two
// rows expect the reciprocal of the argument: 2 gives 0.5 and 4 gives 0.25.
TEST_F(SoundTest, PitchedSoundsFollowTheirValue) {
    const auto& s = SoundManager::settings();
    const struct {
        const char* what;
        std::function<void()> raise;
        float pitch;
    } cases[] = {
        {"random pick at 0 %", [] { Events::StoreItemRandomStep.Call(0.0f); }, s.itemRandomStep.maxRandomPitch},
        {"random pick at 100 %", [] { Events::StoreItemRandomStep.Call(1.0f); }, s.itemRandomStep.minRandomPitch},
        {"lucky box half full", [] { Events::LuckyBoxProgressChanged.Call(0.5f); },
         s.finishSkinProgress.pitch + (s.finishSkinProgressPitchMin + s.finishSkinProgressPitchMax) * 0.5f},
        {"reward counter", [] { Events::CharacterRewardDecreaseCoins.Call(2.0f); }, 0.5f},
        {"helicopter", [&] { Events::HelicopterFlightStarted.Call(4.0f, owner); }, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sv::Sound::Stop();
        c.raise();
        auto heard = Playing();
        // Stops the test here if the count is wrong, since the next line indexes the first entry.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FLOAT_EQ(heard[0].pitch, c.pitch);
    }
}

TEST_F(SoundTest, FootstepLoopStartsWithTheRunAndFadesOutWhenItEnds) {
    Events::PlayerRunStateStarted.Call();
    // Keep the pointer now: the manager drops its own as soon as the run ends, while the node
    // lives on until its fade is over.
    AudioNode* steps = SoundManager::footstepTexture();
    ASSERT_NE(steps, nullptr);
    EXPECT_TRUE(steps->source()->loop);
    EXPECT_EQ(steps->source()->clip()->name(), Clip("step.player.loop"));
    // A game speed of 0 pauses the loop without releasing it, and speed 1 resumes the same node.
    Events::GameSpeedChanged.Call(0.0f);
    EXPECT_TRUE(steps->isPaused());
    Events::GameSpeedChanged.Call(1.0f);
    EXPECT_FALSE(steps->isPaused());

    Events::PlayerRunStateFinished.Call();
    EXPECT_EQ(SoundManager::footstepTexture(), nullptr);
    EXPECT_TRUE(steps->isCreated()) << "fading out";
    // Frames advance at 60 per second, so 9 of them make 0.15 s, enough to pass the 0.1 s fade.
    Frame(9);
    EXPECT_FALSE(steps->isCreated()) << "gone after its 0.1 s fade";

    // A later run starts a loop of its own and leaves whatever the old node plays now.
    Events::CharacterJumped.Call(player);
    // The jump may have been given the node that the old loop released. Two sounds at the end mean
    // that the new run neither reused nor stopped it.
    Events::PlayerRunStateStarted.Call();
    EXPECT_EQ(Playing().size(), 2u);
}

// Follows saw, tesla and laser loops through the ways they can end: an explicit hide with a fade,
// the owner going back to its pool, and the end of the race. Saws are also recorded in a list,
// which is what stops a second show from adding a second loop.
TEST_F(SoundTest, ObstacleLoopsStopWithTheirObstacleOrTheRace) {
    auto& saw = world->CreateObject("saw").AddComponent<vantor::framework::Node>();
    saw.Create();
    Events::SawShown.Call(&saw, 0.5f);
    Events::SawShown.Call(&saw, 0.5f);
    ASSERT_EQ(SoundManager::sawTextures().size(), 1u) << "a saw shown twice keeps one loop";
    // Taken out of the list before SawHidden empties it, so that the node's own end can still be
    // checked.
    AudioNode* sawLoop = SoundManager::sawTextures()[0].sound;
    EXPECT_FLOAT_EQ(sawLoop->source()->volume, 0.0f) << "fades in";
    // 31 frames are about 0.517 s, just past the 0.5 s fade in. The 16 frames after the hide do
    // the same for its 0.25 s fade out.
    Frame(31);
    EXPECT_NEAR(sawLoop->source()->volume, SoundManager::settings().sawTexture.volume, 1e-4);
    Events::SawHidden.Call(&saw, 0.25f);
    EXPECT_TRUE(SoundManager::sawTextures().empty());
    Frame(16);
    EXPECT_FALSE(sawLoop->isCreated()) << "hidden: faded out and gone";

    Events::TeslaCreated.Call(owner);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_TRUE(Playing()[0].loop);
    owner->Destroy();  // back to its pool: its loop goes with it
    EXPECT_TRUE(Playing().empty());

    // The node was destroyed above and must be created again before it can own the laser's loop.
    owner->Create();
    Events::LaserCreated.Call(owner);
    Events::SawShown.Call(&saw, 0.0f);
    Events::PlayerRunStateStarted.Call();
    // Laser, saw and footsteps: one loop of each kind, so the finish has to stop all three.
    EXPECT_EQ(Playing().size(), 3u);
    Events::FinishState.Call();
    Frame(9);
    EXPECT_TRUE(Playing().empty()) << "no loop outlives the race";
}

TEST_F(SoundTest, SoundSwitchedOffPlaysNothingAndStopsWhatPlays) {
    Events::PlayerRunStateStarted.Call();
    Events::TeslaCreated.Call(owner);
    ASSERT_EQ(Playing().size(), 2u);
    // Switching off must silence loops that are already running as well as refuse new sounds.
    // Events raised while it is off leave no saw record behind, so a later show is not mistaken
    // for a repeat.
    sv::Sound::ToggleState();
    EXPECT_TRUE(Playing().empty()) << "the loops started earlier stop too";
    Events::CharacterJumped.Call(player);
    Events::SawShown.Call(owner, 0.1f);
    Events::PlayerRunStateStarted.Call();
    EXPECT_TRUE(Playing().empty());
    EXPECT_TRUE(SoundManager::sawTextures().empty()) << "nothing recorded";
    sv::Sound::ToggleState();
    Events::CharacterJumped.Call(player);
    // Only the new jump: neither the earlier loops nor the sounds asked for while switched off
    // come back.
    EXPECT_EQ(Playing().size(), 1u);
}

TEST_F(SoundTest, GameplayGroupFadesByState) {
    const auto& s = SoundManager::settings();
    vantor::framework::Events::ApplicationStarted.Call();
    Frame(1);
    ASSERT_FLOAT_EQ(GameplayVolume(), s.gameplayDisabledVolume) << "set at start without a fade";
    // Rows run in order and each starts from the volume the last one left, so moving a row can
    // change what it proves. Menu to Tutorial, for instance, expects the enabled volume because
    // the row before it raised the group.
    const struct {
        State previous, current;
        float expected;
    } cases[] = {
        {State::Preload, State::Menu, s.gameplayDisabledVolume},  // unchanged from the start
        {State::Menu, State::Game, s.gameplayEnabledVolume},
        {State::Menu, State::Tutorial, s.gameplayEnabledVolume},  // no change
        {State::Game, State::PreFinish, s.gameplayDisabledVolume},
        {State::PreFinish, State::Game, s.gameplayEnabledVolume},
        {State::Game, State::Finish, s.gameplayDisabledVolume},
        {State::Menu, State::Game, s.gameplayEnabledVolume},
        {State::Finish, State::Menu, s.gameplayDisabledVolume},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(StatesManager::Name(c.previous)) + " -> " + std::string(StatesManager::Name(c.current)));
        StatesManager::previousState = c.previous;
        StatesManager::currentState = c.current;
        Events::StateChanged.Call();
        // Turns the fade into frames and adds two, which covers the fraction lost in the cast and
        // the frame on which the fade starts. A 0.5 s fade would wait 30 + 2 = 32 frames.
        Frame(static_cast<int>(s.gameplayVolumeFadeDuration * 60.0f) + 2);
        EXPECT_FLOAT_EQ(GameplayVolume(), c.expected);
    }
}

TEST_F(SoundTest, ThemeLoopsAndItsFilterOpensOnlyInTheRace) {
    const auto& m = MusicManager::settings();
    Events::MusicEnabled.Call();
    Frame(1);
    ASSERT_NE(MusicManager::music(), nullptr);
    EXPECT_TRUE(MusicManager::music()->source()->loop);
    EXPECT_FLOAT_EQ(Lowpass(), m.lowpassFilterEnabledValue) << "muffled from the start";
    // Game comes back between the other states so that Menu, Finish, Store, Rate and Tutorial each
    // have to close a filter that is open. Preload expects the open value because it leaves the
    // filter as Game set it.
    const struct {
        State state;
        float expected;
    } cases[] = {
        {State::Game, m.lowpassFilterDisabledValue},
        {State::Preload, m.lowpassFilterDisabledValue},
        {State::Menu, m.lowpassFilterEnabledValue},
        {State::Game, m.lowpassFilterDisabledValue},
        {State::Finish, m.lowpassFilterEnabledValue},
        {State::Game, m.lowpassFilterDisabledValue},
        {State::Store, m.lowpassFilterEnabledValue},
        {State::Game, m.lowpassFilterDisabledValue},
        {State::Rate, m.lowpassFilterEnabledValue},
        {State::Game, m.lowpassFilterDisabledValue},
        {State::Tutorial, m.lowpassFilterEnabledValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(StatesManager::Name(c.state)));
        StatesManager::currentState = c.state;
        Events::StateChanged.Call();
        Frame(static_cast<int>(m.lowpassFilterDuration * 60.0f) + 2);
        EXPECT_NEAR(Lowpass(), c.expected, 0.01f);
    }

    // Off: the theme stops and the filter is left alone; on again restarts the theme.
    sv::Music::ToggleState();
    EXPECT_EQ(MusicManager::music(), nullptr);
    // The table ended in Tutorial with the filter closed. Game would normally open it, so a value
    // still closed after 60 frames shows that the filter is not driven while music is off.
    StatesManager::currentState = State::Game;
    Events::StateChanged.Call();
    Frame(60);
    EXPECT_NEAR(Lowpass(), m.lowpassFilterEnabledValue, 0.01f);
    sv::Music::ToggleState();
    ASSERT_NE(MusicManager::music(), nullptr);
    // No frame runs between the toggle and this check, so the time must be exactly 0: the theme
    // starts over instead of resuming.
    EXPECT_FLOAT_EQ(MusicManager::music()->source()->time(), 0.0f);
}

}  // namespace
