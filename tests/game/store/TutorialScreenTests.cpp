// The how-to-play screen: the menu's tutorial button opens it, the got-it button goes
// back to the menu (without a new level), and the got-it pulse holds still under a
// finger and goes on when the finger slides off or the window loses its focus.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "game/Events.hpp"
#include "game/entities/ui/TutorialButton.hpp"
#include "game/managers/SceneManager.hpp"
#include "game/screens/Menu.hpp"
#include "game/screens/Tutorial.hpp"
#include "tests/game/store/UiFixture.hpp"

namespace {

using namespace vantor::application;
using managers::StatesManager;
using State = StatesManager::State;

int g_resets = 0;
void CountReset() { ++g_resets; }

class TutorialScreenTest : public store_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        static bool once = false;
        if (!once) {
            once = true;
            managers::SceneManager::RegisterTypes();
        }
        menu = &vantor::framework::TemplatesManager::Instantiate<screens::Menu>("Screens/menu");
        tutorial = &vantor::framework::TemplatesManager::Instantiate<screens::Tutorial>("Screens/tutorial");
        StatesManager::ChangeState(State::Menu);
        Step(0.4f);
        g_resets = 0;
        Events::PreReset += vantor::framework::Function<&CountReset>();
    }
    void TearDown() override {
        Events::PreReset -= vantor::framework::Function<&CountReset>();
        menu->Unsubscribe();
        tutorial->Unsubscribe();
        UiTest::TearDown();
    }
    // The largest and smallest scale of the got-it button over `seconds`.
    std::pair<float, float> ScaleRange(float seconds) {
        float lo = 1e9f, hi = -1e9f;
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Step(1.0f / 60.0f);
            float s = tutorial->gotItButton->transform().localScale().x;
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
        return {lo, hi};
    }
    bool Shown() const { return tutorial->gameObject().activeSelf(); }

    screens::Menu* menu = nullptr;
    screens::Tutorial* tutorial = nullptr;
    engine::PointerEventData pointer;
};

TEST_F(TutorialScreenTest, TheMenuButtonOpensItAndGotItGoesBackWithoutANewLevel) {
    ASSERT_FALSE(Shown());
    engine::Transform* button = menu->transform().Find("TutorialButton");
    ASSERT_NE(button, nullptr);
    button->gameObject().GetComponent<vantor::framework::Button>()->OnPointerClick(pointer);
    Step(0.4f);
    EXPECT_EQ(StatesManager::currentState, State::Tutorial);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(menu->gameObject().activeSelf());
    // It pops in from nothing.
    EXPECT_NEAR(tutorial->gotItButton->transform().localScale().x, 1.0f, 0.05f);

    tutorial->gotItButton->OnPointerDown(pointer);
    tutorial->gotItButton->OnPointerUp(pointer);
    tutorial->gotItButton->OnPointerClick(pointer);
    Step(0.4f);
    EXPECT_EQ(StatesManager::currentState, State::Menu);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(menu->gameObject().activeSelf());
    EXPECT_EQ(g_resets, 0) << "back from the tutorial the level is the same";
}

TEST_F(TutorialScreenTest, ThePulseHoldsStillUnderAFingerAndGoesOnWhenItLeaves) {
    StatesManager::ChangeState(State::Tutorial);
    Step(0.4f);
    auto* b = tutorial->gotItButton;
    // Two beats to 1.1 every 1.5 s or so.
    auto [lo, hi] = ScaleRange(2.2f);
    EXPECT_NEAR(hi, entities::TutorialButton::pulseScale, 0.02f);
    EXPECT_NEAR(lo, 1.0f, 0.02f);

    b->OnPointerDown(pointer);
    const float held = b->transform().localScale().x;
    auto [heldLo, heldHi] = ScaleRange(2.2f);
    EXPECT_FLOAT_EQ(heldLo, held);
    EXPECT_FLOAT_EQ(heldHi, held);

    b->OnPointerExit(pointer);
    EXPECT_GT(ScaleRange(2.2f).second, 1.05f) << "the finger slid off: it pulses again";

    // Pressed, then the window goes to the background: the press is dropped, the pulse
    // goes on.
    b->OnPointerDown(pointer);
    b->OnApplicationFocus(false);
    EXPECT_FALSE(b->isPressed());
    EXPECT_GT(ScaleRange(2.2f).second, 1.05f);
}

}  // namespace
