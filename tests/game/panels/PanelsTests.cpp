/*
 * Plays the rate popup, the quit popup and the settings column of the menu through taps, events
 * and simulated time, and checks what they leave behind. Panels are made from templates and then
 * shown by a state change, an event or a direct call. Step lets time pass, so that animations and
 * waiting periods can run between two taps. The fixture logs rating results and store requests in
 * one list, which makes their order testable. State, services and templates are shared by the
 * process, so tests set their own starting state and the fixture clears what it added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Runner.hpp"
#include "engine/ui/Image.hpp"
#include "framework/managers/CanvasManager.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "framework/services/Dialog.hpp"
#include "framework/services/Media.hpp"
#include "framework/services/Permissions.hpp"
#include "framework/services/Switches.hpp"
#include "game/Events.hpp"
#include "game/entities/ui/RateButtons.hpp"
#include "game/entities/ui/SettingsButton.hpp"
#include "game/entities/ui/StatesButton.hpp"
#include "game/managers/SceneManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/managers/TimeManager.hpp"
#include "game/popups/Rate.hpp"
#include "game/screens/Menu.hpp"
#include "game/screens/Quit.hpp"
#include "tests/game/store/UiFixture.hpp"

using namespace vantor::application;
namespace framework = vantor::framework;
namespace sv = vantor::framework::services;
using managers::StatesManager;
using State = StatesManager::State;

namespace {

// What a tap does, through the button's own gate (a locked or dead button ignores it).
void Click(framework::Button* b) {
    // A fatal failure in a helper leaves only the helper. The calling test goes on after a null
    // button.
    ASSERT_NE(b, nullptr);
    engine::PointerEventData e;
    b->OnPointerClick(e);
}

// Adds to the shared UI fixture the menu's types and a log of the outcomes of the rate popup.
class PanelsTest : public store_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        static bool menuType = false;
        // The menu's class, and the publisher's privacy glue the privacy switch asks.
        if (!menuType) {
            managers::SceneManager::RegisterTypes();
            sv::Permissions::Internal_RuntimeInitialize();
        }
        menuType = true;
        // Drops whatever handler was there before, so that a request for the store page reaches
        // only the log.
        sv::Media::openStore.Clear();
        sv::Media::openStore += [this](const std::string&, const std::string&) { log.push_back("store"); };
        Events::RateAccepted += accepted;
        Events::RateCancelled += cancelled;
    }
    void TearDown() override {
        Events::RateAccepted -= accepted;
        Events::RateCancelled -= cancelled;
        sv::Media::openStore.Clear();
        // The instances go with this test's world.
        framework::TemplatesManager::Clear();
        // The base class goes last, after this class has let go of its handlers and templates.
        UiTest::TearDown();
    }
    std::vector<std::string> log;
    // Kept as members so that the very subscriber that was added can be removed again.
    framework::Event<int>::Subscriber accepted = framework::Event<int>::Subscriber::Lambda(
        this, [this](int stars) { log.push_back("accepted " + std::to_string(stars)); });
    framework::Event<>::Subscriber cancelled =
        framework::Event<>::Subscriber::Lambda(this, [this] { log.push_back("cancelled"); });
};

}  // namespace

// One popup instance plays all the cases. Each case enters the rate state anew, chooses stars,
// taps rate or close, and compares the log and the state that follows.
TEST_F(PanelsTest, RatePopupRules) {
    struct Case {
        const char* what;
        int stars;         // 0: no star chosen
        bool rate;         // tap the rate button
        float closeAfter;  // >0: tap close after this many seconds
        std::vector<std::string> expected;
        bool leaves;
    };
    // From four stars up the store page opens before the rating is reported; below that only the
    // rating is. Closing reports a cancellation even when stars were chosen, as in the last row.
    const Case cases[] = {
        {"three stars: thanks, no store page", 3, true, 0, {"accepted 3"}, true},
        {"four stars: the store page first", 4, true, 0, {"store", "accepted 4"}, true},
        {"five stars: the store page first", 5, true, 0, {"store", "accepted 5"}, true},
        {"one star", 1, true, 0, {"accepted 1"}, true},
        {"the rate button before any star does nothing", 0, true, 0, {}, false},
        {"the close button is dead for the first 4 s", 0, false, 3.5f, {}, false},
        {"closing once the ring has run down", 2, false, 4.2f, {"cancelled"}, true},
    };
    auto& rate = framework::TemplatesManager::Instantiate<popups::Rate>("Screens/rate");
    for (const Case& c : cases) {
        log.clear();
        // Two of the cases stay in the rate state, so each case starts from a reset and enters it
        // from another state.
        StatesManager::ResetForTests();
        StatesManager::ChangeState(State::Preload);
        StatesManager::ChangeState(State::Rate);
        ASSERT_TRUE(rate.isCreated()) << c.what << ": shown on RateState";
        Step(0.5f);
        ASSERT_EQ(rate.starsButtons.size(), 5u);
        EXPECT_FALSE(rate.rateButton->gameObject().activeSelf()) << c.what << ": hidden until a star is chosen";
        // Stars are counted from 1 and the buttons from 0.
        if (c.stars > 0) Click(rate.starsButtons[size_t(c.stars - 1)]);
        // Choosing a star lights all those before it too: three stars light indexes 0 to 2 and
        // leave 3 and 4 dark.
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(rate.starsButtons[i]->GetActivation(), int(i) < c.stars) << c.what << ", star " << i + 1;
        if (c.rate) {
            Step(0.4f);
            if (c.stars > 0) Click(rate.rateButton);
            else
                rate.OnRateUsButtonClicked();  // hidden, but were it tapped anyway
        }
        if (c.closeAfter > 0) {
            // Half a second has already passed since the popup was shown, so it is taken off: 4.2
            // becomes a step of 3.7, and 3.5 a step of 3.0.
            Step(c.closeAfter - 0.5f);
            Click(rate.closeButton);
        }
        EXPECT_EQ(log, c.expected) << c.what;
        // Time for the popup to hide. In the case of the early close this also shows that the
        // ignored tap does not take effect later.
        Step(0.5f);
        EXPECT_EQ(StatesManager::currentState, c.leaves ? State::Finish : State::Rate) << c.what;
        EXPECT_EQ(rate.isCreated(), !c.leaves) << c.what;
        // Hides the popup at once where a case left it open, so that the next one finds it hidden.
        rate.InstantHide();
    }
}

// Goes through the states in which the back key may or may not open the popup, and then through
// its two answers. The game speed is followed only in the game state.
TEST_F(PanelsTest, TheQuitPopupStopsGameTimeAndGivesItBack) {
    static bool timeManager = false;
    if (!timeManager) managers::TimeManager::Initialise();
    timeManager = true;
    auto& quit = framework::TemplatesManager::Instantiate<screens::Quit>("Screens/quit");
    StatesManager::ChangeState(State::Preload);
    Events::EscapeButtonClicked.Call();
    EXPECT_FALSE(quit.isCreated()) << "not over the loading screen";

    StatesManager::ChangeState(State::Game);
    struct Case {
        float speedBefore;
    };
    // The second speed is slow motion. With normal speed alone, a popup that set the speed to 1
    // instead of the remembered value would pass.
    for (Case c : {Case{1.0f}, Case{0.3f}}) {
        managers::TimeManager::ChangeGameSpeed(0.0f, c.speedBefore);
        Step(0.1f);
        ASSERT_FLOAT_EQ(engine::Time::timeScale(), c.speedBefore);
        Events::EscapeButtonClicked.Call();
        ASSERT_TRUE(quit.isCreated());
        Step(0.1f);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "game time stands still while it is up";
        Step(0.5f);
        EXPECT_FLOAT_EQ(quit.panelBackground->GetScale().x, 1.0f) << "its panel popped in on unscaled time";
        Events::EscapeButtonClicked.Call();  // the back key again closes it, as No does
        Step(0.3f);
        EXPECT_FALSE(quit.isCreated());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.speedBefore) << "the speed from before, slow motion included";
    }

    StatesManager::ChangeState(State::Store);
    Events::EscapeButtonClicked.Call();
    EXPECT_FALSE(quit.isCreated()) << "in the store the back key leads out of the store";

    StatesManager::ChangeState(State::Menu);
    Events::EscapeButtonClicked.Call();
    // Lets the panel finish popping in before its button is tapped.
    Step(0.8f);
    Click(quit.noButton);
    Step(0.3f);
    EXPECT_FALSE(quit.isCreated());
    // Checked before yes is tapped, so that the request seen further down comes from that tap.
    EXPECT_FALSE(engine::Runner::quitRequested());
    Events::EscapeButtonClicked.Call();
    Step(0.8f);
    Click(quit.yesButton);
    EXPECT_TRUE(engine::Runner::quitRequested()) << "yes saves and stops the loop";
    // Yes does not need the popup to close, so the test takes it down itself.
    quit.InstantHide();
}

// Opens and folds the column twice, with different entries available, and checks the place of each
// button and the height of the background.
TEST_F(PanelsTest, TheSettingsColumnHoldsWhatThisDeviceHas) {
    auto& menu = framework::TemplatesManager::Instantiate<screens::Menu>("Screens/menu");
    sv::Dialog* privacy = nullptr;
    struct Case {
        const char* what;
        bool privacyDialog;
        bool vibrationStays;  // greyed in place rather than left out
        // Neighbours are 90 apart. In the second row the step from -340 to -480 is 140, which is
        // the usual 90 plus the wider gap of 50.
        std::vector<float> positions;
    };
    // The wider gap (50) comes where the entries looked at reach the number shown: after
    // the last button when all take a place, before the last two when two are left out.
    const Case cases[] = {
        {"as authored: vibration greyed, privacy there", true, true, {-160, -250, -340, -430, -520, -610, -700}},
        {"without vibration and privacy: two fewer, 180 shorter", false, false, {-160, -250, -340, -480, -570}},
    };
    for (const Case& c : cases) {
        if (c.privacyDialog && !privacy)
            privacy = &framework::TemplatesManager::Instantiate<sv::Dialog>("Dialogs/privacy.dialog");
        // The dialog is looked up by name, so renaming it makes it missing without destroying it.
        // The name is not given back, so a case that needs the dialog has to come before this one.
        if (!c.privacyDialog && privacy) privacy->gameObject().SetName("NoPrivacyHere");
        menu.Show();
        auto* gear = menu.gameObject().GetComponentInChildren<entities::SettingsButton>(true);
        ASSERT_NE(gear, nullptr);
        ASSERT_EQ(gear->buttons.size(), 7u);
        // No controller is present, so the vibration switch is unavailable in both cases. This
        // flag decides whether it keeps its place or is left out, and it is set before the column
        // opens.
        for (auto* b : gear->buttons)
            if (auto* v = dynamic_cast<entities::VibrationButton*>(b)) v->greyWhenUnavailable = c.vibrationStays;
        EXPECT_EQ(gear->state, entities::SettingsButton::State::Closed);
        EXPECT_TRUE(gear->ShownButtons().empty()) << c.what << ": folded at first";

        Step(0.5f);
        Click(gear);
        Step(0.5f);
        EXPECT_EQ(gear->state, entities::SettingsButton::State::Opened);
        auto shown = gear->ShownButtons();
        ASSERT_EQ(shown.size(), c.positions.size()) << c.what;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_FLOAT_EQ(shown[i]->GetPositionY(), c.positions[i]) << c.what << ", button " << i;
            EXPECT_FLOAT_EQ(shown[i]->GetScale().x, 1.0f) << c.what << ", button " << i;
        }
        // The height follows the number of buttons: seven give 770 and five give 590.
        EXPECT_FLOAT_EQ(gear->background->GetHeight(), float(shown.size()) * 90.0f + 140.0f) << c.what;

        Click(gear);
        Step(0.5f);
        EXPECT_TRUE(gear->ShownButtons().empty()) << c.what << ": folded again";
        EXPECT_FLOAT_EQ(gear->background->GetHeight(), 74.0f);
        menu.InstantHide();
    }
}

// Compares a switch that works with one that is unavailable: the first flips its service and its
// icon with each tap, the second ignores the tap.
TEST_F(PanelsTest, SwitchesInTheColumnFlipTheirServiceAndIcon) {
    auto& menu = framework::TemplatesManager::Instantiate<screens::Menu>("Screens/menu");
    // A known start, so that the first tap must switch the music off.
    sv::Music::SetState(sv::Music::State::Enabled);
    menu.Show();
    Step(0.5f);
    auto* gear = menu.gameObject().GetComponentInChildren<entities::SettingsButton>(true);
    Click(gear);
    Step(0.5f);
    auto* music = menu.gameObject().GetComponentInChildren<entities::MusicButton>(true);
    auto* vibration = menu.gameObject().GetComponentInChildren<entities::VibrationButton>(true);
    // Gives an empty name when no sprite is shown, so a missing icon fails the comparison instead
    // of crashing.
    auto icon = [](entities::StatesButton* b) {
        const auto* s = b->icon->GetComponent<engine::Image>()->activeSprite();
        return s ? s->name : std::string();
    };
    EXPECT_EQ(icon(music), "icon.music.on");
    Click(music);
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Disabled);
    EXPECT_EQ(icon(music), "icon.music.off");
    Click(music);
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Enabled);
    EXPECT_EQ(icon(music), "icon.music.on");

    ASSERT_FALSE(sv::Vibration::IsAvailable()) << "no controller in a test";
    // The state is remembered rather than assumed, because the point is only that the tap leaves
    // it alone. The icon shows off whichever state it is.
    const auto before = sv::Vibration::state();
    Click(vibration);
    EXPECT_EQ(sv::Vibration::state(), before) << "a greyed switch does nothing";
    EXPECT_EQ(icon(vibration), "icon.vibration.off");
    EXPECT_LT(vibration->GetFade(), 0.5f) << "and looks dead";
    menu.InstantHide();
}
