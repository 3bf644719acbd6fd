#pragma once
// Node classes by their full registered name ("Vantor.Application.Generation.SawBig").
// Registering a class makes templates able to name it and tells the pools whether it
// is poolable and how many copies to make up front.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/io/ComponentRegistry.hpp"
#include "engine/io/Template.hpp"
#include "framework/entities/Node.hpp"

namespace vantor::framework {

struct NodeType {
    std::string name;
    std::type_index type;
    bool poolable;
    int startCount;
    // A bare instance, never in a world: asked for the start count and for the classes
    // it derives from (GetPools<T> finds every pool of T and of T's subclasses).
    std::shared_ptr<const Node> prototype;
    template <typename T>
    bool Is() const {
        return dynamic_cast<const T*>(prototype.get()) != nullptr;
    }
};

class NodeTypes {
public:
    // Under the name the class gives itself (its TypeName()), so the name is written once.
    template <typename T>
    static void Register() {
        static_assert(std::is_base_of_v<Node, T>, "node types derive from Node");
        auto probe = std::make_shared<T>();
        std::string name(probe->TypeName());
        engine::ComponentRegistry::Register<T>(name);
        int start = probe->GetPoolStartElementsCount();
        Add(NodeType{std::move(name), typeid(T), std::is_base_of_v<IPoolable, T>, start, std::move(probe)});
    }
    // The same with the name written out; it must be the class's own (throws otherwise).
    template <typename T>
    static void Register(std::string name) {
        CheckName(name, std::make_shared<T>()->TypeName(), typeid(T).name());
        Register<T>();
    }
    static void Add(NodeType type);
    // Throws naming both when `given` is not `own`, or `own` is a base class's name.
    static void CheckName(std::string_view given, std::string_view own, const char* cls);
    static const NodeType* Find(std::type_index type);
    static const NodeType* Find(std::string_view name);
    static const std::deque<NodeType>& All();
    // The node class of a template: the first registered node class on its root.
    static const NodeType* OfTemplate(const engine::Template& t);
};

}  // namespace vantor::framework
