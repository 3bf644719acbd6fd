#pragma once
// Keeps the main theme playing in a loop and muffles it with a low-pass filter
// everywhere but in the race. The theme plays only while the Music switch is on; the
// framework pauses it while the game is in the background.
#include <string_view>

#include "framework/entities/AudioNode.hpp"

namespace vantor::application {
namespace settings {
class Music;
}

namespace managers {

class MusicManager {
public:
    // The exposed mixer parameter (a cutoff in hertz) of the theme's output group.
    static constexpr std::string_view lowpassFilterKey = "lowpass";
    static constexpr std::string_view lowpassTweenName = "music.lowpass";

    static settings::Music& settings();
    // Resolves the theme's clip, exposes "lowpass" on its output group and subscribes.
    static void Initialise();

    // The playing main theme, or null (music off).
    static framework::AudioNode* music() { return music_; }

private:
    static void OnApplicationStarted();
    static void OnMusicEnabled();
    static void OnMusicStopped();
    static void OnStateChanged();

    static void PlayMainTheme();
    // To `value` over the settings' duration, or at once on the tween library's next
    // update; nothing without a theme.
    static void SetFilter(float value, bool fade);

    static inline framework::AudioNode* music_ = nullptr;
};

}  // namespace managers
}  // namespace vantor::application
