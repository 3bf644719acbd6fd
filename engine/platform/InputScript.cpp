/*
 * Reads an input script and plays it back frame by frame. Load passes a file's text to Parse,
 * which checks each line and sorts it into header fields, input events, window changes, frame
 * lengths or the quit frame; the first bad line throws an InputScriptError with source and line
 * number. PushFrame then walks the two sorted lists with cursors that only move forward, so a
 * script plays once and frames should be asked for in rising order.
 */
#include "engine/platform/InputScript.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// The whole string must be the number: "12a", "+5" and an empty string all fail.
bool ParseInt(const std::string& s, int64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A finite number: "nan", "inf" and overflowing values are not window positions.
bool ParseFloat(const std::string& s, float& out) {
    std::string_view v(s);
    // from_chars accepts a leading minus but no plus, so "+1.5" is read as "1.5".
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return r.ec == std::errc() && r.ptr == v.data() + v.size() && std::isfinite(out);
}

// Ends at the colon, so the fields after it reach ParseHeader with a leading space, which the word
// split drops.
constexpr const char* headerMark = "# leapline input:";

}  // namespace

// The names the platform layer gives keys, as a script may write them.
bool InputScript::IsKnownKey(const std::string& k) {
    // Matching is exact and case-sensitive: "escape" and "a" are unknown.
    static const char* const named[] = {"Escape", "Return", "Space", "Tab", "Backspace",
                                        "Up", "Down", "Left", "Right"};
    for (const char* n : named)
        if (k == n) return true;
    if (k.size() == 1 && ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9'))) return true;
    // Covers F1 to F12; the test on the first digit turns away "F05", which would otherwise pass
    // as 5. A lone "F" has already matched as a letter.
    if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F') {
        int n = 0;
        auto r = std::from_chars(k.data() + 1, k.data() + k.size(), n);
        return r.ec == std::errc() && r.ptr == k.data() + k.size() && n >= 1 && n <= 12 && k[1] != '0';
    }
    return false;
}

namespace {

// "seed=S level=L window=WxH"; an unknown or bad field is an error naming it.
template <typename Fail>
void ParseHeader(const std::string& text, InputScript::Header& h, Fail fail) {
    std::istringstream words(text);
    for (std::string w; words >> w;) {
        auto eq = w.find('=');
        // A word without '=' becomes a key with an empty value, so "seed" alone is reported as a
        // bad seed.
        std::string key = w.substr(0, eq), value = eq == std::string::npos ? "" : w.substr(eq + 1);
        int64_t n = 0;
        if (key == "seed") {
            auto r = std::from_chars(value.data(), value.data() + value.size(), h.seed);
            if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size()) fail("header: bad seed '" + value + "'");
            h.hasSeed = true;
        } else if (key == "level") {
            if (!ParseInt(value, n) || n < 1 || n > 1000000) fail("header: bad level '" + value + "'");
            h.level = static_cast<int>(n);
        } else if (key == "window") {
            auto x = value.find('x');
            int64_t ww = 0, hh = 0;
            // "1280x720" splits at the x into 1280 and 720; each side must lie within 64 to 16384,
            // and "1280x720x2" fails because "720x2" is not a whole number.
            if (x == std::string::npos || !ParseInt(value.substr(0, x), ww) || !ParseInt(value.substr(x + 1), hh) ||
                ww < 64 || hh < 64 || ww > 16384 || hh > 16384)
                fail("header: bad window size '" + value + "'");
            h.width = static_cast<int>(ww);
            h.height = static_cast<int>(hh);
        } else if (key == "autoplay") {
            if (value != "all" && value != "race") fail("header: autoplay is 'all' or 'race', not '" + value + "'");
            h.autoplay = value;
        } else if (key == "jitter") {
            if (!ParseInt(value, n) || n < 0 || n > 1000) fail("header: bad jitter '" + value + "'");
            h.autoplayJitterMs = static_cast<int>(n);
        } else if (key == "miss") {
            float f = 0;
            if (!ParseFloat(value, f) || f < 0.0f || f > 1.0f) fail("header: bad miss '" + value + "'");
            h.autoplayMiss = f;
        } else {
            fail("header: unknown field '" + key + "'");
        }
    }
}

}  // namespace

// Nothing is returned for a frame without a dt line, which leaves the choice of length to the
// caller.
std::optional<float> InputScript::FrameTime(int64_t frame) const {
    auto it = frameTimes_.find(frame);
    if (it == frameTimes_.end()) return std::nullopt;
    return it->second;
}

InputScript InputScript::Load(const std::string& path) {
    // Binary mode keeps the bytes as they are; a carriage return at a line's end is later dropped
    // as whitespace.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(path + ": cannot open the input script");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

// `source` serves only to name the script in error messages.
InputScript InputScript::Parse(const std::string& text, const std::string& source) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    // Always throws, and the code below depends on that: w[1], for instance, is read right after
    // the check that it exists. It captures lineNo by reference, so it reports the line being
    // parsed.
    auto fail = [&](const std::string& why) {
        throw InputScriptError(source + ":" + std::to_string(lineNo) + ": " + why + " (expected 'FRAME down|up|move X Y', 'FRAME key NAME', 'FRAME focus lost|gained', 'FRAME window minimised|restored', 'FRAME dt SECONDS' or 'FRAME quit')");
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        // Tested before comments are stripped, because the header itself starts with '#'. It must
        // begin the line, but may stand on any line.
        if (line.rfind(headerMark, 0) == 0) {
            ParseHeader(line.substr(std::string_view(headerMark).size()), script.header_, fail);
            continue;
        }
        // A comment may also follow an event: "30 down 10 20 # start" keeps its first four words.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Blank and comment lines are skipped but still counted, so error messages match the file.
        if (w.empty()) continue;
        Entry e{};
        if (!ParseInt(w[0], e.frame) || e.frame < 0) fail("'" + w[0] + "' is not a frame number");
        if (w.size() < 2) fail("missing the event kind");
        const std::string& kind = w[1];
        if (kind == "key") {
            if (w.size() != 3) fail("a key event takes one key name");
            if (!IsKnownKey(w[2]))
                fail("unknown key '" + w[2] + "' (keys: Escape, Return, Space, Tab, Backspace, Up, Down, Left, Right, A-Z, 0-9, F1-F12)");
            e.event.kind = InputEvent::Kind::Key;
            e.event.key = w[2];
        } else if (kind == "down" || kind == "up" || kind == "move") {
            if (w.size() != 4) fail("a pointer event takes X and Y");
            e.event.kind = InputEvent::Kind::Pointer;
            e.event.phase = kind == "down" ? PointerPhase::Down : kind == "up" ? PointerPhase::Up
                                                                               : PointerPhase::Move;
            if (!ParseFloat(w[2], e.event.position.x) || !ParseFloat(w[3], e.event.position.y))
                fail("X and Y must be finite numbers, got '" + w[2] + "' and '" + w[3] + "'");
        } else if (kind == "quit") {
            if (w.size() != 2) fail("a quit line takes nothing after it");
            // With several quit lines the earliest frame wins, wherever it stands in the file.
            if (!script.quitFrame_ || e.frame < *script.quitFrame_) script.quitFrame_ = e.frame;
            continue;
        } else if (kind == "dt") {
            float dt = 0;
            if (w.size() != 3 || !ParseFloat(w[2], dt) || dt <= 0.0f || dt > 1.0f)
                fail("a dt line takes the frame's length in seconds (above 0, at most 1)");
            // A second dt line for the same frame replaces the first.
            script.frameTimes_[e.frame] = dt;
            continue;
        } else if (kind == "focus" || kind == "window") {
            const bool focus = kind == "focus";
            const char* on = focus ? "gained" : "restored";
            const char* off = focus ? "lost" : "minimised";
            if (w.size() != 3 || (w[2] != on && w[2] != off))
                fail("a " + kind + " event takes '" + on + "' or '" + off + "'");
            using C = WindowChange;
            // The word was checked above, so whatever is not `on` must be `off`.
            C change = focus ? (w[2] == on ? C::FocusGained : C::FocusLost) : (w[2] == on ? C::Restored : C::Minimised);
            script.windowEntries_.push_back({e.frame, change});
            continue;
        } else {
            fail("unknown event kind '" + kind + "'");
        }
        script.entries_.push_back(std::move(e));
    }
    // Lines may be written in any frame order. The stable sort keeps file order within a frame, so
    // a down and an up on frame 30 stay a press and then a release.
    std::stable_sort(script.entries_.begin(), script.entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    std::stable_sort(script.windowEntries_.begin(), script.windowEntries_.end(),
                     [](const WindowEntry& a, const WindowEntry& b) { return a.frame < b.frame; });
    return script;
}

// Hands over everything due up to and including `frame`, window changes first and then input
// events. The two kinds are kept in separate lists, so their order relative to each other within a
// frame is not preserved.
void InputScript::PushFrame(int64_t frame, const std::function<void(WindowChange)>& onWindow) {
    // Comparing with <= means entries of a skipped frame still arrive: after frame 10, a call for
    // 13 also delivers those of 11 and 12.
    while (nextWindow_ < windowEntries_.size() && windowEntries_[nextWindow_].frame <= frame) {
        // The cursor moves before the callback runs, and a change is used up even when no callback
        // is given.
        WindowChange c = windowEntries_[nextWindow_++].change;
        if (onWindow) onWindow(c);
    }
    while (next_ < entries_.size() && entries_[next_].frame <= frame) Input::Push(entries_[next_++].event);
}

}  // namespace engine
