#include "game/managers/LocationsManager.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/Format.hpp"
#include "engine/core/Random.hpp"
#include "engine/io/Resources.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/Shader.hpp"
#include "framework/managers/StorageManager.hpp"
#include "game/Events.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/DataManager.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::managers {

using framework::StorageManager;

void LocationsManager::Initialise() {
    currentLocationIndex = StorageManager::GetInt(currentLocationIndexKey, 0, 0, CounterManager::maxLevel);
    lastRandomLocationIndex = StorageManager::GetInt(lastRandomLocationIndexKey, -1, -1, CounterManager::maxLevel);
    locations.clear();
    // Cleared along with the list, since it points to a location the list owns.
    currentLocation = nullptr;
    for (const auto& e : engine::Resources::List("Locations", ".yaml")) {
        auto doc = engine::Resources::LoadYaml("Locations", e.name);
        auto l = std::make_unique<generation::Location>(generation::Location::FromNode(doc.root(), e.name, doc.label()));
        for (const auto& n : l->decorationNames) {
            generation::BlockData* b = DataManager::FindBlock(n);
            if (!b) throw std::logic_error(l->file + ": decoration block <b>" + n + "</b> is not found.");
            l->decorations.push_back(b);
        }
        locations.push_back(std::move(l));
    }
    // The position after sorting, not locationIndex itself, serves as the location number from
    // here on; equal indexes keep the order they were listed in.
    std::stable_sort(locations.begin(), locations.end(),
                     [](const auto& a, const auto& b) { return a->locationIndex < b->locationIndex; });
    Events::ApplicationStarted += framework::Function<&LocationsManager::OnApplicationStarted>();
}

int LocationsManager::GetLocationForLevel(int level) {
    int n = GetTotalLocationsCount();
    if (n == 0) throw std::logic_error("No locations are loaded.");
    // Locations repeat in a cycle: with 4 loaded, absolute location 5 shows location 1.
    return GetAbsoluteLocation(level) % n;
}

int LocationsManager::GetAbsoluteLocation(int level) {
    return GetAbsoluteLocation(level, SettingsManager::application().levelsPerLocation);
}

// Each entry is the number of levels its location lasts, and the last entry repeats. With {3, 5},
// levels 1 to 3 give 0 and levels 4 to 8 give 1. Level 14 runs past the last entry with first = 4,
// so (14 - 4) / 5 = 2 is added to 1 and the result is 3.
int LocationsManager::GetAbsoluteLocation(int level, const std::vector<int>& perLocation) {
    auto notFound = [&] { return std::out_of_range(engine::Format("Location info for level {0} not found.", level)); };
    if (perLocation.empty()) throw notFound();
    // 64-bit sums, and the repeating last entry by division: any level answers at once.
    int64_t first = 1;
    for (size_t location = 0; location < perLocation.size(); ++location) {
        int count = perLocation[location];
        // Keeps the division below from a zero count; entries after the one that answers are not
        // checked.
        if (count <= 0) throw notFound();
        if (level < first + count) return static_cast<int>(location);
        if (location + 1 == perLocation.size()) {
            int64_t beyond = (int64_t{level} - first) / count;
            return static_cast<int>(std::min<int64_t>(int64_t(location) + beyond, std::numeric_limits<int>::max()));
        }
        first += count;
    }
    throw notFound();
}

void LocationsManager::PrepareLocation() {
    int location = GetLocationForLevel(LevelsManager::GetCurrentLevel());
    // Same location with its meshes loaded: LocationChanged is not raised again. A null
    // currentLocation still forces the load.
    if (location == currentLocationIndex && currentLocation) return;
    lastRandomLocationIndex = -1;
    currentLocationIndex = location;
    LoadMeshes();
    Save();
}

// Only the first "loc_" in the name counts, and it needs at least one digit after it. For
// "tree_loc_12_a" the tag starts at 5, is 6 long and gives 12. The out values are left untouched
// when the result is -1.
int LocationsManager::MeshLocationTag(std::string_view name, size_t* tagAt, size_t* tagLength) {
    size_t at = name.find("loc_");
    if (at == std::string_view::npos) return -1;
    size_t end = at + 4;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    if (end == at + 4) return -1;
    if (tagAt) *tagAt = at;
    if (tagLength) *tagLength = end - at;
    return std::stoi(std::string(name.substr(at + 4, end - at - 4)));
}

std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> LocationsManager::MeshesFor(int index) {
    std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> out;
    for (const std::string& name : engine::MeshLibrary::Names()) {
        size_t at = 0, length = 0;
        int tag = MeshLocationTag(name, &at, &length);
        std::string key;
        if (tag < 0) key = name;
        else if (tag == index)
            key = name.substr(0, at) + "loc_0" + name.substr(at + length);
        else
            continue;
        // A taken key is refused rather than overwritten: for index 2, "tree_loc_2" and
        // "tree_loc_02" would both become "tree_loc_0".
        if (!out.emplace(key, engine::MeshLibrary::Find(name)).second)
            throw std::logic_error("Mesh with name <b>" + key + "</b> already added to the dictionary (location " +
                                   std::to_string(index) + ")");
    }
    return out;
}

void LocationsManager::LoadMeshes() {
    int n = GetTotalLocationsCount();
    if (n == 0) return;
    int a = currentLocationIndex;
    if (a < 0 || a >= n) {
        // A stored location from a larger set: a stand-in, drawn once and kept.
        if (lastRandomLocationIndex < 0 || lastRandomLocationIndex >= n) {
            lastRandomLocationIndex = engine::Random::Global().Range(0, n);
            Save();
        }
        a = lastRandomLocationIndex;
    }
    meshes = MeshesFor(a);
    mostSubMeshes = 1;
    for (const auto& [name, mesh] : meshes)
        if (mesh) mostSubMeshes = std::max(mostSubMeshes, mesh->subMeshCount());
    currentLocation = locations[static_cast<size_t>(a)].get();
    const auto& l = *currentLocation;
    engine::Shader::SetGlobalVector("fogOffset", engine::Vector4(l.fogOffset.x, l.fogOffset.y, 0.0f, 0.0f));
    // Each pair is packed as start and width: a range from 10 to 60 goes out as 10 and 50.
    engine::Shader::SetGlobalVector("fogDistances",
                                    engine::Vector4(l.fogColorLerp.x, l.fogColorLerp.y - l.fogColorLerp.x,
                                                    l.fogIntensity.x, l.fogIntensity.y - l.fogIntensity.x));
    Events::LocationChanged.Call(a);
}

std::shared_ptr<engine::Mesh> LocationsManager::GetMeshByName(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = meshes.find(name);
    if (it == meshes.end())
        throw std::logic_error("Mesh with name <b>" + std::string(name) + "</b> did not found");
    return it->second;
}

void LocationsManager::Save() {
    StorageManager::SetInt(currentLocationIndexKey, currentLocationIndex);
    StorageManager::SetInt(lastRandomLocationIndexKey, lastRandomLocationIndex);
    StorageManager::Save();
}

void LocationsManager::OnApplicationStarted() { LoadMeshes(); }

}  // namespace vantor::application::managers
