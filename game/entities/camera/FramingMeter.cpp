/*
 * Sorts each sampled race frame into running counters and turns them into one line of text. Sample
 * leaves a frame out of the framing figures when the racer is dead, falling out of view or cannot
 * be placed in the picture; the rest form the base of the percentage. The counters are static, so
 * they add up across races until Clear is called.
 */
#include "game/entities/camera/FramingMeter.hpp"

#include <cstdio>

#include "framework/managers/CameraManager.hpp"
#include "game/entities/camera/CameraMain.hpp"
#include "game/entities/characters/CharacterStates.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/managers/PlayerManager.hpp"

namespace vantor::application::entities {

void FramingMeter::Sample() {
    if (!RaceContext::IsState(managers::StatesManager::State::Game)) return;
    Character* player = managers::PlayerManager::GetCurrentPlayer();
    auto* rig = dynamic_cast<CameraMain*>(framework::CameraManager::camera);
    if (!player || !rig) return;
    // The view never dives under the course, whatever the racer does.
    if (rig->camera && rig->camera->transform().position().y < player->lastGroundY) ++framesCameraUnderTrack;
    // Comes after the camera check, so that check also counts frames with a dead racer.
    if (entities::State::Is(player->currentState(), entities::State::Racer::Dead)) return;
    // With lastGroundY at 5, a racer at 3.9 counts as falling out, while one at exactly 4 is still
    // judged for framing.
    if (player->transform().position().y < player->lastGroundY - CameraMain::belowTrackFollow) {
        ++framesFallingOut;
        return;
    }
    float feetY, headY, x;
    if (!CameraMain::RacerInView(*rig, feetY, headY, x)) return;
    ++framesAlive;
    // The faults can overlap: one frame may add to several counters, so they need not sum to
    // framesAlive minus framesInside.
    const bool head = headY > CameraMain::hudBottom, side = x < 0.0f || x > 1.0f, feet = feetY < 0.0f;
    framesHeadUnderHud += head;
    framesCutAtSide += side;
    framesFeetBelow += feet;
    framesInside += !head && !side && !feet;
}

std::string FramingMeter::Report() {
    char line[400];
    // With no frames alive the share is 0, which avoids dividing zero by zero.
    double share = framesAlive ? 100.0 * double(framesInside) / double(framesAlive) : 0.0;
    std::snprintf(line, sizeof line,
                  "framing: the racer is inside the area below the HUD in %.2f%% of %lld frames alive (head under the "
                  "HUD %lld, cut at a side %lld, feet below the frame %lld; %lld frames falling out below the track); the camera is under the track in %lld frames",
                  share, static_cast<long long>(framesAlive), static_cast<long long>(framesHeadUnderHud),
                  static_cast<long long>(framesCutAtSide), static_cast<long long>(framesFeetBelow),
                  static_cast<long long>(framesFallingOut), static_cast<long long>(framesCameraUnderTrack));
    return line;
}

void FramingMeter::Clear() {
    framesAlive = framesInside = framesHeadUnderHud = framesCutAtSide = framesFeetBelow = framesFallingOut = 0;
    framesCameraUnderTrack = 0;
}

}  // namespace vantor::application::entities
