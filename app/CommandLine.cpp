/*
 * Declares the options with CLI11, parses argv straight into the caller's CommandLine and reports
 * the outcome as a ParseResult. Checks on a single value run inside the parse, through WholeNumber
 * and CLI11's validators. What needs several options or the split window size is checked
 * afterwards, once parsing has succeeded. Help, version and errors come back as a kind with an
 * exit code, and a default ParseResult means run the game. After an error the CommandLine may be
 * partly filled.
 */
#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <limits>
#include <regex>
#include <type_traits>

#include "engine/platform/CrashHandler.hpp"
#include "game/managers/CounterManager.hpp"

namespace leapline {
namespace {

// A whole number in [min, max], and a plain message naming what is wrong otherwise
// (CLI11's own range check calls a word "out of range" and prints DBL_MAX in full).
template <typename T>
CLI::Validator WholeNumber(T min, T max) {
    // Captured by value below, since the validator outlives this call; it also serves as the
    // validator's description in the help text.
    std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& s) -> std::string {
            // An empty string returned from here means the value passes. The tests go from form to
            // range, so "12x" is called not a whole number, while "-5" or a value too big for T is
            // called outside the range.
            T v{};
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            bool digits = !s.empty() && s.find_first_not_of("0123456789", s[0] == '-' ? 1 : 0) == std::string::npos &&
                          s != "-";
            // Parsing into an unsigned type refuses a minus sign as bad syntax, so a negative seed
            // is caught here first to get the range message.
            if (digits && std::is_unsigned_v<T> && s[0] == '-') return "'" + s + "' is outside " + range;
            if (!digits || (ec != std::errc() && ec != std::errc::result_out_of_range) || end != s.data() + s.size())
                return "'" + s + "' is not a whole number";
            // On overflow v keeps its initial 0, which may lie inside the range, so the error code
            // has to be tested as well as v.
            if (ec == std::errc::result_out_of_range || v < min || v > max)
                return "'" + s + "' is outside " + range;
            return {};
        },
        range);
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, CommandLine& out) {
    CLI::App app{"Leapline: run, plant the pole, vault."};
    app.name("leapline");
    app.footer(
        "Hold the left mouse button, a touch, SPACE or a controller's (A) or right trigger to plant the pole; "
        "let go to vault.\nEscape, a controller's B or Start is the back key. F11: full screen. F12: a "
        "picture into your pictures folder.");
    bool version = false;
    app.set_help_flag("-h,--help", "print this help and exit")->group("Playing");
    std::string window;
    const int64_t maxFrame = std::numeric_limits<int64_t>::max();
    // For players first; then what tests, level design and clip making use.
    const std::string players = "Playing", developers = "Testing, replays and pictures";
    app.add_flag("--version", version, "print the version and build and exit")->group(players);
    app.add_option("--window", window, "window size in pixels, WxH (default: as last time, else 540x960)")->type_name("WxH")->group(players);
    app.add_flag("--fullscreen", out.fullscreen, "start in full screen (F11 toggles; default: as last time)")->group(players);
    app.add_option("--data-dir", out.dataDir, "folder of the saved progress (default: $XDG_DATA_HOME/leapline)")->type_name("DIR")->group(players);
    // The minimum is 1 because 0 in the level field stands for the stored level.
    app.add_option("--level", out.level, "start at level N, as if the stored level counter said so")
        ->check(WholeNumber<int>(1, vantor::application::managers::CounterManager::maxLevel))
        ->group(players);
    app.add_option("--ads", out.ads, "on or off: paid-for ads (banner, interstitials), kept as the player's choice")
        ->check(CLI::IsMember({"on", "off"}))
        ->group(players);
    app.add_option("--record", out.record, "write the run's input to FILE, to play it back with --input FILE")->type_name("FILE")->group(players);

    auto* headless = app.add_flag("--headless", out.headless, "run without a window, sound or GL, at a fixed 1/60 s frame")->group(developers);
    // Negative numbers are refused, so the field's default of -1 can only mean that the option was
    // not given.
    app.add_option("--frames", out.frames, "stop after N frames")->check(WholeNumber<int64_t>(0, maxFrame))->group(developers);
    // The option is kept because 0 is a valid seed: only its count tells a typed 0 from the
    // default.
    auto* seed = app.add_option("--seed", out.seed, "seed of every random choice (default: a recording's, else from the clock)")
                     ->check(WholeNumber<uint64_t>(0, std::numeric_limits<uint64_t>::max()))
                     ->group(developers);
    app.add_option("--input", out.inputScript, "play back an input script or a --record recording ('FRAME down|up|move X Y', 'FRAME key NAME', ...)")
        ->check(CLI::ExistingFile)
        ->group(developers);
    app.add_option("--assets", out.assetsDir, "resource root to load instead of the built-in assets")
        ->check(CLI::ExistingDirectory)
        ->group(developers);
    app.add_option("--trace", out.trace, "write every raised event to FILE as JSON lines")->type_name("FILE")->group(developers);
    auto* shot = app.add_option("--screenshot", out.screenshot, "write a PNG of frame --at to FILE (headless: through the offscreen driver)")
                     ->type_name("FILE")
                     ->group(developers);
    // Given without --screenshot this is a parse error; the options below that use needs() follow
    // the same rule with --record-audio, --from and --to.
    app.add_option("--at", out.screenshotAt, "frame of --screenshot (default: the last frame)")
        ->check(WholeNumber<int64_t>(0, maxFrame))
        ->needs(shot)
        ->group(developers);
    app.add_option("--record-audio", out.recordAudio, "headless: write everything the game sounds to FILE (WAV, 32-bit float stereo)")
        ->type_name("FILE")
        ->needs(headless)
        ->group(developers);
    auto* frames = app.add_option("--record-frames", out.recordFrames, "write frames --from to --to as numbered PNGs into DIR")
                       ->type_name("DIR")
                       ->group(developers);
    app.add_option("--from", out.recordFrom, "first frame of --record-frames (default 0)")
        ->check(WholeNumber<int64_t>(0, maxFrame))
        ->needs(frames)
        ->group(developers);
    auto* to = app.add_option("--to", out.recordTo, "last frame of --record-frames (default: the last frame)")
                   ->check(WholeNumber<int64_t>(0, maxFrame))
                   ->needs(frames)
                   ->group(developers);
    app.add_flag("--autoplay", out.autoplay, "a built-in player presses before gaps and walls and lets go near the perfect window")
        ->group(developers);
    app.add_flag("--autoplay-race", out.autoplayRace, "like --autoplay in the race only: the screens after it wait for your taps")
        ->group(developers);
    app.add_option("--autoplay-jitter", out.autoplayJitterMs, "--autoplay releases off by up to MS milliseconds either way")
        ->check(CLI::Range(0, 1000))
        ->group(developers);
    app.add_option("--autoplay-miss", out.autoplayMiss, "share (0 to 1) of hazards --autoplay lets pass without a press")
        ->check(CLI::Range(0.0f, 1.0f))
        ->group(developers);
    app.add_flag("--bench", out.bench, "print game logic speed, heap allocations per frame and, in a window, frames presented and draw calls")
        ->group(developers);
    app.add_option("--quality", out.quality, "keep the render quality preset ultra, high, medium or low (default: measured)")
        ->check(CLI::IsMember({"ultra", "high", "medium", "low"}))
        ->group(players);
    // Hidden: for testing the crash reports.
    app.add_option("--debug-crash", out.debugCrash, "end the run with a fault of this kind at frame 2")
        ->check(CLI::IsMember(engine::CrashHandler::CrashKinds()))
        ->group("");
    // Looked up by name because the flag was added without keeping its pointer; its count later
    // says whether the player asked for full screen.
    auto* fullscreen = app.get_option("--fullscreen");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {ParseResult::Kind::Help, app.help(), 0};
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // Keeps the first line only, as an error is promised to be one line.
        if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        return {ParseResult::Kind::Error, "leapline: " + what + " (see --help)", 2};
    }
    // Reached only after a clean parse, so --version next to an unknown option still reports the
    // error. It comes before the checks on --to and --window, which it therefore skips.
    if (version) return {ParseResult::Kind::Version, {}, 0};
    out.seedGiven = seed->count() > 0;
    out.windowGiven = !window.empty();
    out.fullscreenGiven = fullscreen->count() > 0;
    // Tested only when --to was typed, since its default of -1 is below every valid --from. Equal
    // frames pass and select one picture: --from 120 --to 120.
    if (to->count() > 0 && out.recordTo < out.recordFrom)
        return {ParseResult::Kind::Error, "leapline: --to: frame " + std::to_string(out.recordTo) + " comes before --from " + std::to_string(out.recordFrom), 2};
    if (!window.empty()) {
        // The whole text must match, and at most five digits a side keep std::stoi from
        // overflowing. Compiled once, on first use.
        static const std::regex size(R"((\d{2,5})[xX](\d{2,5}))");
        std::smatch m;
        if (!std::regex_match(window, m, size))
            return {ParseResult::Kind::Error, "leapline: --window: '" + window + "' is not a size like 540x960", 2};
        out.windowWidth = std::stoi(m[1]);
        out.windowHeight = std::stoi(m[2]);
        // The pattern alone lets through 50x960 and 99999x960; these bounds refuse both.
        // WindowMemory applies the same limits to a stored size, so a change here belongs there
        // too.
        if (out.windowWidth < 64 || out.windowHeight < 64 || out.windowWidth > 16384 || out.windowHeight > 16384)
            return {ParseResult::Kind::Error, "leapline: --window: '" + window + "' must be between 64 and 16384 on each side", 2};
    }
    return {};
}

}  // namespace leapline
