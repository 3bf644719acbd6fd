#include "framework/managers/StorageManager.hpp"

#include "engine/io/Preferences.hpp"

namespace vantor::framework {
namespace {
engine::Preferences& P() { return engine::Preferences::Shared(); }
}  // namespace

int StorageManager::GetInt(std::string_view key, int fallback) { return P().GetInt(key, fallback); }
float StorageManager::GetFloat(std::string_view key, float fallback) { return P().GetFloat(key, fallback); }
std::string StorageManager::GetString(std::string_view key, std::string_view fallback) {
    return P().GetString(key, fallback);
}
bool StorageManager::GetBool(std::string_view key, bool fallback) { return P().GetInt(key, fallback ? 1 : 0) == 1; }
bool StorageManager::HasKey(std::string_view key) { return P().HasKey(key); }
void StorageManager::SetInt(std::string_view key, int value) { P().SetInt(key, value); }
void StorageManager::SetFloat(std::string_view key, float value) { P().SetFloat(key, value); }
void StorageManager::SetString(std::string_view key, std::string_view value) { P().SetString(key, value); }
void StorageManager::Remove(std::string_view key) { P().DeleteKey(key); }
void StorageManager::Save() { P().Save(); }
void StorageManager::Clear() {
    P().DeleteAll();
    P().Save();
}

}  // namespace vantor::framework
