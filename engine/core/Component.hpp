#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Fields.hpp"

namespace engine {

class GameObject;
class Transform;

// Something attached to a scene object. A component is live while its object is active
// in the hierarchy and the component itself is enabled; engine components (renderers,
// colliders, audio sources) enter and leave their systems in OnLiveChanged.
class Component : public Fields {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy and enabled.
    bool isActiveAndEnabled() const { return live_; }
    bool awoken() const { return awoken_; }

    template <typename T>
    T* GetComponent() const;

    // The registered class name the component was made under, for data and logs.
    virtual std::string_view TypeName() const { return "Component"; }

protected:
    // Once, the first time the object is active in the hierarchy (at once if it is
    // created active).
    virtual void Awake() {}
    virtual void OnLiveChanged(bool /*live*/) {}

private:
    friend class GameObject;
    void Attach(GameObject& go) { gameObject_ = &go; }
    void RefreshLive();
    void DoAwake();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool awoken_ = false;
};

// dynamic_cast<T*>(c), remembered per concrete type. A failed cast walks the whole class
// tree comparing type names; the lookups a frame makes (the body above a moved collider,
// the behaviours hearing a contact, a camera under a node) ask the same few types again
// and again. A component class holds Component once, so its type fixes the answer.
template <typename T>
T* CastComponent(Component* c) {
    using U = std::remove_cv_t<T>;
    if (!c) return nullptr;
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;
        bool is;
    };
    static thread_local Entry cache[16] = {};
    const std::type_info* type = &typeid(*c);
    Entry& e = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 15];
    if (e.type != type) {
        U* t = dynamic_cast<U*>(c);
        e = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr};
        return t;
    }
    return e.is ? reinterpret_cast<U*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
}

}  // namespace engine
