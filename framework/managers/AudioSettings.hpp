#pragma once
// The framework's bases of the two audio settings assets, "settings.sound" and
// "settings.music" in the "Settings" folder. The game derives its records from them and
// lists their fields; the bases give the file names and resolve every sound reference
// the derived record lists once it is read, so a clip that is not in "Sounds" fails at
// load, naming it, and no clip is looked up while the game runs.
#include "framework/managers/ApplicationSettings.hpp"

namespace vantor::framework {

// Looks up the clip and the mixer group of every Reference among `record`'s fields,
// nested records and lists included.
void ResolveReferences(engine::Fields& record);

class SoundSettings : public Application {
public:
    static constexpr const char* fileName = "settings.sound";
};

class MusicSettings : public Application {
public:
    static constexpr const char* fileName = "settings.music";
};

}  // namespace vantor::framework
