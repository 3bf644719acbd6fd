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
    template <typename T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<Node, T>, "node types derive from Node");
        engine::ComponentRegistry::Register<T>(name);
        auto probe = std::make_shared<T>();
        int start = probe->GetPoolStartElementsCount();
        Add(NodeType{std::move(name), typeid(T), std::is_base_of_v<IPoolable, T>, start, std::move(probe)});
    }
    static void Add(NodeType type);
    static const NodeType* Find(std::type_index type);
    static const NodeType* Find(std::string_view name);
    static const std::deque<NodeType>& All();
    // The node class of a template: the first registered node class on its root.
    static const NodeType* OfTemplate(const engine::Template& t);
};

}  // namespace vantor::framework
