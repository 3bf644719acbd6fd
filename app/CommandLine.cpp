#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <limits>
#include <regex>
#include <type_traits>

#include "game/managers/CounterManager.hpp"

namespace leapline {
namespace {

// A whole number in [min, max], and a plain message naming what is wrong otherwise
// (CLI11's own range check calls a word "out of range" and prints DBL_MAX in full).
template <typename T>
CLI::Validator WholeNumber(T min, T max) {
    std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& s) -> std::string {
            T v{};
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            bool digits = !s.empty() && s.find_first_not_of("0123456789", s[0] == '-' ? 1 : 0) == std::string::npos &&
                          s != "-";
            if (digits && std::is_unsigned_v<T> && s[0] == '-') return "'" + s + "' is outside " + range;
            if (!digits || (ec != std::errc() && ec != std::errc::result_out_of_range) || end != s.data() + s.size())
                return "'" + s + "' is not a whole number";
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
    std::string window;
    app.add_flag("--headless", out.headless, "run without a window, sound or GL, at a fixed 1/60 s frame");
    const int64_t maxFrame = std::numeric_limits<int64_t>::max();
    app.add_option("--frames", out.frames, "stop after N frames")->check(WholeNumber<int64_t>(0, maxFrame));
    auto* seed = app.add_option("--seed", out.seed, "seed of every random choice (default: from the clock)")
                     ->check(WholeNumber<uint64_t>(0, std::numeric_limits<uint64_t>::max()));
    app.add_option("--data-dir", out.dataDir, "folder of the saved progress (default: $XDG_DATA_HOME/leapline)");
    app.add_option("--assets", out.assetsDir, "resource root to load instead of the built-in assets")
        ->check(CLI::ExistingDirectory);
    app.add_option("--input", out.inputScript, "script of timed input: 'FRAME down|up|move X Y' or 'FRAME key NAME'")
        ->check(CLI::ExistingFile);
    app.add_option("--window", window, "window size in pixels, WxH (default 540x960)");
    app.add_flag("--fullscreen", out.fullscreen, "start in full screen (F11 toggles)");
    app.add_option("--trace", out.trace, "write every raised event to FILE as JSON lines");
    auto* shot = app.add_option("--screenshot", out.screenshot, "write a PNG of frame --at to FILE (headless: through the offscreen driver)");
    app.add_option("--at", out.screenshotAt, "frame of --screenshot (default: the last frame)")
        ->check(WholeNumber<int64_t>(0, maxFrame))
        ->needs(shot);
    app.add_flag("--autoplay", out.autoplay, "a built-in player presses before gaps and walls and lets go near the perfect window");
    app.add_flag("--autoplay-race", out.autoplayRace, "like --autoplay in the race only: the screens after it wait for your taps");
    app.add_option("--autoplay-jitter", out.autoplayJitterMs, "--autoplay releases off by up to MS milliseconds either way")
        ->check(CLI::Range(0, 1000));
    app.add_option("--autoplay-miss", out.autoplayMiss, "share (0 to 1) of hazards --autoplay lets pass without a press")
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_flag("--bench", out.bench, "print game logic speed, heap allocations per frame and, in a window, frames presented and draw calls");
    app.add_option("--quality", out.quality, "keep the render quality preset ultra, high, medium or low (default: measured)")
        ->check(CLI::IsMember({"ultra", "high", "medium", "low"}));
    app.add_option("--level", out.level, "start at level N, as if the stored level counter said so")
        ->check(WholeNumber<int>(1, vantor::application::managers::CounterManager::maxLevel));
    app.add_option("--ads", out.ads, "on or off: paid-for ads (banner, interstitials), kept as the player's choice")
        ->check(CLI::IsMember({"on", "off"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {ParseResult::Kind::Help, app.help(), 0};
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        return {ParseResult::Kind::Error, "leapline: " + what + " (see --help)", 2};
    }
    out.seedGiven = seed->count() > 0;
    if (!window.empty()) {
        static const std::regex size(R"((\d{2,5})[xX](\d{2,5}))");
        std::smatch m;
        if (!std::regex_match(window, m, size))
            return {ParseResult::Kind::Error, "leapline: --window: '" + window + "' is not a size like 540x960", 2};
        out.windowWidth = std::stoi(m[1]);
        out.windowHeight = std::stoi(m[2]);
        if (out.windowWidth < 64 || out.windowHeight < 64 || out.windowWidth > 16384 || out.windowHeight > 16384)
            return {ParseResult::Kind::Error, "leapline: --window: '" + window + "' must be between 64 and 16384 on each side", 2};
    }
    return {};
}

}  // namespace leapline
