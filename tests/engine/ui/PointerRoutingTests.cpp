/*
 * Checks which object receives a pointer and in what order its events arrive. RoutingScene puts a
 * button over a full-screen layer, and a Recorder on each writes its events to the shared g_log,
 * which tests read and empty through Take. Some tests send pointers through HandlePointer or the
 * Input queue, others only ask Raycast for the receiver. A test that adds or changes objects calls
 * Layout again before it points at them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"

using namespace engine;
using uitest::UiScene;

namespace {

// Shared by every Recorder in this file, so events of one test would reach the next if the
// RoutingScene constructor did not clear it.
std::vector<std::string> g_log;

// Writes "object:event" for every pointer event it gets.
class Recorder : public Component, public IPointerHandler {
public:
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    // The suffix tells a release that can still become a click from one that came after the
    // pointer slid away.
    void OnPointerUp(PointerEventData& d) override { Note(d.eligibleForClick ? "up" : "up-outside"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnSelect(PointerEventData&) override { Note("select"); }

private:
    // Entries are told apart by object name only, so objects in one scene need different names.
    void Note(const char* what) { g_log.push_back(gameObject().name() + ":" + what); }
};

// The usual screen: a full-screen transparent layer under a button in the middle.
struct RoutingScene : UiScene {
    RectTransform* layer;
    RectTransform* button;

    RoutingScene() : UiScene(540, 960) {
        g_log.clear();
        // The layer is added before the button, because later siblings lie on top and take the
        // pointer first.
        layer = &Add("layer", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // A fully transparent image still catches pointers, which is what lets the layer receive
        // every tap that misses the button.
        layer->gameObject().AddComponent<Image>().color = Color::Clear();
        layer->gameObject().AddComponent<Recorder>();
        button = &Add("button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
        button->gameObject().AddComponent<Image>();
        button->gameObject().AddComponent<Recorder>();
        // The rectangles must be laid out before a test can point at them.
        ui.Layout();
    }

    // Window pixels at 540x960: the button spans x 170..370, y 430..530.
    void Press(Vector2 p) { ui.HandlePointer(PointerPhase::Down, p); }
    void Move(Vector2 p) { ui.HandlePointer(PointerPhase::Move, p); }
    void Release(Vector2 p) { ui.HandlePointer(PointerPhase::Up, p); }
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
    // Copying and then clearing means that the next comparison sees only the events sent after
    // this call.
    std::vector<std::string> Take() {
        auto out = g_log;
        g_log.clear();
        return out;
    }
};

using Log = std::vector<std::string>;
const Vector2 kOnButton{270, 480};
const Vector2 kOffButton{270, 800};

}  // namespace

TEST(PointerRouting, ButtonTakesATapAndTheLayerGetsTheRest) {
    RoutingScene s;
    s.Tap(kOnButton);
    EXPECT_EQ(s.Take(), (Log{"button:enter", "button:down", "button:select", "button:up", "button:click"}));
    s.Tap(kOffButton);
    // Releasing does not end the hover, so the second tap begins with the exit from the button the
    // first tap left entered.
    EXPECT_EQ(s.Take(), (Log{"button:exit", "layer:enter", "layer:down", "layer:select", "layer:up", "layer:click"}));
}

TEST(PointerRouting, ClickOnlyWhenReleasedOverThePressedReceiver) {
    RoutingScene s;
    s.Press(kOnButton);
    s.Move(kOffButton);
    s.Release(kOffButton);
    // Up goes to the button that got the down; nobody gets a click.
    EXPECT_EQ(s.Take(), (Log{"button:enter", "button:down", "button:select", "button:exit", "layer:enter",
                             "button:up-outside"}));

    // Sliding off and coming back before the release still gives a click. The enter and exit
    // events on the way are left out of the check.
    s.Press(kOnButton);
    s.Move(kOffButton);
    s.Move(kOnButton);
    s.Release(kOnButton);
    auto log = s.Take();
    // Without this stop, a log with fewer than two entries would make the index below wrap round.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "button:up");
    EXPECT_EQ(log.back(), "button:click");
}

TEST(PointerRouting, TopmostReceiverWins) {
    RoutingScene s;
    // A later sibling overlapping the button's right half draws over it.
    auto& badge = s.Add("badge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 200});
    badge.gameObject().AddComponent<Image>();
    badge.gameObject().AddComponent<Recorder>();
    s.ui.Layout();
    s.Tap({300, 480});
    EXPECT_EQ(s.Take(), (Log{"badge:enter", "badge:down", "badge:select", "badge:up", "badge:click"}));
    s.Tap({200, 480});
    EXPECT_EQ(s.Take().back(), "button:click");
}

TEST(PointerRouting, HitsOnChildrenWithoutHandlersGoToTheParent) {
    RoutingScene s;
    auto& label = s.Add("label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, s.button);
    label.gameObject().AddComponent<Image>();
    s.ui.Layout();
    GameObject* raw = nullptr;
    // Raycast returns the nearest object up the hierarchy that handles pointers, and the second
    // argument reports the object that was actually hit.
    EXPECT_EQ(s.ui.Raycast(kOnButton, &raw), &s.button->gameObject());
    EXPECT_EQ(raw, &label.gameObject());
}

TEST(PointerRouting, CanvasGroupsAndInactiveObjects) {
    // The setup is a plain function pointer, so the lambdas cannot capture and must reach
    // everything through the scene they are given.
    struct Case {
        const char* name;
        void (*setup)(RoutingScene&);
        const char* receiver;  // null: nobody
    };
    // Two outcomes have to stay apart. An inactive object, a disabled image or one that is no
    // raycast target lets the pointer through to the layer. A non-interactable group or a disabled
    // handler still stops it, so nobody gets it, not even the layer below.
    const Case cases[] = {
        {"plain", [](RoutingScene&) {}, "button"},
        {"group passes pointers through",
         [](RoutingScene& s) {
             auto& cover = s.Add("cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
             cover.gameObject().AddComponent<Image>();
             cover.gameObject().AddComponent<Recorder>();
             // The cover has an image and a handler and lies on top, so this flag alone makes the
             // difference from the next case.
             cover.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
         },
         "button"},
        {"blocking cover takes them",
         [](RoutingScene& s) {
             auto& cover = s.Add("cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
             cover.gameObject().AddComponent<Image>();
             cover.gameObject().AddComponent<Recorder>();
         },
         "cover"},
        {"non-interactable group swallows",
         [](RoutingScene& s) { s.button->gameObject().AddComponent<CanvasGroup>().interactable = false; }, nullptr},
        {"non-interactable parent swallows",
         [](RoutingScene& s) {
             auto& holder = s.Add("holder", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
             // The group sits on the button's parent, which shows that the flag reaches down to
             // children.
             holder.gameObject().AddComponent<CanvasGroup>().interactable = false;
             s.button->transform().SetParent(&holder.transform(), false);
         },
         nullptr},
        {"inactive button", [](RoutingScene& s) { s.button->gameObject().SetActive(false); }, "layer"},
        {"disabled image", [](RoutingScene& s) { s.button->GetComponent<Image>()->SetEnabled(false); }, "layer"},
        {"not a raycast target", [](RoutingScene& s) { s.button->GetComponent<Image>()->raycastTarget = false; },
         "layer"},
        {"disabled handler",
         [](RoutingScene& s) { s.button->GetComponent<Recorder>()->SetEnabled(false); }, nullptr},
        {"transparent button still takes pointers",
         [](RoutingScene& s) { s.button->GetComponent<Image>()->color = Color::Clear(); }, "button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoutingScene s;
        c.setup(s);
        s.ui.Layout();
        GameObject* got = s.ui.Raycast(kOnButton);
        // A missing receiver stops here with a clear message; in the comparison below, null counts
        // as "nobody".
        if (c.receiver) {
            ASSERT_NE(got, nullptr) << "expected " << c.receiver;
        }
        EXPECT_EQ(got ? got->name() : std::string("nobody"), c.receiver ? c.receiver : "nobody");
    }
}

TEST(PointerRouting, FrameEventsFromInputAreRoutedInTheUpdatePhase) {
    RoutingScene s;
    // Pushed events wait until BeginFrame takes them over and the update routes them, so the calls
    // must keep this order. HandlePointer is not called by the test itself.
    Input::PushPointer(PointerPhase::Down, kOffButton);
    Input::PushPointer(PointerPhase::Up, kOffButton);
    Input::BeginFrame();
    s.world.RunUpdate();
    EXPECT_EQ(s.Take().back(), "layer:click");
    // A repeated down while held (space bar repeat) is not a second press.
    Input::PushPointer(PointerPhase::Down, kOnButton);
    Input::PushPointer(PointerPhase::Down, kOnButton);
    Input::BeginFrame();
    s.world.RunUpdate();
    auto log = s.Take();
    // Both downs arrive in the same frame with no up between them, and only the first may reach
    // the button.
    EXPECT_EQ(std::count(log.begin(), log.end(), "button:down"), 1);
}

TEST(PointerRouting, HighDensityDrawablesMapWindowPixels) {
    RoutingScene s;
    // The drawable has twice the window's pixels; pointers still come in window pixels.
    s.ui.SetDrawableSize(1080, 1920);
    s.ui.Layout();
    EXPECT_EQ(s.ui.Raycast(kOnButton), &s.button->gameObject());
    // The left edge is at 170 in window pixels but at 340 in drawable pixels. A pointer at 175
    // would miss the button if it were not converted first, and 165 shows that the edge has not
    // moved.
    EXPECT_EQ(s.ui.Raycast({175, 480}), &s.button->gameObject());
    EXPECT_EQ(s.ui.Raycast({165, 480}), &s.layer->gameObject());
}
