#pragma once
// Reusable copies of one template. Copies 0..index of `elements` are in use; handing
// out takes elements[index + 1] and returning swaps the copy with the last one in use,
// so both are constant time and the in-use copies stay at the front.
#include <functional>
#include <string>
#include <vector>

#include "framework/entities/Node.hpp"

namespace engine {
class Collider;
class Renderer;
class Template;
}

namespace vantor::framework {

struct NodeType;

class Pool {
public:
    // Makes the template's start copies at once, or with `startCopiesLater` none until
    // AddStartElement is called for each (a copy asked for before is made on the spot).
    explicit Pool(const engine::Template& reference, bool startCopiesLater = false);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    virtual ~Pool() = default;

    Node* Create(const std::function<void(Node&)>& preCreate = nullptr);
    template <typename T>
    T* Create(const std::function<void(T&)>& preCreate) {
        return dynamic_cast<T*>(Create([&](Node& n) {
            if (auto* t = dynamic_cast<T*>(&n); t && preCreate) preCreate(*t);
        }));
    }
    // Makes one more of the start copies; false when the pool already holds them all.
    bool AddStartElement();
    // Takes copy `i` back; called by Node::Destroy of a pooled copy.
    void Destroy(int i);
    void Clear();
    void Swap(int i, int j);
    virtual void Pause();
    virtual void Resume();
    void DestroyElement() {}

    Node* Element() const { return index_ >= 0 ? elements_[static_cast<size_t>(index_)] : nullptr; }
    Node* Element(int i) const { return elements_[static_cast<size_t>(i)]; }
    const std::vector<Node*>& GetElements() const { return elements_; }
    const std::vector<Node*>& GetActiveElements() const { return activeElements_; }
    const engine::Template& GetReference() const { return *reference_; }
    // The node class of the template's root.
    const NodeType& type() const { return *type_; }
    int count() const { return count_; }
    int index() const { return index_; }
    int capacity() const { return capacity_; }

protected:
    virtual void CreateStartElements();
    void CreateElement();

private:
    const engine::Template* reference_;
    const NodeType* type_ = nullptr;
    int count_ = 0;
    int index_ = -1;
    int capacity_ = 0;
    std::vector<Node*> elements_;
    std::vector<Node*> activeElements_;
    std::vector<Node*> clearing_;               // scratch for Clear
    std::vector<engine::Collider*> colliders_;  // scratch for CreateElement
    std::vector<engine::Renderer*> renderers_;  // scratch for CreateElement
};

}  // namespace vantor::framework
