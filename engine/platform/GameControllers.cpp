/*
 * Turns connected pads into the game's one pointer and its back key through SDL. Open starts the
 * subsystem and adds the pads already present; HandleControllerEvent then adds or removes pads and
 * passes the A button and right trigger through SetFinger and Press to Input. All of it works on
 * the one State behind S(), where a shared count merges presses from several pads. Without a
 * successful Open, events are left unhandled and AttachVirtual refuses.
 */
#include "engine/platform/GameControllers.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "SdlGameControllers.hpp"

namespace engine {
namespace {

struct Pad {
    SDL_GameController* controller;
    // The instance id stays with a pad while it is connected, whereas a device index can shift as
    // others come and go.
    SDL_JoystickID id;
    // The last state passed on for each control, so that a repeated event is not counted twice.
    bool south = false, trigger = false;
};

struct State {
    bool opened = false;
    std::vector<Pad> pads;
    uint32_t generation = 0;
    // Presses held across every controller: the finger goes down on the first and up
    // with the last, so A and the trigger together are still one finger.
    int held = 0;
};

State& S() {
    static State s;
    return s;
}

// The pointer leads into the vector, so it holds only until the next Add or Remove.
Pad* Find(SDL_JoystickID id) {
    for (Pad& p : S().pads)
        if (p.id == id) return &p;
    return nullptr;
}

// Takes a device index, not an instance id, and skips joysticks SDL has no controller mapping for.
void Add(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad opened by Open or AttachVirtual is announced again by its own added event.
    if (Find(id)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning(std::string("a game controller could not be opened: ") + SDL_GetError());
        return;
    }
    S().pads.push_back({c, id});
    ++S().generation;
    const char* name = SDL_GameControllerName(c);
    Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

// With A and the trigger, the count goes 0 to 1 (Down sent), 2, 1, then 0 (Up sent).
void Press(bool down) {
    State& s = S();
    if (down) {
        if (s.held++ == 0) Input::PushPointer(PointerPhase::Down, Input::pointerPosition());
    } else if (s.held > 0) {
        if (--s.held == 0) Input::PushPointer(PointerPhase::Up, Input::pointerPosition());
    }
}

// Only a change reaches Press, which keeps its count balanced.
void SetFinger(bool& flag, bool down) {
    if (flag == down) return;
    flag = down;
    Press(down);
}

void Remove(SDL_JoystickID id) {
    State& s = S();
    auto it = std::find_if(s.pads.begin(), s.pads.end(), [id](const Pad& p) { return p.id == id; });
    if (it == s.pads.end()) return;
    // A controller pulled out mid-press lets go, or the racer would hold forever.
    SetFinger(it->south, false);
    // Both releases come before the erase, since the flags live inside the pad.
    SetFinger(it->trigger, false);
    SDL_GameControllerClose(it->controller);
    s.pads.erase(it);
    ++s.generation;
    Log::Info("game controller disconnected");
}

// Rounds to the nearest step of SDL's 16-bit range: 0.5 gives 32768, and anything from 1 up gives
// 65535.
uint16_t Motor(float v) { return static_cast<uint16_t>(std::clamp(v, 0.0f, 1.0f) * 65535.0f + 0.5f); }

}  // namespace

bool GameControllers::Open() {
    State& s = S();
    if (s.opened) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info(std::string("no game controller support: ") + SDL_GetError());
        return false;
    }
    s.opened = true;
    // Controllers already plugged in count from the first frame, before their
    // "added" events arrive (those are then ignored).
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Add(i);
    return true;
}

void GameControllers::Close() {
    State& s = S();
    if (!s.opened) return;
    // Pads are closed while the subsystem that owns them is still running.
    for (Pad& p : s.pads) SDL_GameControllerClose(p.controller);
    s.pads.clear();
    s.held = 0;
    ++s.generation;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.opened = false;
}

bool GameControllers::AttachVirtual() {
    if (!S().opened) return false;
    SDL_VirtualJoystickDesc d;
    // Zeroing leaves the callbacks not set below null.
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Leapline virtual controller";
    // Returning 0 reports success, so Rumble counts this pad as having taken the effect.
    d.Rumble = [](void*, Uint16, Uint16) { return 0; };
    const int index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) {
        Log::Warning(std::string("no virtual controller: ") + SDL_GetError());
        return false;
    }
    Add(index);
    return true;
}

bool GameControllers::opened() { return S().opened; }
int GameControllers::Count() { return static_cast<int>(S().pads.size()); }

int GameControllers::RumbleCount() {
    int n = 0;
    for (const Pad& p : S().pads) n += SDL_GameControllerHasRumble(p.controller) ? 1 : 0;
    return n;
}

uint32_t GameControllers::generation() { return S().generation; }

// Every capable pad is tried even after one has accepted.
bool GameControllers::Rumble(float low, float high, uint32_t ms) {
    bool any = false;
    for (const Pad& p : S().pads)
        if (SDL_GameControllerHasRumble(p.controller))
            any |= SDL_GameControllerRumble(p.controller, Motor(low), Motor(high), ms) == 0;
    return any;
}

namespace sdl {

// True means the event was a controller's, even if it changed nothing; false leaves it to the
// caller.
bool HandleControllerEvent(const SDL_Event& e) {
    if (!S().opened) return false;
    switch (e.type) {
        // For this event `which` is a device index; in the others it is an instance id.
        case SDL_CONTROLLERDEVICEADDED: Add(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Remove(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* p = Find(e.cbutton.which);
            if (!p) return true;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: SetFinger(p->south, down); break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_START:
                    if (down) Input::PushKey("Escape");
                    break;
                default: break;
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* p = Find(e.caxis.which);
            if (!p || e.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return true;
            // A pull to 20000 is 0.61 and presses, easing to 12000 (0.37) still holds, and 9000
            // (0.27) lets go.
            const float travel = float(e.caxis.value) / 32767.0f;
            if (!p->trigger && travel >= GameControllers::triggerPress) SetFinger(p->trigger, true);
            else if (p->trigger && travel <= GameControllers::triggerRelease)
                SetFinger(p->trigger, false);
            return true;
        }
        default: return false;
    }
}

}  // namespace sdl
}  // namespace engine
