#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/DataDocument.hpp"

namespace engine {

// A resource that is not there: a configuration fault, named by folder and name.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Authored files by folder, name and type. Resources live under roots searched in order:
// the assets folder (`--assets DIR` replaces it) and then the build's generated folder,
// so a generated sprite atlas or sound bank is found the same way as a settings file.
// Folders and names are those the game uses: ("Settings", "settings.application",
// ".yaml"), ("GenerationData/Levels", "level.1", ".yaml"), ("Json", "structure.store.items",
// ".json"). Names may contain dots, so the type is always given separately.
class Resources {
public:
    struct Entry {
        std::string name;  // relative to the folder, '/'-separated, without the extension
        std::filesystem::path path;
        std::string label;  // the name messages use: "assets/Settings/layers.yaml"
    };

    static const std::vector<std::filesystem::path>& Roots();
    static void SetRoots(std::vector<std::filesystem::path> roots);
    // `--assets DIR`: replaces the first root, keeps the generated one.
    static void SetAssetsFolder(const std::filesystem::path& folder);
    static void ResetToDefaults();

    // The file of the first root that has it; throws ResourceError naming folder and name.
    static std::filesystem::path Path(std::string_view folder, std::string_view name,
                                      std::string_view extension = {});
    static std::optional<Entry> Find(std::string_view folder, std::string_view name,
                                     std::string_view extension = {});
    static bool Exists(std::string_view folder, std::string_view name,
                       std::string_view extension = {});
    // Every resource of a folder with that extension (all files when empty), sorted by name;
    // with `recursive`, sub-folders too ("Cameras/camera.main"). A name found in several
    // roots is the first root's.
    static std::vector<Entry> List(std::string_view folder, std::string_view extension = {},
                                   bool recursive = false);

    static std::string ReadText(std::string_view folder, std::string_view name,
                                std::string_view extension);
    // ".yaml" and ".json" files, parsed; their messages name "assets/<folder>/<name>.yaml".
    static DataDocument LoadYaml(std::string_view folder, std::string_view name);
    static DataDocument LoadJson(std::string_view folder, std::string_view name);
};

}  // namespace engine
