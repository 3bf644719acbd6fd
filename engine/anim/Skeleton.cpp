/*
 * Poses a 2D skeleton and flattens it into tinted quads. Pose values start from the shared data
 * and may then be changed, but nothing reaches the quads until UpdateWorldTransform runs again.
 * That call chains bone maps from parent to child, then resolves each slot's attachment through
 * the skins and emits its quad.
 */
#include "engine/anim/Skeleton.hpp"

#include "engine/core/Log.hpp"

namespace engine {

Affine2 Affine2::Make(Vector2 p, float degrees, Vector2 s) {
    float r = degrees * math::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // Scales, then rotates, then moves: with 90 degrees and scale (2, 1), the point (1, 0) becomes
    // (2, 0), then (0, 2), before `p` is added.
    return {cs * s.x, -sn * s.y, sn * s.x, cs * s.y, p.x, p.y};
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    quads_.reserve(data_->slots.size());
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const auto& b = data_->bones[i];
        bones_[i].position = b.position;
        bones_[i].rotation = b.rotation;
        bones_[i].scale = b.scale;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].attachment = data_->slots[i].attachment;
        slots_[i].color = data_->slots[i].color;
    }
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkeletonSkin* s = data_->FindSkin(name);
    if (!s) {
        Log::Warning("skeleton '" + data_->name + "': no skin named '" + std::string(name) + "'");
        return false;
    }
    skin_ = s;
    return true;
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    int i = data_->FindSlot(slot);
    if (i < 0) return false;
    // The name is not checked here; if neither the chosen skin nor the first one has it,
    // GetAttachment returns null and the slot draws nothing.
    slots_[i].attachment = std::string(attachment);
    return true;
}

const SkeletonAttachment* Skeleton::GetAttachment(int slot) const {
    const std::string& name = slots_[slot].attachment;
    if (name.empty()) return nullptr;
    if (skin_)
        if (const auto* a = skin_->Find(slot, name)) return a;
    return data_->skins.empty() ? nullptr : data_->skins[0].Find(slot, name);
}

void Skeleton::UpdateWorldTransform() {
    Affine2 rootMap{scale.x, 0, 0, scale.y, position.x, position.y};
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        int parent = data_->bones[i].parent;
        Affine2 local = Affine2::Make(b.position, b.rotation, b.scale);
        // Reads the parent's map computed earlier in this pass, so a parent must have a lower
        // index than its child.
        b.world = (parent >= 0 ? bones_[parent].world : rootMap) * local;
    }
    quads_.clear();
    for (size_t s = 0; s < slots_.size(); ++s) {
        const SkeletonAttachment* a = GetAttachment(static_cast<int>(s));
        if (!a) continue;
        SkeletonQuad q;
        q.sprite = a->sprite;
        // Size is folded into the scale so corners come from a unit square: size (100, 50) at
        // scale 1 puts the first at (-50, -25) before the attachment's rotation and offset.
        q.transform = bones_[data_->slots[s].bone].world * Affine2::Make(a->position, a->rotation, a->scale * a->size);
        const Vector2 unit[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (int k = 0; k < 4; ++k) q.corners[k] = q.transform.Apply(unit[k]);
        const Color& sc = slots_[s].color;
        q.color = Color(color.r * sc.r * a->color.r, color.g * sc.g * a->color.g, color.b * sc.b * a->color.b,
                        color.a * sc.a * a->color.a);
        // The slot index, not the quad index, so slots without an attachment leave gaps.
        q.drawOrder = static_cast<int>(s);
        quads_.push_back(q);
    }
}

}  // namespace engine
