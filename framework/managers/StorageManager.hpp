#pragma once
// The key/value store over the engine's preferences file. Booleans are integers 1/0.
// Setters change memory; Save() makes the change durable.
#include <string>
#include <string_view>

namespace vantor::framework {

class StorageManager {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    // A stored counter kept inside [min, max]. A value outside (an edited or damaged
    // save) is reported once, replaced in the store by the nearest valid one, and the
    // game goes on with that; a float that is not a number takes the fallback.
    static int GetInt(std::string_view key, int fallback, int min, int max);
    static float GetFloat(std::string_view key, float fallback, float min, float max);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    // True only when the stored integer is exactly 1.
    static bool GetBool(std::string_view key, bool fallback = false);
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
    static void IncreaseInt(std::string_view key, int value) { SetInt(key, GetInt(key, 0) + value); }
    static void DecreaseInt(std::string_view key, int value) { SetInt(key, GetInt(key, 0) - value); }
    static void Remove(std::string_view key);
    static void Save();
    // Deletes every key and saves.
    static void Clear();
};

}  // namespace vantor::framework
