#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.hpp"

namespace engine {

// Component classes by their full registered name ("Vantor.Application.Generation.SawBig",
// "engine.BoxCollider"): the names templates and block data are written with.
class ComponentRegistry {
public:
    using Factory = std::function<Component&(GameObject&)>;

    template <typename T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        Add(std::move(name), typeid(T),
            [](GameObject& go) -> Component& { return go.AddComponent<T>(); });
    }
    // Registering a name again for the same class does nothing; for another class it throws.
    static void Add(std::string name, std::type_index type, Factory factory);

    static bool Has(std::string_view name);
    // Adds a new component of that class to `go`; an unknown name throws naming it.
    static Component& Create(std::string_view name, GameObject& go);
    // The name a class was registered under; empty when it was not.
    static std::string_view NameOf(std::type_index type);
    template <typename T>
    static std::string_view NameOf() {
        return NameOf(typeid(T));
    }
    // Every registered name, sorted.
    static std::vector<std::string> Names();
};

}  // namespace engine
