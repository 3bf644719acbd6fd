#pragma once
// One posed instance of SkeletonData: current bone values, each slot's attachment and
// colour, the chosen skin, and the world-space quads a UI renderer draws. Skeleton
// space has y up; the UI maps it into its own rectangle.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.hpp"

namespace engine {

// 2D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    static Affine2 Make(Vector2 position, float degrees, Vector2 scale);
};

// What the UI draws for one visible slot: the sprite stretched over the unit square
// [-0.5, 0.5]^2 mapped through `transform` (corners precomputed, counter-clockwise from
// bottom left), tinted by `color`; quads come back to front in `drawOrder`.
struct SkeletonQuad {
    std::string_view sprite;
    Affine2 transform;
    Vector2 corners[4];
    Color color;
    int drawOrder = 0;
};

class Skeleton {
public:
    struct Bone {
        Vector2 position{0.0f};
        float rotation = 0;
        Vector2 scale{1.0f};
        Affine2 world;
    };
    struct Slot {
        std::string attachment;  // empty = nothing shown
        Color color = Color::White();
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // Switches skin (by name; false and a warning when unknown). Slots keep their
    // attachment names; look-ups go to the new skin, then to the default one.
    bool SetSkin(std::string_view name);
    const SkeletonSkin* skin() const { return skin_; }
    // Shows an attachment in a slot (empty hides it); false when the slot is unknown.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    const SkeletonAttachment* GetAttachment(int slot) const;

    // Placement of the whole skeleton and a tint over every slot.
    Vector2 position{0.0f};
    Vector2 scale{1.0f};
    Color color = Color::White();

    void UpdateWorldTransform();
    // The visible attachments after UpdateWorldTransform, back to front.
    const std::vector<SkeletonQuad>& quads() const { return quads_; }

private:
    std::shared_ptr<const SkeletonData> data_;
    const SkeletonSkin* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<SkeletonQuad> quads_;
};

}  // namespace engine
