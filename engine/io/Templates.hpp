#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Template.hpp"

namespace engine {

// The templates folder: every .yaml file under the resource folder "Templates" (sub-folders
// allowed) is a template named by its path there without the extension
// ("Cameras/camera.main"). Each is parsed on first use and kept for the run.
class Templates {
public:
    static constexpr const char* Folder = "Templates";

    // Throws ResourceError naming the template when there is none.
    static const Template& Get(std::string_view name);
    static bool Exists(std::string_view name);
    // Every template under a sub-folder ("" for all, "Misc" for one), sorted by name.
    static std::vector<const Template*> Under(std::string_view folder = {});
    static GameObject& Instantiate(std::string_view name, Transform* parent = nullptr) {
        return Get(name).Instantiate(parent);
    }
    // Parses every template and checks that all their component classes are registered
    // (Template::Validate): run once start-up has registered every class.
    static void ValidateAll();
    // Forgets what was parsed (tests, or after the resource roots change).
    static void Clear();
};

}  // namespace engine
