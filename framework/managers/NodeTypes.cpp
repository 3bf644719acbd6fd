#include "framework/managers/NodeTypes.hpp"

#include <deque>
#include <stdexcept>

namespace vantor::framework {
namespace {
// A deque: pools keep pointers to their type, and managers may still register classes
// after the pools are built, so entries must never move.
std::deque<NodeType>& Types() {
    static std::deque<NodeType> t;
    return t;
}
}  // namespace

void NodeTypes::CheckName(std::string_view given, std::string_view own, const char* cls) {
    if (given != own)
        throw std::logic_error("Node class " + std::string(cls) + " names itself <b>" + std::string(own) +
                               "</b> but is registered as <b>" + std::string(given) + "</b>");
}

void NodeTypes::Add(NodeType type) {
    // A class that does not name itself answers with a base class's name, which is taken.
    if (type.name.empty() || type.name == "Component" ||
        (type.name == Node().TypeName() && type.type != std::type_index(typeid(Node))))
        throw std::logic_error(std::string("Node class ") + type.type.name() +
                               " has no TypeName() of its own; give it one to register it");
    for (auto& t : Types())
        if (t.type == type.type || t.name == type.name) {
            if (t.type == type.type && t.name == type.name) return;  // registered twice: harmless
            throw std::logic_error("Node type <b>" + type.name + "</b> is already registered");
        }
    Types().push_back(std::move(type));
}

const NodeType* NodeTypes::Find(std::type_index type) {
    for (auto& t : Types())
        if (t.type == type) return &t;
    return nullptr;
}

const NodeType* NodeTypes::Find(std::string_view name) {
    for (auto& t : Types())
        if (t.name == name) return &t;
    return nullptr;
}

const std::deque<NodeType>& NodeTypes::All() { return Types(); }

const NodeType* NodeTypes::OfTemplate(const engine::Template& t) {
    for (auto& c : t.root().components)
        if (const NodeType* n = Find(c.className)) return n;
    return nullptr;
}

}  // namespace vantor::framework
