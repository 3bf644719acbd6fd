#pragma once
// Level numbers to locations (scenery sets). The current location decides the
// decoration blocks, the fog and which variant of each shared mesh the course draws:
// block records name meshes with the tag "loc_0", and a location N substitutes the
// mesh of the same name tagged "loc_N".
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/generation/Location.hpp"

namespace engine {
class Mesh;
}

namespace vantor::application::managers {

class LocationsManager {
public:
    static constexpr std::string_view currentLocationIndexKey = "currentLocationIndex";
    static constexpr std::string_view lastRandomLocationIndexKey = "lastSavedLocationIndex";

    static inline std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> meshes;
    // The most sub-meshes of one of those meshes (at least 1): the room a piece's
    // material lists are made with.
    static inline size_t mostSubMeshes = 1;
    static inline std::vector<std::unique_ptr<generation::Location>> locations;
    static inline generation::Location* currentLocation = nullptr;
    static inline int currentLocationIndex = 0;
    static inline int lastRandomLocationIndex = -1;

    // Loads the locations (after DataManager: decorations are blocks) and the stored
    // choice, and subscribes.
    static void Initialise();

    static int GetLocationForLevel(int level);
    static int GetAbsoluteLocation(int level);
    static int GetAbsoluteLocation(int level, const std::vector<int>& levelsPerLocation);
    static void PrepareLocation();
    // Null for the empty name; throws for a name the current location has no mesh for.
    static std::shared_ptr<engine::Mesh> GetMeshByName(std::string_view name);
    static const generation::Location* GetCurrentLocation() { return currentLocation; }
    static int GetCurrentLocationIndex() { return currentLocationIndex; }
    static int GetTotalLocationsCount() { return static_cast<int>(locations.size()); }

    // The mesh names location `index` sees: its own "loc_<index>" variants under the
    // "loc_0" name, and every untagged mesh. Throws when two map to one name.
    static std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> MeshesFor(int index);
    // The location number a mesh name is tagged with, or -1 for an untagged name.
    static int MeshLocationTag(std::string_view name, size_t* tagAt = nullptr, size_t* tagLength = nullptr);
    static void LoadMeshes();
    static void Save();

private:
    static void OnApplicationStarted();
};

}  // namespace vantor::application::managers
