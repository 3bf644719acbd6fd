#pragma once
// The game's command line. Parsing never exits the process itself: main decides, so
// that errors print one line and exit 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace leapline {

struct CommandLine {
    bool headless = false;
    int64_t frames = -1;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string assetsDir;
    std::string inputScript;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool bench = false;
    // Name of a quality preset to keep for the whole run (empty: chosen by measurement).
    std::string quality;
    // A built-in player presses and releases (through the same input path as a finger).
    bool autoplay = false;
    bool autoplayRace = false;
    // A sloppier built-in player: releases off by up to this many milliseconds either
    // way, and this share of hazards let pass without a press.
    int autoplayJitterMs = 0;
    float autoplayMiss = 0.0f;
    // Start at this level, as if the stored level counter said so (0: as stored).
    int level = 0;
    // "on" or "off": switches paid-for ads and keeps the choice (empty: as stored).
    std::string ads;
    std::string trace;
    std::string screenshot;
    // Headless: everything the game sounds, written as a WAV file at the end.
    std::string recordAudio;
    int64_t screenshotAt = -1;
    // Developers: end the run with this kind of fault at frame 2 (the error reports).
    std::string debugCrash;
    // Writes the run's input as a script that --input plays back.
    std::string record;
    // Numbered PNG frames of frames [recordFrom, recordTo] into this folder.
    std::string recordFrames;
    int64_t recordFrom = 0, recordTo = -1;
    // --window or --fullscreen given: they win over the remembered window.
    bool windowGiven = false, fullscreenGiven = false;
};

struct ParseResult {
    enum class Kind { Run,
                      Help,
                      Version,
                      Error } kind = Kind::Run;
    std::string message;  // help text or the one-line error
    int exitCode = 0;
};

ParseResult ParseCommandLine(int argc, const char* const* argv, CommandLine& out);

}  // namespace leapline
