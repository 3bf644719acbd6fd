/*
 * Plays a skeleton animation and emits its posed quads as UI triangles. Advance moves the
 * animation state on, applies it to the skeleton and updates the world transforms; Populate then
 * turns the resulting quads into vertices. Both load the named skeleton on first use. Sprites and
 * texture come from the default atlas, so one texture serves the whole mesh.
 */
#include "engine/ui/SkeletonGraphic.hpp"

#include "engine/anim/SkeletonData.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/Resources.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/SpriteAtlas.hpp"

namespace engine {

void SkeletonGraphic::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("skeleton", skeletonName);
    v.Field("skin", skin);
    v.Field("timeScale", timeScale);
    v.Field("unscaledTime", unscaledTime);
}

void SkeletonGraphic::Load(std::shared_ptr<const SkeletonData> data) {
    // Replaces skeleton and state together, so pointers taken earlier from skeleton() or state()
    // dangle. An unknown skin only logs a warning.
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    if (!skin.empty() && !skeleton_->SetSkin(skin)) Log::Warning("skeleton '" + skeletonName + "': unknown skin '" + skin + "'");
    skeleton_->SetToSetupPose();
    skeleton_->UpdateWorldTransform();
}

void SkeletonGraphic::EnsureLoaded() {
    // Once a skeleton exists, changing skeletonName loads nothing; Load must be called.
    if (skeleton_ || skeletonName.empty()) return;
    Load(SkeletonData::Load(Resources::Path("Skeletons", skeletonName, ".yaml").string()));
}

void SkeletonGraphic::Advance(float seconds) {
    EnsureLoaded();
    if (!state_) return;
    state_->Update(seconds * timeScale);
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

const Texture* SkeletonGraphic::mainTexture() const {
    SpriteAtlas* atlas = SpriteAtlas::Default();
    return atlas ? atlas->texture().get() : nullptr;
}

void SkeletonGraphic::Populate(UiMesh& mesh, const UiDrawContext&) {
    EnsureLoaded();
    SpriteAtlas* atlas = SpriteAtlas::Default();
    if (!skeleton_ || !atlas) return;
    for (const SkeletonQuad& q : skeleton_->quads()) {
        auto sprite = atlas->Find(q.sprite);
        if (!sprite) continue;
        // Tints multiply: alpha 0.5 here and 0.5 on the quad give 0.25.
        Color c(color.r * q.color.r, color.g * q.color.g, color.b * q.color.b, color.a * q.color.a);
        // Corners go counter-clockwise from the bottom left, as the sprite's fractions.
        const Vector2 fractions[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        uint16_t idx[4];
        for (int i = 0; i < 4; ++i) idx[i] = mesh.Add(q.corners[i], sprite->Uv(fractions[i]), c);
        // Both triangles share the diagonal from corner 0 to corner 2, so four vertices are
        // enough.
        mesh.Triangle(idx[0], idx[1], idx[2]);
        mesh.Triangle(idx[0], idx[2], idx[3]);
    }
}

}  // namespace engine
