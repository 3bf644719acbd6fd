#pragma once
// Game controllers (SDL's game-controller API behind engine types). The south face
// button and the right trigger are the one finger, Start and B the back key; they reach
// engine::Input as pointer and key events, so a controller needs no code of its own in
// the game and a recorded session replays without one. Controllers come and go while
// the game runs; rumble goes to every connected one that can.
#include <cstdint>

namespace engine {

class GameControllers {
public:
    // Opens SDL's controller subsystem and every controller already connected; false
    // (and no controllers, quietly) when SDL cannot. Safe to call more than once.
    static bool Open();
    static void Close();
    static bool opened();

    // Connected controllers, and how many of them can rumble.
    static int Count();
    static int RumbleCount();
    // Grows on every plug and unplug, so a display of the live input can redraw once.
    static uint32_t generation();

    // Strengths 0..1 for the low- and high-frequency motors, for `milliseconds`.
    // False when no connected controller took it.
    static bool Rumble(float lowFrequency, float highFrequency, uint32_t milliseconds);

    // Plugs in a software controller (SDL's virtual joystick) that can rumble: for demos
    // and screen tests on machines with no pad. False when controllers are not open.
    static bool AttachVirtual();

    // Trigger travel (0..1) that presses, and the lower one that lets go again, so a
    // trigger resting near the middle does not chatter.
    static constexpr float triggerPress = 0.5f;
    static constexpr float triggerRelease = 0.3f;
};

}  // namespace engine
