/*
 * Keeps typed key/value pairs in memory and stores them as one JSON file. The constructor loads
 * the file, getters find a key by binary search in values_, and setters go through Put, which sets
 * dirty_ on a real change so that Save has something to write. Entries refer to their key by
 * offset into the shared buffer keys_, so that buffer may be cleared only together with the
 * entries. A file that fails its checks is renamed aside and the values start empty.
 */
#include "engine/io/Preferences.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/DataDocument.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files.
std::unique_ptr<Preferences>& SharedInstance() {
    static std::unique_ptr<Preferences> p;
    return p;
}

// The default is worked out once, on the first call; later changes to the environment are not
// seen.
fs::path& Folder() {
    static fs::path folder = Preferences::DefaultDataFolder();
    return folder;
}

std::string Quoted(std::string_view s) {
    // Invalid UTF-8 is replaced rather than written: the file must always parse.
    return nlohmann::json(std::string(s))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The same, appended; printable ASCII with nothing to escape (every key the game has)
// is copied as it is, without building a JSON value.
void AppendQuoted(std::string& out, std::string_view s) {
    // Bytes from 0x80 up fail one of the two bounds whether char is signed or not, so non-ASCII
    // text goes through Quoted and its UTF-8 handling.
    bool plain = std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (!plain) {
        out += Quoted(s);
        return;
    }
    out += '"';
    out += s;
    out += '"';
}

// Floats keep a '.' or exponent so they read back as floats, and the shortest text that
// reads back bit for bit; values JSON has no number for are written as strings.
std::string FloatText(float v) {
    if (std::isnan(v)) return "\"nan\"";
    if (std::isinf(v)) return v > 0 ? "\"inf\"" : "\"-inf\"";
    std::string s = FormatFloat(v);
    // A text such as "3" becomes "3.0", while "0.5" and "1e+20" already show that they are floats.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// Undoes FloatText: the three quoted words become the values JSON has no number for, and the rest
// is left to As<float>.
float FloatValue(const DataNode& n) {
    if (n.IsScalar() && n.quoted()) {
        if (n.text() == "nan") return std::nanf("");
        if (n.text() == "inf") return INFINITY;
        if (n.text() == "-inf") return -INFINITY;
    }
    return n.As<float>();
}

// One write may take fewer bytes than asked: if 60 of 100 are taken, the next call starts at byte
// 60 with 40 left. A call interrupted by a signal is repeated. On false, errno still holds the
// cause, which Save reports.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Local time in whole seconds, so two calls can give the same text; SetAside adds a counter for
// that case. The 15 characters and the terminator fit the buffer.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

// file_ is declared before folder_ and temp_, so it is already set when they are derived from it.
// The temporary file sits beside the real one, which keeps the later rename within one folder.
Preferences::Preferences(fs::path file) : file_(std::move(file)), folder_(file_.parent_path()), temp_(file_) {
    temp_ += ".tmp";
    Load();
}

fs::path Preferences::DefaultDataFolder() {
    // A variable that is set but empty counts as unset. With neither variable, the folder is
    // relative to the working directory.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return fs::path(xdg) / "leapline";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "leapline";
    return fs::path(".") / "leapline-data";
}

void Preferences::SetDataFolder(fs::path folder) {
    Folder() = std::move(folder);
    // Dropping the instance does not save it: unsaved changes are lost and references obtained
    // from Shared() become invalid. Call Save first to keep them.
    SharedInstance().reset();
}

const fs::path& Preferences::DataFolder() {
    return Folder();
}

Preferences& Preferences::Shared() {
    auto& p = SharedInstance();
    if (!p) p = std::make_unique<Preferences>(Folder() / FileName);
    return *p;
}

size_t Preferences::Place(std::string_view key) const {
    // Gives the first entry whose key is not less than the one sought: among "a" and "c", "b"
    // gives 1 and "z" gives 2, which is size(). Callers therefore check the bound before
    // comparing.
    auto it = std::lower_bound(values_.begin(), values_.end(), key,
                               [this](const Entry& e, std::string_view k) { return KeyOf(e) < k; });
    return static_cast<size_t>(it - values_.begin());
}

// The pointer holds only until values_ next changes.
const Preferences::Entry* Preferences::Find(std::string_view key) const {
    size_t i = Place(key);
    return i < values_.size() && KeyOf(values_[i]) == key ? &values_[i] : nullptr;
}

void Preferences::Reset(size_t keys, size_t text) {
    values_.clear();
    keys_.clear();
    // Clearing keeps the capacity already held. The spare room is 64 entries and 64 * 32 = 2048
    // characters of key text.
    values_.reserve(keys + kRoomForNewKeys);
    keys_.reserve(text + kRoomForNewKeys * 32);
}

bool Preferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int Preferences::GetInt(std::string_view key, int fallback) const {
    const Entry* e = Find(key);
    // Types must match exactly: an int stored under the key is not converted for GetFloat, which
    // returns its fallback.
    return e && std::holds_alternative<int>(e->value) ? std::get<int>(e->value) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const Entry* e = Find(key);
    return e && std::holds_alternative<float>(e->value) ? std::get<float>(e->value) : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const Entry* e = Find(key);
    return e && std::holds_alternative<std::string>(e->value) ? std::get<std::string>(e->value)
                                                              : std::string(fallback);
}

void Preferences::Put(std::string_view key, Value value) {
    size_t i = Place(key);
    if (i < values_.size() && KeyOf(values_[i]) == key) {
        if (Same(values_[i].value, value)) return;  // nothing new to write
        values_[i].value = std::move(value);
    } else {
        // The text goes to the end of keys_ while the entry goes to its sorted place, so the
        // offsets of other entries stay valid. Adding "b" and then "a" leaves keys_ as "ba", with
        // "a" first in values_ at offset 1.
        Entry e{static_cast<uint32_t>(keys_.size()), static_cast<uint32_t>(key.size()), std::move(value)};
        keys_.append(key);
        values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(i), std::move(e));
    }
    dirty_ = true;
}

bool Preferences::Same(const Value& a, const Value& b) {
    // After this check both hold the same type, so the second get_if below cannot return null.
    if (a.index() != b.index()) return false;
    // Floats by their bits: 0.0 and -0.0 are different texts, and a NaN equals itself.
    if (auto* fa = std::get_if<float>(&a))
        return std::memcmp(fa, std::get_if<float>(&b), sizeof(float)) == 0;
    return a == b;
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, Value(value)); }

void Preferences::SetFloat(std::string_view key, float value) { Put(key, Value(value)); }

void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::string(value)));
}

void Preferences::DeleteKey(std::string_view key) {
    const Entry* e = Find(key);
    if (!e) return;
    // Its text stays in keys_ until the next load.
    values_.erase(values_.begin() + (e - values_.data()));
    dirty_ = true;
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    // The key text can go as well, since no entry refers to it any more.
    keys_.clear();
    dirty_ = true;
}

void Preferences::Load() {
    Reset(0, 0);
    dirty_ = false;
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::string label = file_.string();
    try {
        std::string text = ReadTextFile(file_, label);
        DataDocument doc = DataDocument::FromJsonText(text, label);
        const DataNode& root = doc.root();
        if (!root.IsMap()) root.Fail("expected a map, got " + root.Describe());
        for (const std::string& k : root.keys())
            if (k != "format" && k != "version" && k != "ints" && k != "floats" && k != "strings")
                root.At(k).Fail("unexpected key");
        if (root.Get<std::string>("format") != "leapline preferences")
            root.At("format").Fail("not a preferences file");
        int version = root.Get<int>("version");
        if (version != Version)
            root.At("version").Fail("unsupported version " + std::to_string(version));
        // Values collect here until the whole file has passed its checks. The map also yields its
        // keys in ascending order, which the binary search in Place relies on, and it exposes a
        // key that appears in two sections.
        std::map<std::string, Value, std::less<>> read;
        auto section = [&](const char* name, auto convert) {
            const DataNode* s = root.Find(name);
            // A section may be missing; it then adds nothing.
            if (!s) return;
            if (!s->IsMap()) s->Fail("expected a map, got " + s->Describe());
            for (size_t i = 0; i < s->size(); ++i) {
                const std::string& key = s->keys()[i];
                if (!read.emplace(key, convert(s->items()[i])).second)
                    s->items()[i].Fail("key stored with two types");
            }
        };
        section("ints", [](const DataNode& n) { return Value(n.As<int>()); });
        section("floats", [](const DataNode& n) { return Value(FloatValue(n)); });
        section("strings", [](const DataNode& n) { return Value(n.As<std::string>()); });
        size_t keyText = 0;
        for (const auto& [key, value] : read) keyText += key.size();
        // Sized for the loaded keys plus the spare room, so the loop below appends without
        // reallocating.
        Reset(read.size(), keyText);
        for (auto& [key, value] : read) {
            values_.push_back({static_cast<uint32_t>(keys_.size()), static_cast<uint32_t>(key.size()), std::move(value)});
            keys_.append(key);
        }
    } catch (const DataError& e) {
        // A DataError from reading, parsing or checking ends here, before any loaded value has
        // reached values_.
        SetAside(e.what());
    }
}

void Preferences::SetAside(const std::string& reason) {
    Reset(0, 0);
    fs::path aside = file_;
    aside += ".damaged-" + Timestamp();
    // A rename would replace an existing file, so "-1", "-2" and so on are tried until the name is
    // free.
    for (int i = 1; fs::exists(aside); ++i) {
        aside = file_;
        aside += ".damaged-" + Timestamp() + "-" + std::to_string(i);
    }
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        saveBlocked_ = true;
        Log::Error("preferences file " + file_.string() + " is damaged (" + reason +
                   ") and could not be moved aside (" + ec.message() +
                   "); starting with defaults and not saving, so it is kept");
        return;
    }
    setAside_ = aside;
    Log::Error("preferences file " + file_.string() + " is damaged (" + reason + "); moved it to " +
               aside.string() + " and started with defaults");
}

void Preferences::Serialise(std::string& out) const {
    // The longest 32-bit value, -2147483648, needs 11 characters.
    char digits[16];
    auto appendInt = [&](int v) { out.append(digits, static_cast<size_t>(std::to_chars(digits, digits + 16, v).ptr - digits)); };
    out.assign("{\n  \"format\": \"leapline preferences\",\n  \"version\": ");
    appendInt(Version);
    // One section a kind of value, in the variant's order: ints, floats, strings.
    const char* const sections[] = {"ints", "floats", "strings"};
    // kind is also the variant's index, so the order of Value's types and of the section names
    // must agree. Each pass walks the sorted entries and keeps one type, so keys are in order
    // within their section.
    for (size_t kind = 0; kind < 3; ++kind) {
        out += ",\n  \"";
        out += sections[kind];
        out += "\": {";
        bool any = false;
        for (const Entry& e : values_) {
            const Value& value = e.value;
            std::string_view key = KeyOf(e);
            if (value.index() != kind) continue;
            // The comma goes before each entry but the first, because JSON allows none after the
            // last. A section without entries closes as {}.
            out += any ? ",\n    " : "\n    ";
            any = true;
            AppendQuoted(out, key);
            out += ": ";
            if (auto* i = std::get_if<int>(&value))
                appendInt(*i);
            else if (auto* f = std::get_if<float>(&value))
                out += FloatText(*f);
            else
                AppendQuoted(out, std::get<std::string>(value));
        }
        out += any ? "\n  }" : "}";
    }
    out += "\n}\n";
}

// dirty_ is cleared only after the new file is in place, so a failed attempt is repeated in full
// at the next call.
bool Preferences::Save() {
    if (saveBlocked_) return false;  // already reported when loading
    if (!dirty_) return true;
    std::error_code ec;

    Serialise(text_);
    const fs::path& folder = folder_;
    const fs::path& temp = temp_;
    // The folder is made when the file cannot be created without it (the first save).
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Only a missing folder leads to a second try. The result in ec is not needed, because the
    // second open fails with its own errno if the folder could not be made.
    if (fd < 0 && errno == ENOENT && !folder.empty()) {
        fs::create_directories(folder, ec);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    auto fail = [&](const char* what) {
        // Reported when saving starts to fail, not at every later attempt.
        if (!failing_)
            Log::Error("could not save preferences to " + file_.string() + ": " + what + " (" +
                       std::strerror(errno) + "); the game goes on and tries again at the next save");
        failing_ = true;
        return false;
    };

    if (fd < 0) return fail("cannot create the temporary file");
    // The data must reach the disk before the rename; otherwise a crash could leave the real name
    // on an incomplete file.
    bool ok = WriteAll(fd, text_) && ::fsync(fd) == 0;
    // close and unlink may change errno, so the cause is kept here and put back for fail to print.
    int saved = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(temp.c_str());
        errno = saved;
        return fail("cannot write the temporary file");
    }
    // Replaces the old file in one step; if it fails, the old file is still there and only the
    // temporary one is removed.
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail("cannot replace the file");
    }
    // The rename is durable only once the folder's entry is on disk too.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a folder that cannot be opened does not turn the save
    // into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    dirty_ = false;
    if (failing_) Log::Info("saving preferences to " + file_.string() + " works again");
    failing_ = false;
    return true;
}

}  // namespace engine
