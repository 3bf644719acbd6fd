#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/io/DataNode.hpp"

namespace engine {

// One component of a template object: its registered class and its authored fields.
struct TemplateComponent {
    std::string className;
    bool enabled = true;
    DataNode fields;  // the whole entry; "class" and "enabled" are not fields
    int line = 0;
};

// One object of a template, as authored.
struct TemplateObject {
    std::string name;
    std::string path;  // from the template's root object, for messages: "saw.big/Body/Blade"
    int line = 0;
    int layer = 0;
    bool active = true;
    Vector3 position{0.0f};
    Vector3 rotation{0.0f};  // Euler degrees
    Vector3 scale{1.0f};
    std::vector<TemplateComponent> components;
    std::vector<TemplateObject> children;
    // The root of an included template: references below it are paths from here.
    bool referenceRoot = false;
};

// An authored object tree, parsed once from a YAML file and instantiated any number of
// times. Each object is a map:
//
//   name: saw.big             # the root defaults to the file's name
//   layer: Interactable       # by name; children default to their parent's layer
//   active: true
//   position: [0, 0, 0]
//   rotation: [0, 90, 0]      # Euler degrees
//   scale: [1, 1, 1]
//   components:
//     - class: Vantor.Application.Generation.SawBig
//       speed: 3              # authored fields of the class
//       blade: Body/Blade     # a reference: a path from the root object
//   children:
//     - name: Body
//       ...
class Template {
public:
    // `name` is the template's path inside the templates folder ("Cameras/camera.main").
    static Template FromFile(const std::filesystem::path& file, std::string name,
                             std::string label = {});
    static Template FromText(std::string_view yaml, std::string name, std::string label);
    static Template FromNode(const DataNode& root, std::string name);

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const TemplateObject& root() const { return root_; }
    // Whether the root object carries a component of that registered class.
    bool RootHas(std::string_view className) const;

    // Builds a fresh copy of the tree under `parent` (local values kept). The tree is
    // built inactive, fields are read and references resolved, and only then the root
    // takes its authored active flag, so Awake and OnEnable see the whole tree.
    // Unknown classes, bad fields and unresolved references throw naming the template
    // file, the object and the class.
    GameObject& Instantiate(Transform* parent = nullptr) const;
    // Every component class of the tree is registered; a DataError naming the file, line,
    // object and class otherwise. Start-up runs it on every template (Templates::
    // ValidateAll), so a misspelt class stops the game at load, not when the template is
    // first built mid-race.
    void Validate() const;

private:
    std::string name_;
    std::string file_;
    TemplateObject root_;
    mutable bool validated_ = false;
    mutable bool warned_ = false;
};

}  // namespace engine
