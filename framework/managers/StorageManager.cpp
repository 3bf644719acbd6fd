/*
 * Forwards reads and writes to the engine's shared preferences, and adds range checks for saved
 * numbers. A ranged read may also write: an out-of-range saved value is logged and replaced in
 * memory, so the next read passes quietly. The replacement reaches the file only with a later
 * Save.
 */
#include "framework/managers/StorageManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/io/DataNode.hpp"
#include "engine/io/Preferences.hpp"

namespace vantor::framework {
namespace {
engine::Preferences& P() { return engine::Preferences::Shared(); }

void ReportOutOfRange(std::string_view key, const std::string& value, const std::string& min,
                      const std::string& max, const std::string& valid) {
    engine::Log::Warning(P().file().string() + ": saved value '" + std::string(key) + "' = " + value +
                         " is outside " + min + ".." + max + "; using " + valid);
}
}  // namespace

int StorageManager::GetInt(std::string_view key, int fallback) { return P().GetInt(key, fallback); }
float StorageManager::GetFloat(std::string_view key, float fallback) { return P().GetFloat(key, fallback); }
int StorageManager::GetInt(std::string_view key, int fallback, int min, int max) {
    int v = P().GetInt(key, fallback);
    if (v >= min && v <= max) return v;
    // A missing key yields the fallback, brought into range but not stored: with 0..10 and a
    // fallback of 12 the result is 10 and the key stays absent.
    if (!P().HasKey(key)) return std::clamp(fallback, min, max);  // nothing saved to report
    // With 0..10, a saved 15 becomes 10 and a saved -3 becomes 0. std::clamp needs min to be no
    // greater than max.
    int valid = std::clamp(v, min, max);
    ReportOutOfRange(key, std::to_string(v), std::to_string(min), std::to_string(max), std::to_string(valid));
    P().SetInt(key, valid);
    return valid;
}

float StorageManager::GetFloat(std::string_view key, float fallback, float min, float max) {
    float v = P().GetFloat(key, fallback);
    // A NaN fails both comparisons, so it goes on to the repair below.
    if (v >= min && v <= max) return v;
    if (!P().HasKey(key)) return std::clamp(fallback, min, max);
    // NaN has no nearest valid value, so the fallback stands in and is clamped too: with 0..5 and
    // a fallback of 8, NaN becomes 5. An infinity simply clamps to the end it lies beyond.
    float valid = std::clamp(std::isnan(v) ? fallback : v, min, max);
    ReportOutOfRange(key, engine::FormatFloat(v), engine::FormatFloat(min), engine::FormatFloat(max),
                     engine::FormatFloat(valid));
    P().SetFloat(key, valid);
    return valid;
}

std::string StorageManager::GetString(std::string_view key, std::string_view fallback) {
    return P().GetString(key, fallback);
}
// The fallback is turned into the stored 1/0 form, so saved and default values pass the same
// comparison.
bool StorageManager::GetBool(std::string_view key, bool fallback) { return P().GetInt(key, fallback ? 1 : 0) == 1; }
bool StorageManager::HasKey(std::string_view key) { return P().HasKey(key); }
void StorageManager::SetInt(std::string_view key, int value) { P().SetInt(key, value); }
void StorageManager::SetFloat(std::string_view key, float value) { P().SetFloat(key, value); }
void StorageManager::SetString(std::string_view key, std::string_view value) { P().SetString(key, value); }
void StorageManager::Remove(std::string_view key) { P().DeleteKey(key); }
void StorageManager::Save() { P().Save(); }
void StorageManager::Clear() {
    P().DeleteAll();
    // Deleting changes memory, as the setters do; saving here makes the wipe durable at once,
    // whereas Remove waits for a Save.
    P().Save();
}

}  // namespace vantor::framework
