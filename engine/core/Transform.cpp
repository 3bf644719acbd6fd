/*
 * Keeps a tree of local positions, rotations and scales and derives world-space values from it on
 * demand. A change to local values or parent ends in MarkDirty, which takes a new stamp and flags
 * the subtree; no matrix is built until a read goes through localToWorldMatrix, which refreshes
 * the ancestors first. World-space setters convert into the parent's space and reuse the local
 * setters. A clean transform therefore has only clean ancestors, and MarkDirty relies on that.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"

namespace engine {
namespace {
// One counter for all transforms, so a new stamp is higher than every stamp handed out before it.
uint64_t g_stamp = 1;
// Reused so that moving a transform allocates nothing once warm.
std::vector<Transform*>& DirtyStack() {
    static std::vector<Transform*> s;
    return s;
}
}  // namespace

// Takes the highest stamp on the path to the root, so moving a parent changes the result for its
// descendants without writing to them. If this one holds 5 and its parent moves and gets 9, the
// result is 9.
uint64_t Transform::changeStamp() const {
    uint64_t s = localStamp_;
    for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->localStamp_);
    return s;
}

void Transform::MarkDirty() {
    // Stamped even when already dirty: a second move before anyone reads the matrix must still
    // show up in changeStamp.
    localStamp_ = ++g_stamp;
    // A stale transform's subtree is stale too (matrices are only refreshed top down),
    // so the walk stops where it meets one.
    if (worldDirty_) return;
    worldDirty_ = true;
    std::vector<Transform*>& stack = DirtyStack();
    size_t base = stack.size();
    for (Transform* c : children_) stack.push_back(c);
    while (stack.size() > base) {
        Transform* t = stack.back();
        stack.pop_back();
        // A child that is already stale has a stale subtree, so its children need no visit.
        if (t->worldDirty_) continue;
        t->worldDirty_ = true;
        for (Transform* c : t->children_) stack.push_back(c);
    }
}

// Rebuilds the matrix as translation * rotation * scale, so a point is scaled first and moved
// last. Asking the parent for its matrix recurses up to the nearest clean ancestor. Only this
// transform's flag is cleared; its children stay dirty until they are read themselves.
void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
}

const Matrix4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized so that repeated small rotations do not drift away from unit length.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

// Multiplies the local rotations up the chain instead of extracting them from the matrix, where
// scale would be mixed in.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

// Multiplies the scales axis by axis and ignores rotations between levels, so skew from a rotated
// child under an unevenly scaled parent is not expressed.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Converts both values first and stores them together, so the subtree is marked once instead of
// twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (!parent_) return SetLocalPositionAndRotation(p, q);
    SetLocalPositionAndRotation(Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)),
                                glm::inverse(parent_->rotation()) * q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f));
}

// Self turns the delta by the world rotation but does not scale it: a delta of length 2 moves 2
// world units even under a parent scaled by 3.
void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World) SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

// Self multiplies on the right, turning about the transform's own axes; World multiplies the world
// rotation on the left, turning about the world axes.
void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = math::Euler(euler);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
    Vector3 worldPos{0.0f};
    Quaternion worldRot{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 worldScale{1.0f};
    // World values must be read while the old parent is still linked; afterwards the same calls
    // would answer for the new one.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // An axis on which the new parent is scaled to almost zero cannot be undone, so the world
        // scale is stored as it is. Otherwise a world scale of 2 under a parent of 4 gives a local
        // 0.5.
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
        localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(worldPos, 1.0f)) : worldPos;
    }
    MarkDirty();
    gameObject_->RefreshActive();
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removed before clamping, so the index counts positions among the other siblings. With four
    // children, SetAsLastSibling passes 4, which is clamped to 3, the end of the remaining three.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Takes one name per round: "Arm/Hand" looks for "Arm" here, then for "Hand" below it. The first
// child with a matching name is followed with no return to later namesakes. An empty path gives
// this transform, a missing name null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

}  // namespace engine
