#include "game/entities/characters/AutoPlayer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Player.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/entities/pole/Stick.hpp"
#include "game/entities/pole/StickSpawner.hpp"
#include "game/managers/PlayerManager.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application::entities {

using engine::Vector3;
using State_ = managers::StatesManager::State;

namespace {
engine::Vector2 Centre() {
    return {float(engine::Input::screenWidth()) * 0.5f, float(engine::Input::screenHeight()) * 0.6f};
}
}  // namespace

void AutoPlayer::Initialise() { Events::Update += framework::Function<&AutoPlayer::OnUpdate>(); }

void AutoPlayer::Press() {
    engine::Input::PushPointer(engine::PointerPhase::Down, Centre());
    pressed_ = true;
    pressedFrames_ = 0;
}

void AutoPlayer::Release() {
    engine::Input::PushPointer(engine::PointerPhase::Up, Centre());
    pressed_ = false;
}

bool AutoPlayer::IsDangerAhead() {
    Character* c = managers::PlayerManager::GetCurrentPlayer();
    if (!c) return false;
    auto* physics = engine::PhysicsWorld::Find(c->gameObject().world());
    if (!physics) return false;
    static const engine::LayerMask ground = engine::Layers::GetMask({"Ground"});
    static const engine::LayerMask interactable = engine::Layers::GetMask({"Interactable"});
    Vector3 p = c->transform().position();
    Vector3 fwd = c->transform().forward();
    engine::RaycastHit hit;
    // Something to vault over: a solid obstacle or a wall within reach of the pole.
    for (float h : {0.4f, 1.2f})
        if (physics->Raycast(p + Vector3(0, h, 0), fwd, hit, 6.5f, interactable) && hit.distance > 4.2f) return true;
    // A hole: the ground ahead drops away just beyond where the pole will be planted.
    for (float d = 4.6f; d <= 7.0f; d += 0.8f) {
        Vector3 at = p + fwd * d + Vector3(0, 3, 0);
        if (!physics->Raycast(at, Vector3(0, -1, 0), hit, 6.0f, ground)) return true;
    }
    return false;
}

void AutoPlayer::OnUpdate() {
    if (!enabled) return;
    if (pressed_) ++pressedFrames_;
    if (RaceContext::IsState(State_::Menu)) {
        // Start the race after a moment in the menu.
        if (pressed_) Release();
        else if (++idleFrames_ > 30) {
            idleFrames_ = 0;
            Press();
        }
        return;
    }
    if (!RaceContext::IsState(State_::Game)) {
        if (pressed_) Release();
        return;
    }
    auto* player = dynamic_cast<Player*>(managers::PlayerManager::GetCurrentPlayer());
    if (!player) return;
    State* state = player->currentState();
    if (auto* vault = dynamic_cast<Player::Vault*>(state)) {
        if (pressed_ && vault->inStateTimer + RaceContext::FrameTime() >= releaseAt_) Release();
        return;
    }
    if (pressed_) {
        // Held through the plant (the vault starts on a later frame) or an air press.
        if (pressedFrames_ > 20) Release();
        return;
    }
    if (!dynamic_cast<Player::Run*>(state)) return;
    bool danger = IsDangerAhead();
    if (!danger) skipping_ = false;
    if (skipping_) return;
    if (danger && engine::Random::Global().Range(0.0f, 1.0f) < missShare) {
        skipping_ = true;
        return;
    }
    if (player->haveStick() && danger) {
        const auto& s = framework::SettingsManager::GetSettings<settings::Application>();
        auto& rnd = engine::Random::Global();
        float lo = s.characterMinPerfectTime, hi = s.characterMaxPerfectTime;
        // The input reaches the racer one frame after it is pushed: aim a frame early.
        releaseAt_ = rnd.Range(0.0f, 1.0f) < perfectShare ? rnd.Range(lo + 0.04f, hi - 0.06f) : rnd.Range(hi + 0.02f, hi + 0.1f);
        Press();
    }
}

}  // namespace vantor::application::entities
