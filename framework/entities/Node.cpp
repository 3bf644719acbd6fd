#include "framework/entities/Node.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "framework/entities/AudioNode.hpp"
#include "framework/managers/Pool.hpp"
#include "framework/managers/Registries.hpp"

namespace vantor::framework {

void Node::VisitFields(engine::FieldVisitor& v) {
    v.Field("disableOnStart", disableOnStart);
    v.Field("saveTransforms", saveTransforms);
}

Node* Node::Create(bool action) {
    if (isCreated_) return this;
    isCreated_ = true;
    Activate();
    if (action) {
        ResetVelocity();
        OnCreate();
    }
    return this;
}

void Node::Destroy(bool action) {
    if (!isCreated_ && action) return;
    isCreated_ = false;
    RemoveAudioNodes();
    Deactivate();
    if (isPooled_ && pool_) pool_->Destroy(poolIndex_);
    if (action) OnDestroy();
}

void Node::Start() {
    // The first frame of the object: made in the scene rather than by Create.
    if (isCreated_) return;
    if (disableOnStart) Destroy(false);
    else
        Create(true);
}

void Node::OnEnable() { isPaused_ = false; }
void Node::OnDisable() { StopTweens(true, false); }

std::vector<Node*>& Node::NodesBelow(bool includeInactive) {
    // Each node its own list: the nodes below walk theirs in turn.
    childNodes_.clear();
    gameObject().GetComponentsInChildren(childNodes_, includeInactive);
    return childNodes_;
}

void Node::KeepRoomForChildren() {
    NodesBelow(true);
    audioNodes_.clear();
    gameObject().GetComponentsInChildren(audioNodes_, true);
}

void Node::SubscribeChildren() {
    for (Node* n : NodesBelow(true))
        if (n != this) n->Subscribe();
}

void Node::UnsubscribeChildren() {
    for (Node* n : NodesBelow(true))
        if (n != this) n->Unsubscribe();
}

void Node::SaveTransform() {
    if (!saveTransforms) return;
    savedPosition_ = GetPosition();
    savedRotation_ = GetRotation();
    isTransformsSaved_ = true;
}

void Node::ResetTransform() {
    if (!saveTransforms) return;
    if (!isTransformsSaved_) SaveTransform();
    SetPosition(savedPosition_);
    SetRotation(savedRotation_);
}

void Node::RemoveAudioNodes() {
    // The node's own list keeps its room, so a copy going back to its pool again and
    // again allocates nothing (each node its own: destroying one may come back here).
    audioNodes_.clear();
    gameObject().GetComponentsInChildren(audioNodes_, true);
    for (size_t i = 0; i < audioNodes_.size(); ++i)
        if (static_cast<Node*>(audioNodes_[i]) != this) audioNodes_[i]->Destroy(true);
}

void Node::SetField(float fov) {
    if (auto* c = gameObject().GetComponentInChildren<engine::Camera>(true)) c->fieldOfView = fov;
}

float Node::GetField() const {
    auto* c = gameObject().GetComponentInChildren<engine::Camera>(true);
    return c ? c->fieldOfView : 0.0f;
}

void Node::SetMaterial(std::string_view name) { SetMaterial(MaterialsManager::GetMaterialByName(name)); }

void Node::SetMaterial(std::shared_ptr<engine::Material> material) {
    if (auto* r = GetComponent<engine::Renderer>()) r->SetSharedMaterial(std::move(material));
}

void Node::SetRenderTexture(std::shared_ptr<engine::RenderTexture> texture) {
    if (auto* c = gameObject().GetComponentInChildren<engine::Camera>(true)) c->SetTargetTexture(std::move(texture));
}

Node* Node::GetParent() const {
    engine::Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<Node>() : nullptr;
}

void Node::Pause() {
    if (isPaused_) return;
    isPaused_ = true;
    PauseTweens();
    // Nodes below pause their own children in turn; already paused ones stop early.
    for (Node* n : NodesBelow(false))
        if (n != this) n->Pause();
}

void Node::Resume() {
    if (!isPaused_) return;
    isPaused_ = false;
    ResumeTweens();
    for (Node* n : NodesBelow(false))
        if (n != this) n->Resume();
}

}  // namespace vantor::framework
