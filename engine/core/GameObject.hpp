#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class World;

// A scene object: name, layer, active flag, transform and components. Objects are
// owned by their world and are never freed while it runs; deactivating is the only
// "destroy".
class GameObject {
public:
    GameObject(World& world, std::string name, uint32_t id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // Makes an object in the current world, optionally under a parent (local values
    // kept: it appears at the parent's origin).
    static GameObject& Create(std::string name, Transform* parent = nullptr, bool active = true);

    World& world() const { return *world_; }
    uint32_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    void SetLayerRecursively(int layer);
    // The layer by name; unknown names keep the layer and warn.
    void SetLayer(std::string_view layerName);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = CastComponent<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (T* t = CastComponent<T>(c.get())) out.push_back(t);
    }
    // Depth first, this object included; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object first, then each parent.
    template <typename T>
    T* GetComponentInParent() const;

private:
    friend class Transform;
    friend class World;
    void RefreshActive();

    World* world_;
    std::string name_;
    uint32_t id_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_.children())
        child->gameObject().GetComponentsInChildren(out, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// An authored reference to a component of type T on the named object of the same tree
// (null when the path is "~" or the object has no T).
template <typename T>
void ReferenceComponent(FieldVisitor& v, std::string_view name, T*& field) {
    v.Reference(name, [&field](GameObject* go) { field = go ? go->GetComponent<T>() : nullptr; });
}

}  // namespace engine
