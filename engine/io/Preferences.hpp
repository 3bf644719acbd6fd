#pragma once
#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The player's saved key/value state: keys to 32-bit integers, floats or strings, in one
// human-readable JSON file in the user's data folder ($XDG_DATA_HOME/leapline, else
// ~/.local/share/leapline; `--data-dir` overrides). Setters change memory only; Save
// writes the whole file atomically (temporary file, fsync, rename, fsync of the folder),
// so a crash or kill at any moment leaves the old or the new file, never half of one.
// A damaged file is moved aside (preferences.json.damaged-<time>), reported once through
// the log, and the game starts on defaults; it is never overwritten.
class Preferences {
public:
    static constexpr const char* FileName = "preferences.json";
    static constexpr int Version = 1;

    // Loads `file` (a missing file is simply empty).
    explicit Preferences(std::filesystem::path file);

    // The folder of the shared instance. Setting it drops the shared instance, so the
    // next Shared() reads the file of the new folder.
    static std::filesystem::path DefaultDataFolder();
    static void SetDataFolder(std::filesystem::path folder);
    static const std::filesystem::path& DataFolder();
    // The game's preferences: DataFolder()/preferences.json, loaded on first use.
    static Preferences& Shared();

    bool HasKey(std::string_view key) const;
    // The stored value, or the fallback when the key is absent or holds another type.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    size_t size() const { return values_.size(); }

    // Writes the file when something changed since the last load or save (setting a value
    // to what it already holds is no change). Returns false when the disk refuses; the
    // values stay in memory. A run of failures is logged once, and the recovery once.
    bool Save();

    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file was moved on load; empty when it loaded cleanly.
    const std::filesystem::path& setAside() const { return setAside_; }

private:
    using Value = std::variant<int, float, std::string>;
    // A key (its text in keys_) and its value; values_ is sorted by key.
    struct Entry {
        uint32_t at = 0, length = 0;
        Value value;
    };
    // Room kept for keys a run adds (the first end of a level writes a dozen), so
    // writing a new key takes nothing from the heap.
    static constexpr size_t kRoomForNewKeys = 64;
    std::string_view KeyOf(const Entry& e) const { return {keys_.data() + e.at, e.length}; }
    // Where the key is, or would go, in the sorted entries.
    size_t Place(std::string_view key) const;
    const Entry* Find(std::string_view key) const;
    // Forgets every value and keeps room for `keys` keys of `text` characters in all.
    void Reset(size_t keys, size_t text);
    // Stores `value`; marks the file for saving only when it differs from what is held.
    void Put(std::string_view key, Value value);
    static bool Same(const Value& a, const Value& b);
    void Load();
    void SetAside(const std::string& reason);
    // Writes the file's text into out.
    void Serialise(std::string& out) const;

    std::filesystem::path file_;
    // Made once with the file's name: a save builds no paths and keeps its text's room.
    std::filesystem::path folder_;
    std::filesystem::path temp_;
    std::string text_;
    std::filesystem::path setAside_;
    std::string keys_;
    std::vector<Entry> values_;
    bool dirty_ = false;
    // The damaged file could not be moved: saving would destroy it, so saving is off.
    bool saveBlocked_ = false;
    // The last save failed (already reported); the next success is reported too.
    bool failing_ = false;
};

}  // namespace engine
