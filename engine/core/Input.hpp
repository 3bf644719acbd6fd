#pragma once
// The single pointer and the few keys the game reads. The mouse's left button, the
// first touch and the space bar all drive the same pointer; Escape is the back key.
// Platforms (window, headless script) push events; the frame reads them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

enum class PointerPhase : uint8_t { Down,
                                    Up,
                                    Move };

struct InputEvent {
    enum class Kind : uint8_t { Pointer,
                                Key } kind = Kind::Pointer;
    PointerPhase phase = PointerPhase::Move;
    Vector2 position{0.0f};  // window pixels, origin top left
    std::string key;         // "Escape", "Space", "F11", ...
};

class Input {
public:
    // Platform side.
    static void Push(const InputEvent& e);
    static void PushPointer(PointerPhase phase, Vector2 windowPixels);
    static void PushKey(std::string name);
    // Called once per frame before anything reads input: applies what was pushed.
    static void BeginFrame();
    static void Reset();
    // What was pushed since the last BeginFrame (a recorder writes it down).
    static const std::vector<InputEvent>& pending() { return s_.queue; }
    // Window size in pixels, so positions can be converted (set by the platform).
    static void SetScreenSize(int width, int height);

    // Game side: this frame's view.
    static bool GetPointer() { return s_.held; }
    static bool GetPointerDown() { return s_.down; }
    static bool GetPointerUp() { return s_.up; }
    // Window pixels, origin top left.
    static Vector2 pointerPosition() { return s_.position; }
    static bool GetKeyDown(const std::string& name);
    static const std::vector<InputEvent>& events() { return s_.frameEvents; }
    static int screenWidth() { return s_.width; }
    static int screenHeight() { return s_.height; }

private:
    struct State {
        std::vector<InputEvent> queue, frameEvents;
        bool held = false, down = false, up = false;
        Vector2 position{0.0f};
        int width = 540, height = 960;
    };
    static State s_;
};

}  // namespace engine
