#pragma once
// Node: creation and destruction without destroying the engine object, event
// subscription driven from outside, pooling, parenting, materials, meshes, physics
// bodies and size. A node is created (active, in use) or destroyed (inactive,
// available); Create and Destroy toggle between the two any number of times.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/entities/Interfaces.hpp"
#include "framework/entities/Tweener.hpp"

namespace engine {
class Material;
class RenderTexture;
class Rigidbody;
struct Sprite;
class Texture;
}

namespace vantor::framework {

class AudioNode;
class Pool;

class Node : public Tweener, public ISubscribable {
public:
    // Authored.
    bool disableOnStart = false;
    bool saveTransforms = false;

    void VisitFields(engine::FieldVisitor& v) override;
    std::string_view TypeName() const override { return "Vantor.Framework.Node"; }

    bool isCreated() const { return isCreated_; }
    bool isPaused() const { return isPaused_; }

    void Activate() { gameObject().SetActive(true); }
    void Deactivate() { gameObject().SetActive(false); }
    Node* Create(bool action = true);
    void Destroy(bool action = true);

    // Hooks.
    void Subscribe() override {}
    void Unsubscribe() override {}
    virtual void OnCreate() {}
    virtual void OnDestroy() {}
    virtual void OnReset() {}
    // Copies a pool of this class makes up front.
    virtual int GetPoolStartElementsCount() const { return 0; }
    // Called once on a copy a pool has just made (still inactive): work that every
    // copy needs before its first use is done here, when the pool is filled, rather
    // than in the middle of a race when the copy is first handed out.
    virtual void OnPooledCopyMade() {}
    // Sizes the node's kept lists (the nodes and audio nodes below it) for the copy as
    // made, so its first subscribe, pause or return to the pool takes nothing; the pool
    // calls it on every copy it makes.
    void KeepRoomForChildren();

    // Subscribe/Unsubscribe every Node below this one (inactive included), not itself.
    void SubscribeChildren();
    void UnsubscribeChildren();
    template <typename T>
    void SubscribeChildrenOfType() {
        for (T* n : gameObject().template GetComponentsInChildren<T>(true))
            if (static_cast<Node*>(n) != this) n->Subscribe();
    }
    template <typename T>
    void UnsubscribeChildrenOfType() {
        for (T* n : gameObject().template GetComponentsInChildren<T>(true))
            if (static_cast<Node*>(n) != this) n->Unsubscribe();
    }

    void SaveTransform();
    void ResetTransform();
    // Destroy(true) every audio node below this one (inactive included).
    void RemoveAudioNodes();

    void SetField(float fieldOfView);
    float GetField() const;
    // The target texture of the camera in the object (none: draws to the screen).
    void SetRenderTexture(std::shared_ptr<engine::RenderTexture> texture);

    void SetMaterial(std::string_view name);
    void SetMaterial(std::shared_ptr<engine::Material> material);
    void SetMesh(std::string_view name);
    // The UI image's override sprite. The plain "white-square" is a placeholder for UI
    // backgrounds and is never put on a world sprite; the path form names a sprite of
    // the sprite registry (a folder prefix and extension are dropped).
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    void SetSprite(std::string_view path);
    static constexpr std::string_view whiteSquareSpriteName = "white-square";
    // The renderer material's "_BaseMap"; the path form loads a PNG from the resources.
    void SetTexture(std::shared_ptr<engine::Texture> texture);
    void SetTexture(std::string_view path);

    Node* GetParent() const;
    void SetParent(Node* parent, bool keepWorldPosition) { SetParent(parent ? &parent->transform() : nullptr, keepWorldPosition); }
    void SetParent(engine::Transform* parent, bool keepWorldPosition) { transform().SetParent(parent, keepWorldPosition); }
    void SetLayer(int layer) { gameObject().SetLayer(layer); }
    void SetLayer(std::string_view layer) { gameObject().SetLayer(layer); }
    const std::string& GetName() const { return gameObject().name(); }
    void SetName(std::string name) { gameObject().SetName(std::move(name)); }

    virtual void Pause();
    virtual void Resume();

    // Physics family, on the object's rigid body (none: no effect, zero).
    engine::Rigidbody* body() const;
    Vector3 GetVelocity() const;
    void SetVelocity(const Vector3& v);
    void SetVelocity(float x, float y, float z) { SetVelocity(Vector3(x, y, z)); }
    // Two components: x and y, z kept.
    void SetVelocity(float x, float y) { SetVelocity(x, y, GetVelocityZ()); }
    float GetVelocityX() const { return GetVelocity().x; }
    float GetVelocityY() const { return GetVelocity().y; }
    float GetVelocityZ() const { return GetVelocity().z; }
    void SetVelocityX(float x) {
        auto v = GetVelocity();
        v.x = x;
        SetVelocity(v);
    }
    void SetVelocityY(float y) {
        auto v = GetVelocity();
        v.y = y;
        SetVelocity(v);
    }
    void SetVelocityZ(float z) {
        auto v = GetVelocity();
        v.z = z;
        SetVelocity(v);
    }
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3& v);
    void SetAngularVelocity(float z) { SetAngularVelocity(Vector3(0, 0, z)); }
    void SetAngularVelocity(float x, float y, float z) { SetAngularVelocity(Vector3(x, y, z)); }
    void SetAngularVelocity(float x, float y) { SetAngularVelocity(Vector3(x, y, GetAngularVelocityZ())); }
    float GetAngularVelocityX() const { return GetAngularVelocity().x; }
    float GetAngularVelocityY() const { return GetAngularVelocity().y; }
    float GetAngularVelocityZ() const { return GetAngularVelocity().z; }
    void SetAngularVelocityX(float x) {
        auto v = GetAngularVelocity();
        v.x = x;
        SetAngularVelocity(v);
    }
    void SetAngularVelocityY(float y) {
        auto v = GetAngularVelocity();
        v.y = y;
        SetAngularVelocity(v);
    }
    void SetAngularVelocityZ(float z) {
        auto v = GetAngularVelocity();
        v.z = z;
        SetAngularVelocity(v);
    }
    // Dynamic bodies simulate; kinematic ones go where code puts them and push others;
    // static ones are kinematic bodies held still.
    enum class BodyType { Dynamic,
                          Kinematic,
                          Static };
    BodyType GetBodyType() const;
    void SetBodyType(BodyType type);
    float GetGravityScale() const;
    void SetGravityScale(float scale);
    void SetForce(float x, float y, float z);
    void SetExplosionForce(const Vector3& position, float radius, float power);
    void SetTorque(float x, float y, float z);
    bool GetGravity() const;
    void SetGravity(bool on);
    bool GetKinematic() const;
    void SetKinematic(bool on);
    bool GetSimulate() const;
    void SetSimulate(bool on);
    void DisableSimulations() { SetSimulate(false); }
    void EnableSimulations() { SetSimulate(true); }
    void ResetVelocity();

    // Pool bookkeeping (set by the pool).
    void SetPoolIndex(int i) { poolIndex_ = i; }
    int GetPoolIndex() const { return poolIndex_; }
    void SetPooled(bool p) { isPooled_ = p; }
    bool IsPooled() const { return isPooled_; }
    void SetPool(Pool* p) {
        pool_ = p;
        isPooled_ = p != nullptr;
    }
    Pool* GetPool() const { return pool_; }

    // Renderers: shadow casting, trails, visibility, size.
    void EnableShadow();
    void DisableShadow();
    void SetVisible(bool visible);
    Vector3 GetSize() const;
    float GetWidth() const;
    float GetHeight() const;
    float GetWidthScaled() const { return GetWidth() * GetScaleX(); }
    float GetHeightScaled() const { return GetHeight() * GetScaleY(); }
    void SetSize(float width, float height);
    void SetWidth(float width);
    void SetHeight(float height);
    void EnableTrail(bool clear);
    void DisableTrail();
    void ClearTrail();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool isCreated_ = false;
    bool isPaused_ = false;
    bool isTransformsSaved_ = false;
    bool isStatic_ = false;
    Vector3 savedPosition_{0.0f};
    Vector3 savedRotation_{0.0f};
    Pool* pool_ = nullptr;
    int poolIndex_ = 0;
    bool isPooled_ = false;
    std::vector<AudioNode*> audioNodes_;  // scratch for RemoveAudioNodes
    std::vector<Node*> childNodes_;       // scratch for the walks of the nodes below
    std::vector<Node*>& NodesBelow(bool includeInactive);
};

}  // namespace vantor::framework
