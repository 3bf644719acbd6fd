/*
 * Keeps each object's activeInHierarchy_ in step with its own switch and its parent's state, and
 * passes changes on to components and children. SetActive changes activeSelf_ only; RefreshActive
 * derives the rest and stops where the result stays the same.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Layers.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string name, uint32_t id)
    : world_(&world), name_(std::move(name)), id_(id), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent, bool active) {
    return World::Current().CreateObject(std::move(name), parent, active);
}

void GameObject::SetLayer(std::string_view layerName) {
    int l = Layers::NameToLayer(layerName);
    if (l < 0) {
        Log::Warning("object '" + name_ + "': unknown layer '" + std::string(layerName) + "'");
        return;
    }
    layer_ = l;
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.Attach(*this);
    components_.push_back(std::move(component));
    // On an inactive object both calls wait until RefreshActive first turns it on.
    if (activeInHierarchy_) {
        c.DoAwake();
        c.RefreshLive();
    }
    return c;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    // Set before the walk, because RefreshLive reads it and a hook calling SetActive must see the
    // new state; such a nested change also ends the component loop.
    activeInHierarchy_ = now;
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
        if (now) components_[i]->DoAwake();
        components_[i]->RefreshLive();
    }
    auto& children = transform_.children();
    // A child that is switched off itself computes false again and returns early, so its subtree
    // is skipped.
    for (size_t i = 0; i < children.size(); ++i) children[i]->gameObject().RefreshActive();
}

}  // namespace engine
