#pragma once
// One pool for every poolable template of the templates folder, found by the template's
// exact node class, or by a base class for the families (GetPools<T>).
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Format.hpp"
#include "engine/core/Random.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/Pool.hpp"

namespace engine {
class Template;
}

namespace vantor::framework {

class PoolsManager {
public:
    // Builds every pool (their start copies included), in template order. With
    // `startCopiesInSteps` the start copies are made by the loading steps of the first
    // frames instead (LoadingManager), pool by pool in the same order.
    static void Initialise(bool startCopiesInSteps = false);
    static void Clear();

    static Pool& GetPool(std::type_index type);
    template <typename T>
    static Pool& GetPool() {
        return GetPool(typeid(T));
    }
    static bool HasPool(std::type_index type);

    template <typename T>
    static T* CreateElement(const std::function<void(T&)>& preCreate = nullptr) {
        return GetPool<T>().template Create<T>(preCreate);
    }
    static Node* CreateElement(std::type_index type, const std::function<void(Node&)>& preCreate = nullptr) {
        return GetPool(type).Create(preCreate);
    }

    // Pools whose class is T or derives from it, cached per T.
    template <typename T>
    static const std::vector<Pool*>& GetPools() {
        static std::vector<Pool*> cache;
        static size_t builtFor = 0;
        if (builtFor != generation()) {
            cache.clear();
            for (auto& p : pools())
                if (p->type().template Is<T>()) cache.push_back(p.get());
            builtFor = generation();
        }
        return cache;
    }
    template <typename T>
    static T* CreateRandomElement() {
        auto& ps = GetPools<T>();
        if (ps.empty()) throw std::logic_error(engine::Format("Pool of type <b>{0}</b> is not found.", typeid(T).name()));
        return dynamic_cast<T*>(ps[static_cast<size_t>(engine::Random::Global().Range(0, int(ps.size())))]->Create());
    }
    template <typename T>
    static std::vector<T*> GetPoolElements() {
        return Cast<T>(GetPool<T>().GetElements());
    }
    template <typename T>
    static std::vector<T*> GetPoolActiveElements() {
        return Cast<T>(GetPool<T>().GetActiveElements());
    }
    // Every copy (in use or not) of every pool of GetPools<T>(), pool by pool.
    template <typename T>
    static std::vector<T*> GetPoolsElements() {
        std::vector<T*> out;
        for (Pool* p : GetPools<T>())
            for (Node* n : p->GetElements())
                if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        return out;
    }
    template <typename T>
    static std::vector<T*> GetPoolsActiveElements() {
        std::vector<T*> out;
        for (Pool* p : GetPools<T>())
            for (Node* n : p->GetActiveElements())
                if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        return out;
    }
    template <typename T>
    static T* GetPoolRandomActiveElement() {
        auto& a = GetPool<T>().GetActiveElements();
        if (a.empty()) return nullptr;
        return dynamic_cast<T*>(a[static_cast<size_t>(engine::Random::Global().Range(0, int(a.size())))]);
    }
    // A copy in use drawn uniformly over all pools of GetPools<T>(); none when none is.
    template <typename T>
    static T* GetPoolsRandomActiveElement() {
        std::vector<T*> a = GetPoolsActiveElements<T>();
        if (a.empty()) return nullptr;
        return a[static_cast<size_t>(engine::Random::Global().Range(0, int(a.size())))];
    }
    // The templates of the templates folder whose class is kept in pools.
    static std::vector<const engine::Template*> GetPoolable();
    template <typename T>
    static void ClearPool() {
        GetPool<T>().Clear();
    }
    template <typename T>
    static void ClearPools() {
        for (Pool* p : GetPools<T>()) p->Clear();
    }
    static const std::vector<std::unique_ptr<Pool>>& pools();

private:
    template <typename T>
    static std::vector<T*> Cast(const std::vector<Node*>& nodes) {
        std::vector<T*> out;
        out.reserve(nodes.size());
        for (Node* n : nodes)
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        return out;
    }
    static size_t generation();
};

}  // namespace vantor::framework
