#include "framework/managers/Pool.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/io/Template.hpp"
#include "framework/managers/NodeTypes.hpp"

namespace vantor::framework {

Pool::Pool(const engine::Template& reference, bool startCopiesLater)
    : reference_(&reference), type_(NodeTypes::OfTemplate(reference)) {
    if (!type_) throw std::logic_error("Template <b>" + reference.name() + "</b> has no node class to pool");
    if (!startCopiesLater) CreateStartElements();
}

bool Pool::AddStartElement() {
    if (capacity_ >= type_->startCount) return false;
    CreateElement();
    return true;
}

void Pool::CreateStartElements() {
    for (int i = 0; i < type_->startCount; ++i) CreateElement();
}

void Pool::CreateElement() {
    // A plain copy: pools subscribe copies when they hand them out, not when made.
    engine::GameObject& go = reference_->Instantiate();
    Node* node = nullptr;
    for (auto& c : go.components())
        if (auto* n = dynamic_cast<Node*>(c.get()); n && std::type_index(typeid(*n)) == type_->type) node = n;
    if (!node) throw std::logic_error("Template <b>" + reference_->name() + "</b> lost its node class");
    // Copies wait inactive until handed out.
    go.SetActive(false);
    node->SetPoolIndex(capacity_);
    node->SetPool(this);
    node->SetPooled(false);
    node->KeepRoomForChildren();
    node->OnPooledCopyMade();
    // After the copy's own preparation: the colliders it adds there get their objects too.
    colliders_.clear();
    go.GetComponentsInChildren(colliders_, true);
    for (engine::Collider* c : colliders_) c->PrepareOwnObject();
    // Blocks set on pieces in play hold a base and a final colour.
    renderers_.clear();
    go.GetComponentsInChildren(renderers_, true);
    for (engine::Renderer* r : renderers_) r->ReservePropertyBlock(2);
    elements_.push_back(node);
    ++capacity_;
    activeElements_.reserve(elements_.size());
    clearing_.reserve(elements_.size());
}

Node* Pool::Create(const std::function<void(Node&)>& preCreate) {
    ++count_;
    ++index_;
    if (index_ >= capacity_) CreateElement();
    Node* node = elements_[static_cast<size_t>(index_)];
    if (preCreate) preCreate(*node);
    node->Create(true);
    node->SetPool(this);
    activeElements_.push_back(node);
    node->Subscribe();
    return node;
}

void Pool::Destroy(int i) {
    if (i < 0 || i >= capacity_) return;
    Node* node = elements_[static_cast<size_t>(i)];
    node->transform().SetParent(nullptr, false);
    node->Unsubscribe();
    auto it = std::find(activeElements_.begin(), activeElements_.end(), node);
    if (it != activeElements_.end()) activeElements_.erase(it);
    // Only copies in use come back; a copy that was never handed out stays put.
    if (index_ < 0 || i > index_) return;
    Swap(i, index_);
    --count_;
    --index_;
}

void Pool::Swap(int i, int j) {
    std::swap(elements_[static_cast<size_t>(i)], elements_[static_cast<size_t>(j)]);
    elements_[static_cast<size_t>(i)]->SetPoolIndex(i);
    elements_[static_cast<size_t>(j)]->SetPoolIndex(j);
}

void Pool::Clear() {
    // Destroying a node takes it out of the active list: walk a copy, kept for the next time.
    clearing_.assign(activeElements_.begin(), activeElements_.end());
    for (Node* n : clearing_) n->Destroy();
    activeElements_.clear();
    count_ = 0;
}

void Pool::Pause() {
    for (Node* n : activeElements_) n->Pause();
}

void Pool::Resume() {
    for (Node* n : activeElements_) n->Resume();
}

}  // namespace vantor::framework
