// Controllers through SDL's virtual joystick: the same events a plugged-in pad sends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/platform/GameControllers.hpp"
#include "SdlGameControllers.hpp"

namespace {

using engine::GameControllers;
using engine::Input;
using engine::InputEvent;
using engine::PointerPhase;

struct Motors {
    Uint16 low = 0, high = 0;
    int calls = 0;
};

// SDL hands back the description's userdata here, which Plug() points at the fixture's motors_;
// returning 0 reports success.
int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* m = static_cast<Motors*>(userdata);
    m->low = low;
    m->high = high;
    ++m->calls;
    return 0;
}

class GameControllersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads the variable when it starts video, so it has to be set before Open(); the
        // dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(GameControllers::Open());
        Input::Reset();
    }
    void TearDown() override {
        // Handles are closed before their devices are detached, and Close() comes after everything
        // that still calls SDL.
        for (SDL_Joystick* j : sticks_) SDL_JoystickClose(j);
        for (int index : attached_) SDL_JoystickDetachVirtual(index);
        GameControllers::Close();
    }

    // Plugs in a virtual pad; returns its joystick to move its buttons and axes.
    SDL_Joystick* Plug() {
        SDL_VirtualJoystickDesc d;
        // Clears the fields not set below, so SDL finds no stray callbacks or masks in them.
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // As many axes and buttons as SDL's controller enums have, so a test can use those enum
        // values as the raw numbers it moves.
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.Rumble = &RecordRumble;
        d.userdata = &motors_;
        int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached_.push_back(index);
        SDL_Joystick* j = SDL_JoystickOpen(index);
        sticks_.push_back(j);
        // Delivers the event for the new device, so the pad is already counted when Plug()
        // returns.
        Pump();
        return j;
    }
    void Unplug(SDL_Joystick* j) {
        // Read while the handle is still open. The instance id stays with the device, while device
        // indexes shift as devices come and go, so the search below goes by id.
        SDL_JoystickID id = SDL_JoystickInstanceID(j);
        for (size_t i = 0; i < sticks_.size(); ++i)
            if (sticks_[i] == j) {
                SDL_JoystickClose(j);
                sticks_.erase(sticks_.begin() + std::ptrdiff_t(i));
                break;
            }
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                // Keeps TearDown() from detaching the device a second time.
                attached_.clear();
            }
        Pump();
    }
    // Lets SDL turn the pad's state into events and hands them to the controllers.
    static void Pump() {
        // Setting a virtual button or axis only stores the value; the updates turn it into events,
        // which the loop then passes on until the queue is empty.
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) engine::sdl::HandleControllerEvent(e);
    }
    // What the frame would take in, as short words ("down", "up", "key Escape").
    static std::vector<std::string> Taken() {
        std::vector<std::string> out;
        for (const InputEvent& e : Input::pending())
            out.push_back(e.kind == InputEvent::Kind::Key ? "key " + e.key
                          : e.phase == PointerPhase::Down ? "down"
                          : e.phase == PointerPhase::Up   ? "up"
                                                          : "move");
        // Ends the frame's intake, so the next call lists only what came later.
        Input::BeginFrame();
        return out;
    }

    Motors motors_;
    std::vector<int> attached_;
    std::vector<SDL_Joystick*> sticks_;
};

TEST_F(GameControllersTest, FaceButtonTriggerAndBackButtonsDriveTheFingerAndTheBackKey) {
    SDL_Joystick* pad = Plug();
    ASSERT_EQ(GameControllers::Count(), 1);
    using V = std::vector<std::string>;
    auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        Pump();
    };
    // A virtual pad's trigger spans the whole raw axis; SDL maps it to 0..32767.
    auto trigger = [&](float travel) {
        // Travel 0 gives -32768 and 1 gives 32767, the ends of Sint16; 0.6 gives 6553, which SDL
        // turns into about 19660 of 32767.
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Sint16(travel * 65535.0f - 32768.0f));
        Pump();
    };
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Taken(), V{"down"});
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(Taken(), V{"up"});

    // The trigger presses past half travel and lets go only well below it.
    trigger(0.6f);
    EXPECT_EQ(Taken(), V{"down"});
    trigger(0.4f);
    EXPECT_EQ(Taken(), V{});
    trigger(0.1f);
    EXPECT_EQ(Taken(), V{"up"});

    // A and the trigger together are one finger: up only with the last of them.
    button(SDL_CONTROLLER_BUTTON_A, true);
    trigger(1.0f);
    button(SDL_CONTROLLER_BUTTON_A, false);
    // Three changes, one event: the trigger adds no second "down", and letting go of A gives no
    // "up" while the trigger is held.
    EXPECT_EQ(Taken(), V{"down"});
    trigger(0.0f);
    EXPECT_EQ(Taken(), V{"up"});

    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_B, false);
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_X, true);
    // B and Start give one key each, on the press; B's release and X give nothing.
    EXPECT_EQ(Taken(), (V{"key Escape", "key Escape"}));
}

TEST_F(GameControllersTest, PluggingAndUnpluggingIsFollowedAndAPulledPadLetsGo) {
    EXPECT_EQ(GameControllers::Count(), 0);
    const uint32_t before = GameControllers::generation();
    SDL_Joystick* pad = Plug();
    EXPECT_EQ(GameControllers::Count(), 1);
    EXPECT_NE(GameControllers::generation(), before);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    Pump();
    EXPECT_EQ(Taken(), std::vector<std::string>{"down"});
    const uint32_t plugged = GameControllers::generation();
    // A is still held here, so the "up" below can come only from the removal.
    Unplug(pad);
    EXPECT_EQ(GameControllers::Count(), 0);
    EXPECT_NE(GameControllers::generation(), plugged);
    EXPECT_EQ(Taken(), std::vector<std::string>{"up"}) << "a racer held by a pulled-out pad would never let go";
}

TEST_F(GameControllersTest, RumbleReachesThePadsMotorsAndNothingWithoutAPad) {
    EXPECT_FALSE(GameControllers::Rumble(1.0f, 1.0f, 100));
    Plug();
    EXPECT_EQ(GameControllers::RumbleCount(), 1);
    EXPECT_TRUE(GameControllers::Rumble(1.0f, 0.5f, 100));
    EXPECT_EQ(motors_.calls, 1);
    EXPECT_EQ(motors_.low, 65535);
    // Half of 65535 is 32767.5, rounded up.
    EXPECT_EQ(motors_.high, 32768);
    EXPECT_TRUE(GameControllers::Rumble(-2.0f, 3.0f, 10));
    EXPECT_EQ(motors_.low, 0) << "strengths are clamped";
    EXPECT_EQ(motors_.high, 65535);
}

}  // namespace
