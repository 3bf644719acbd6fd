/*
 * Checks how screens and popups are shown and hidden: which events they raise, when the caller's
 * action runs and when their buttons are locked. Show and Hide raise a start event at once, and
 * the finish events follow when the transition time has passed, or within the same call when that
 * time is zero. The tween manager is a module of the test world, so transitions advance only as
 * the tests step frames. A recorder turns the events into strings, which lets a test compare the
 * whole sequence. The last tests put a UI state machine on top, which shows and hides linked
 * presentations by state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/TweenManager.hpp"
#include "framework/entities/Button.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/presentations/Popup.hpp"
#include "framework/presentations/Screen.hpp"
#include "framework/states/BaseUIStateMachine.hpp"

using namespace vantor::framework;

namespace {

// Logs and state names use only the part after the last dot, so this type appears as "Shop".
class Shop : public Screen {
public:
    std::string_view TypeName() const override { return "Test.Screens.Shop"; }
};
class Title : public Screen {
public:
    std::string_view TypeName() const override { return "Test.Screens.Title"; }
};
class Quit : public Popup {
public:
    std::string_view TypeName() const override { return "Test.Popups.Quit"; }
};

// Records the presentation events as "Name(argument)".
class Recorder {
public:
    // Subscribing for exactly the recorder's lifetime matters because the delegates hold a pointer
    // to it; an event raised after its destruction would otherwise call into a dead object.
    Recorder() { Each(true); }
    ~Recorder() { Each(false); }
    std::vector<std::string> log;

private:
    // Removal receives a newly built delegate, not the one that was added, so it relies on two
    // delegates with the same object and method comparing equal.
    template <typename E, typename D>
    static void Hook(E& e, D d, bool on) {
        if (on) e += d;
        else
            e -= d;
    }
    // One list serves both directions, so an event added here is also unsubscribed by the
    // destructor.
    void Each(bool on) {
        Hook(Events::ScreenStartShowing, Method<&Recorder::ScreenStartShowing>(this), on);
        Hook(Events::ScreenFinishShowing, Method<&Recorder::ScreenFinishShowing>(this), on);
        Hook(Events::ScreenShowed, Method<&Recorder::ScreenShowed>(this), on);
        Hook(Events::ScreenStartHidding, Method<&Recorder::ScreenStartHidding>(this), on);
        Hook(Events::ScreenFinishHidding, Method<&Recorder::ScreenFinishHidding>(this), on);
        Hook(Events::ScreenHidden, Method<&Recorder::ScreenHidden>(this), on);
        Hook(Events::PopupStartShowing, Method<&Recorder::PopupStartShowing>(this), on);
        Hook(Events::PopupFinishShowing, Method<&Recorder::PopupFinishShowing>(this), on);
        Hook(Events::PopupShowed, Method<&Recorder::PopupShowed>(this), on);
        Hook(Events::PopupStartHidding, Method<&Recorder::PopupStartHidding>(this), on);
        Hook(Events::PopupFinishHidding, Method<&Recorder::PopupFinishHidding>(this), on);
        Hook(Events::PopupHidden, Method<&Recorder::PopupHidden>(this), on);
    }
    template <typename P>
    void Log(const char* what, P* p) {
        // The active state is read while the event is being raised, so the log also shows on which
        // side of the node's deactivation an event falls.
        log.push_back(std::string(what) + "(" + p->ClassName() + (p->gameObject().activeSelf() ? "" : ", inactive") + ")");
    }
    void ScreenStartShowing(Screen* s) { Log("ScreenStartShowing", s); }
    void ScreenFinishShowing(Screen* s) { Log("ScreenFinishShowing", s); }
    // This event passes just the name and no presentation, so its entry can't show whether the
    // node is active.
    void ScreenShowed(const std::string& n) { log.push_back("ScreenShowed(" + n + ")"); }
    void ScreenStartHidding(Screen* s) { Log("ScreenStartHidding", s); }
    void ScreenFinishHidding(Screen* s) { Log("ScreenFinishHidding", s); }
    void ScreenHidden(const std::string& n) { log.push_back("ScreenHidden(" + n + ")"); }
    void PopupStartShowing(Popup* p) { Log("PopupStartShowing", p); }
    void PopupFinishShowing(Popup* p) { Log("PopupFinishShowing", p); }
    void PopupShowed(const std::string& n) { log.push_back("PopupShowed(" + n + ")"); }
    void PopupStartHidding(Popup* p) { Log("PopupStartHidding", p); }
    void PopupFinishHidding(Popup* p) { Log("PopupFinishHidding", p); }
    void PopupHidden(const std::string& n) { log.push_back("PopupHidden(" + n + ")"); }
};

class PresentationTest : public ::testing::Test {
protected:
    // The tween manager is a single shared instance, so tweens left by an earlier test are dropped
    // first. Without adding it as a module, stepping the world would not move the transitions.
    void SetUp() override {
        engine::TweenManager::Instance().Clear();
        world.AddModule(engine::TweenManager::Instance());
    }
    // This runs before the world member is destroyed, so no tween is left that refers to its
    // nodes.
    void TearDown() override { engine::TweenManager::Instance().Clear(); }

    // Builds a presentation with one child button and remembers the button for Locked(). The
    // object is created inactive, so the times are set before anything is shown; a time of 0 means
    // no transition.
    template <typename P>
    P& Make(const char* name, float show, float hide) {
        auto& go = world.CreateObject(name, nullptr, false);
        auto& p = go.AddComponent<P>();
        p.showingAnimationTime = show;
        p.hidingAnimationTime = hide;
        auto& child = world.CreateObject(std::string(name) + ".ok", &go.transform());
        buttons.push_back(&child.AddComponent<Button>());
        return p;
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, since a product just under a whole number would
        // otherwise lose one: 0.1 s gives 6 frames and 0.3 s gives 18.
        for (int i = 0, n = int(s * 60.0f + 0.5f); i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    // True when none of the buttons from Make can be used. Buttons that a test adds itself are not
    // looked at, and an empty list would count as locked.
    bool Locked() const {
        for (auto* b : buttons)
            if (b->IsInteractable()) return false;
        return true;
    }
    engine::World world;
    std::vector<Button*> buttons;
};

TEST_F(PresentationTest, WithoutTransitionsTheEventsRunBackToBackInTheCall) {
    Recorder r;
    Shop& shop = Make<Shop>("shop", 0, 0);
    int actions = 0;
    shop.Show([&] { ++actions; });
    EXPECT_TRUE(shop.isCreated());
    EXPECT_EQ(r.log, (std::vector<std::string>{"ScreenStartShowing(Shop)", "ScreenFinishShowing(Shop)", "ScreenShowed(Shop)"}));
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(Locked());

    r.log.clear();
    shop.Show([&] { ++actions; });
    EXPECT_TRUE(r.log.empty()) << "showing a shown presentation raises nothing";
    EXPECT_EQ(actions, 2) << "but calls the action at once";

    // The node is already inactive when the finish event is raised, whereas the start event still
    // finds it active.
    shop.Hide([&] { ++actions; });
    EXPECT_EQ(r.log, (std::vector<std::string>{"ScreenStartHidding(Shop)", "ScreenFinishHidding(Shop, inactive)",
                                               "ScreenHidden(Shop)"}));
    EXPECT_EQ(actions, 3);
    EXPECT_FALSE(shop.gameObject().activeSelf());
    EXPECT_FALSE(Locked()) << "unlocked just before the node goes";

    r.log.clear();
    shop.Hide([&] { ++actions; });
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(actions, 3) << "hiding a hidden presentation does not call the action";
}

TEST_F(PresentationTest, TransitionsWaitAndLockTheButtonsMeanwhile) {
    Recorder r;
    Shop& shop = Make<Shop>("shop", 0.5f, 0.25f);
    std::vector<std::string> order;
    auto showed = Delegate<void(const std::string&)>::Lambda(&order, [&](const std::string&) { order.push_back("showed"); });
    Events::ScreenShowed += showed;
    shop.Show([&] { order.push_back("action"); });
    EXPECT_EQ(r.log, (std::vector<std::string>{"ScreenStartShowing(Shop)"}));
    EXPECT_TRUE(Locked());
    // This makes 27 frames of the 30 that the 0.5 s transition takes; the 6 after it bring the
    // total to 33 and past the end.
    Seconds(0.45f);
    EXPECT_EQ(r.log.size(), 1u);
    Seconds(0.1f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"ScreenStartShowing(Shop)", "ScreenFinishShowing(Shop)", "ScreenShowed(Shop)"}));
    EXPECT_EQ(order, (std::vector<std::string>{"showed", "action"})) << "the caller's action comes last";
    EXPECT_FALSE(Locked());
    // The delegate captures the local list by reference, so it has to go before the test returns.
    Events::ScreenShowed -= showed;

    r.log.clear();
    bool hidden = false;
    shop.Hide([&] { hidden = true; });
    EXPECT_EQ(r.log, (std::vector<std::string>{"ScreenStartHidding(Shop)"}));
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(shop.gameObject().activeSelf());
    // 18 frames are enough for the 0.25 s transition, which takes 15.
    Seconds(0.3f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"ScreenStartHidding(Shop)", "ScreenFinishHidding(Shop, inactive)",
                                               "ScreenHidden(Shop)"}));
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(Locked());
}

TEST_F(PresentationTest, HidingDuringTheShowingTransitionCancelsItsFinish) {
    Recorder r;
    Shop& shop = Make<Shop>("shop", 0.5f, 0.25f);
    bool shownAction = false;
    shop.Show([&] { shownAction = true; });
    // Hiding starts at 0.2 s and ends at 0.45 s, while showing would have finished at 0.5 s. The
    // check at 0.4 s is therefore still within the hiding, and the final one at 0.9 s lies past
    // both ends, so a showing finish that was not cancelled would be in the log.
    Seconds(0.2f);
    shop.Hide();
    EXPECT_EQ(r.log, (std::vector<std::string>{"ScreenStartShowing(Shop)", "ScreenStartHidding(Shop)"}));
    EXPECT_TRUE(Locked());
    Seconds(0.2f);
    EXPECT_TRUE(Locked()) << "still hiding";
    Seconds(0.5f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"ScreenStartShowing(Shop)", "ScreenStartHidding(Shop)",
                                               "ScreenFinishHidding(Shop, inactive)", "ScreenHidden(Shop)"}));
    EXPECT_FALSE(shownAction);
    EXPECT_FALSE(Locked());
}

TEST_F(PresentationTest, ContentStaysUsableWhileShowingWhenAskedButIsLockedWhileHiding) {
    Shop& shop = Make<Shop>("shop", 0.5f, 0.5f);
    // The flag affects only the showing transition; Hide locks the content regardless.
    shop.shouldLockContentOnStartShowing = false;
    shop.Show();
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(shop.IsContentLocked());
    // Waits out the 0.5 s transition, so that Hide starts from a fully shown screen.
    Seconds(0.6f);
    shop.Hide();
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(shop.IsContentLocked());
}

TEST_F(PresentationTest, ButtonsAreCollectedOnEveryShowAndAllComeBackOnUnlock) {
    Shop& shop = Make<Shop>("shop", 0.5f, 0);
    auto& later = world.CreateObject("later", &shop.transform(), false);
    Button& hiddenButton = later.AddComponent<Button>();
    // Unlocking does not restore the earlier state of a button: this one comes back enabled
    // although it was disabled before Show.
    hiddenButton.DisableInteractions();  // disabled before the lock
    shop.Show();
    EXPECT_EQ(shop.interactableButtons().size(), 2u) << "inactive buttons count";
    Seconds(0.6f);
    EXPECT_TRUE(hiddenButton.IsInteractable()) << "unlocking enables every collected button";
    // The hiding time is 0, so the screen is fully hidden when the next button is added. The
    // second Show then gathers the button from Make, the inactive one and the new one.
    shop.Hide();
    auto& added = world.CreateObject("added", &shop.transform());
    added.AddComponent<Button>();
    shop.Show();
    EXPECT_EQ(shop.interactableButtons().size(), 3u) << "buttons added at run time are collected";
}

TEST_F(PresentationTest, PopupsRaiseTheirOwnEventsAndInstantFormsSkipTheWait) {
    Recorder r;
    Quit& quit = Make<Quit>("quit", 1.0f, 1.0f);
    quit.Show();
    Seconds(1.1f);
    // The popup has a hiding time of 1 s, yet all three hiding events must be in the log without
    // another frame.
    quit.InstantHide();
    EXPECT_EQ(r.log, (std::vector<std::string>{"PopupStartShowing(Quit)", "PopupFinishShowing(Quit)", "PopupShowed(Quit)",
                                               "PopupStartHidding(Quit)", "PopupFinishHidding(Quit, inactive)",
                                               "PopupHidden(Quit)"}));
    // Shown at once means shown: the node is active when its events say so, and its
    // buttons answer.
    r.log.clear();
    quit.InstantShow();
    EXPECT_TRUE(quit.isCreated());
    EXPECT_TRUE(quit.gameObject().activeInHierarchy());
    EXPECT_EQ(r.log, (std::vector<std::string>{"PopupStartShowing(Quit)", "PopupFinishShowing(Quit)", "PopupShowed(Quit)"}));
    EXPECT_FALSE(Locked());
    // Leaves the popup hidden, so that the first Toggle shows it and the second hides it.
    quit.InstantHide();

    r.log.clear();
    quit.Toggle(nullptr);
    // A popup counts as created as soon as showing begins, although its transition still has a
    // second to run. After the second Toggle, that state ends only when the hiding transition is
    // over, hence the wait.
    EXPECT_TRUE(quit.isCreated());
    quit.Toggle(nullptr);
    Seconds(1.1f);
    EXPECT_FALSE(quit.isCreated());
}

class UiMachineTest : public PresentationTest {
protected:
    // The types are registered before a test constructs its state machine, because the machine
    // takes its screen and popup names from them. The base SetUp must be called explicitly, as
    // this override replaces it.
    void SetUp() override {
        PresentationTest::SetUp();
        NodeTypes::Register<Title>("Test.Screens.Title");
        NodeTypes::Register<Shop>("Test.Screens.Shop");
        NodeTypes::Register<Quit>("Test.Popups.Quit");
    }
};

TEST_F(UiMachineTest, ScreensAndPopupsBecomeLinkedStates) {
    BaseUIStateMachine ui;
    EXPECT_EQ(ui.GetScreenNames(), (std::vector<std::string>{"Title", "Shop"}));
    EXPECT_EQ(ui.GetPopupNames(), (std::vector<std::string>{"Quit"}));

    Title& title = Make<Title>("title", 0, 0);
    Shop& shop = Make<Shop>("shop", 0, 0);
    Quit& quit = Make<Quit>("quit", 0, 0);
    // A state exists for each registered type, but it needs a node to show, so linking comes
    // before Init.
    ui.LinkToState(title);
    ui.LinkToState(shop);
    ui.LinkToState(quit);
    std::vector<std::string> told;
    // Each entry pairs the current screen with the open popup after the change, "null" standing
    // for no popup: ShowPopup gives "Title>Quit", and moving to the shop gives "Shop>null". Init
    // adds no entry.
    ui.stateChanging = [&](const std::string& from, const std::string& to) { told.push_back(from + ">" + to); };

    ui.Init("Title");
    EXPECT_TRUE(title.isCreated());
    ui.ShowPopup<Quit>();
    EXPECT_TRUE(quit.isCreated());
    ui.ChangeScreen<Shop>();
    EXPECT_FALSE(quit.isCreated()) << "changing the screen closes the popups";
    EXPECT_FALSE(title.isCreated());
    EXPECT_TRUE(shop.isCreated());
    ui.BackToPreviousScreen();
    EXPECT_TRUE(title.isCreated());
    EXPECT_FALSE(shop.isCreated());
    EXPECT_EQ(told, (std::vector<std::string>{"Title>Quit", "Shop>null", "Title>null"}));
}

TEST_F(UiMachineTest, LinkingAnUnknownPresentationAndClosingNoPopupAreReported) {
    BaseUIStateMachine ui;
    // This type is never registered, so the state machine has no state for it and linking must
    // throw.
    class Stray : public Screen {
    public:
        std::string_view TypeName() const override { return "Test.Screens.Stray"; }
    };
    auto& go = world.CreateObject("stray", nullptr, false);
    auto& stray = go.AddComponent<Stray>();
    try {
        ui.LinkToState(stray);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Link is impossible. There is no state Stray");
    }
    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view m) { warnings.emplace_back(m); });
    ui.ClosePopup();
    // The sink writes into a local vector, so it is taken out before that vector goes away.
    engine::Log::SetSink(nullptr);
    EXPECT_EQ(warnings, (std::vector<std::string>{"Cannot close popup"}));
}

}  // namespace
