/*
 * Turns a template into a live object, finds the node on it, subscribes that node and adds it to
 * one list shared by the whole program. A version number rises with each change to that list.
 * Clear forgets the pointers and raises the version too; it neither destroys nor unsubscribes the
 * nodes.
 */
#include "framework/managers/TemplatesManager.hpp"

#include <stdexcept>

#include "engine/core/GameObject.hpp"
#include "engine/io/Templates.hpp"

namespace vantor::framework {
namespace {
std::vector<Node*> g_instances;
uint64_t g_instancesVersion = 0;

// With a registered type, only a component of exactly that class matches, not one derived from it.
// Without one, the first Node found is taken.
Node* RootNode(engine::GameObject& go, const engine::Template& t) {
    const NodeType* type = NodeTypes::OfTemplate(t);
    for (auto& c : go.components())
        if (auto* n = dynamic_cast<Node*>(c.get()); n && (!type || std::type_index(typeid(*n)) == type->type)) return n;
    return nullptr;
}
}  // namespace

Node& TemplatesManager::Instantiate(const engine::Template& t, engine::Transform* parent) {
    engine::GameObject& go = t.Instantiate(parent);
    Node* node = RootNode(go, t);
    if (!node) throw std::logic_error("Template <b>" + t.name() + "</b> has no node on its root");
    node->Subscribe();
    g_instances.push_back(node);
    ++g_instancesVersion;
    return *node;
}

Node& TemplatesManager::Instantiate(std::string_view path, engine::Transform* parent) {
    return Instantiate(engine::Templates::Get(path), parent);
}

std::vector<const engine::Template*> TemplatesManager::Under(const std::string& path) {
    return engine::Templates::Under(path);
}

const std::vector<Node*>& TemplatesManager::instances() { return g_instances; }
uint64_t TemplatesManager::instancesVersion() { return g_instancesVersion; }
void TemplatesManager::Clear() {
    g_instances.clear();
    ++g_instancesVersion;
}

}  // namespace vantor::framework
