#pragma once
// A 2D skeleton drawn by the UI canvas: its posed slots are quads of atlas sprites in
// the rectangle's local space (skeleton units are canvas units, origin at the pivot).
#include <memory>
#include <string>

#include "engine/anim/AnimationState.hpp"
#include "engine/anim/Skeleton.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class SkeletonGraphic : public Graphic {
public:
    std::string_view TypeName() const override { return "SkeletonGraphic"; }
    // Authored: the skeleton file under "Skeletons" and the starting skin.
    std::string skeletonName;
    std::string skin;
    float timeScale = 1.0f;
    bool unscaledTime = true;
    void VisitFields(FieldVisitor& v) override;

    // Loads the skeleton (also done on first use after the fields are read).
    void Load(std::shared_ptr<const SkeletonData> data);
    Skeleton* skeleton() { return skeleton_.get(); }
    AnimationState* state() { return state_.get(); }

    // Advances the animation and poses the skeleton (the owner calls it each frame).
    void Advance(float seconds);

    void Populate(UiMesh& mesh, const UiDrawContext& context) override;
    const Texture* mainTexture() const override;

private:
    void EnsureLoaded();
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace engine
