#pragma once
// Instantiates templates by path or by class. A template-made node subscribes once,
// here, and lives for the run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Template.hpp"
#include "framework/entities/Node.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace vantor::framework {

class TemplatesManager {
public:
    static Node& Instantiate(const engine::Template& t, engine::Transform* parent = nullptr);
    static Node& Instantiate(std::string_view path, engine::Transform* parent = nullptr);
    template <typename T>
    static T& Instantiate(std::string_view path, engine::Transform* parent = nullptr) {
        return Checked<T>(Instantiate(path, parent), path);
    }
    // The first template whose root node is a T.
    template <typename T>
    static T& Instantiate() {
        for (const engine::Template* t : GetTemplates<T>()) return Checked<T>(Instantiate(*t), t->name());
        throw std::logic_error(std::string("No template of type <b>") + typeid(T).name() + "</b> is found.");
    }
    // Templates whose root node is a T, under each path in turn ("" for all).
    template <typename T>
    static std::vector<const engine::Template*> GetTemplates(const std::vector<std::string>& paths = {""}) {
        std::vector<const engine::Template*> out;
        for (auto& p : paths)
            for (const engine::Template* t : Under(p))
                if (IsOf<T>(*t)) out.push_back(t);
        return out;
    }
    static const std::vector<Node*>& instances();
    // Goes up whenever instances() changes, so a search of it can be kept until then.
    static uint64_t instancesVersion();
    static void Clear();

private:
    static std::vector<const engine::Template*> Under(const std::string& path);
    template <typename T>
    static bool IsOf(const engine::Template& t);
    template <typename T>
    static T& Checked(Node& n, std::string_view what) {
        if (auto* t = dynamic_cast<T*>(&n)) return *t;
        throw std::logic_error("Template <b>" + std::string(what) + "</b> is not a " + typeid(T).name());
    }
};

}  // namespace vantor::framework

#include "framework/managers/NodeTypes.hpp"

namespace vantor::framework {
template <typename T>
bool TemplatesManager::IsOf(const engine::Template& t) {
    const NodeType* type = NodeTypes::OfTemplate(t);
    return type && type->template Is<T>();
}
}  // namespace vantor::framework
