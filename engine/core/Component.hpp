#pragma once
#include <string_view>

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

}  // namespace engine
