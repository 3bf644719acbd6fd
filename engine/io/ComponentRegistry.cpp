/*
 * Maps component class names to factories and classes back to names, so components can be created
 * from text. Add fills both tables, Create goes from name to factory, and NameOf goes from type to
 * name. Nothing is removed, so entries stay for the life of the program.
 */
#include "engine/io/ComponentRegistry.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

struct Registration {
    // Kept to tell a harmless repeat of a registration from a name clash.
    std::type_index type;
    ComponentRegistry::Factory factory;
};

// Function statics: registration may run from other files' static initialisers.
std::map<std::string, Registration, std::less<>>& ByName() {
    // The transparent comparator allows lookup by string_view without building a string.
    static std::map<std::string, Registration, std::less<>> m;
    return m;
}
std::unordered_map<std::type_index, std::string>& ByType() {
    static std::unordered_map<std::type_index, std::string> m;
    return m;
}

}  // namespace

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
    if (name.empty())
        throw std::invalid_argument("a component class needs a name to be registered");
    auto it = ByName().find(name);
    if (it != ByName().end()) {
        if (it->second.type == type) return;
        throw std::logic_error("component class name '" + name +
                               "' is already registered for another class");
    }
    // emplace keeps an existing entry, so a class added under two names can be created by either,
    // while NameOf gives the first.
    ByType().emplace(type, name);
    ByName().emplace(std::move(name), Registration{type, std::move(factory)});
}

bool ComponentRegistry::Has(std::string_view name) {
    return ByName().find(name) != ByName().end();
}

Component& ComponentRegistry::Create(std::string_view name, GameObject& go) {
    auto it = ByName().find(name);
    if (it == ByName().end())
        throw std::invalid_argument("component class '" + std::string(name) +
                                    "' is not registered");
    return it->second.factory(go);
}

std::string_view ComponentRegistry::NameOf(std::type_index type) {
    auto it = ByType().find(type);
    // The view points into the table's own string, which stays put when more classes are added.
    return it == ByType().end() ? std::string_view() : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, r] : ByName()) out.push_back(name);
    return out;
}

}  // namespace engine
