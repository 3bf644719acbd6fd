#pragma once
// engine/anim: skeletal animation for the 3D figures and the 2D skeleton runtime the
// UI uses.
//   Animator + AnimatorController: named (hashed) float/int/bool/trigger parameters,
//     layered state machines with cross-faded transitions, driving a Transform
//     hierarchy with AnimationClips (keyframed bone position/rotation/scale).
//   AnimatorSystem: the engine module that steps every live animator after tweens.
//   RigBuilder: builds a figure's bone objects from a rig description (YAML); meshes
//     are attached through a callback so this module does not depend on rendering.
//   SkeletonData / Skeleton / AnimationState: 2D bones, slots, skins, timelines and
//     tracks; the posed quads are handed to whoever draws them.
// Depends on engine/core, and on engine/io for reading its data files.
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/Component.hpp"

namespace engine {

struct AnimatorStateInfo {
    int nameHash = 0;
    float normalizedTime = 0;  // whole part counts loops
    float length = 0;          // seconds at speed 1
    float speed = 1;           // state speed times its multiplier parameter
    bool loop = false;
    bool IsName(std::string_view name) const { return AnimatorStringToHash(name) == nameHash; }
};

struct AnimatorTransitionInfo {
    int destinationHash = 0;
    float normalizedTime = 0;  // progress of the cross-fade, 0..1
    float duration = 0;        // seconds
};

class Animator : public Component {
public:
    enum class UpdateMode { Normal,
                            UnscaledTime };
    // Play's default: restart unless the state is already playing, which keeps its time.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // Resets parameters to their defaults and every layer to its default state; bones
    // are found again at the next update.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters. Unknown names warn once per animator and are ignored.
    void SetFloat(int hash, float value);
    void SetInteger(int hash, int value);
    void SetBool(int hash, bool value);
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    float GetFloat(int hash) const;
    int GetInteger(int hash) const;
    bool GetBool(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool HasParameter(int hash) const;

    // Jumps to a state at `normalizedTime`, ending any cross-fade. layer -1: every layer
    // that has the state. An unknown state warns.
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    // Cross-fades to a state over `seconds`, starting it at `normalizedTime`.
    void CrossFade(int stateHash, float seconds, int layer = -1, float normalizedTime = 0);
    void CrossFade(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0) {
        CrossFade(StringToHash(state), seconds, layer, normalizedTime);
    }
    bool HasState(int layer, int stateHash) const;

    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    // The state being faded to (nameHash 0 when none).
    AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer = 0) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    UpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }

    // Advances the state machines by `seconds` (already scaled) and poses the bones.
    // The AnimatorSystem calls it for every live animator.
    void Update(float seconds);
    // Finds the bones again (after the hierarchy under the animator changed) and takes
    // their current local values as the rest pose.
    void Rebind();
    // Bone transform driven for a controller bone name, or null.
    Transform* FindBone(std::string_view name) const;

    std::string_view TypeName() const override { return "Animator"; }

protected:
    void OnLiveChanged(bool live) override;

private:
    friend class AnimatorSystem;
    struct Playing {
        int state = -1;
        float time = 0;      // normalized
        float previous = 0;  // normalized time before this update's advance
    };
    struct LayerRuntime {
        Playing current, next;
        bool inTransition = false;
        float duration = 0, elapsed = 0;
        float weight = 1;
    };
    struct Pose {
        std::vector<Vector3> position;
        std::vector<Quaternion> rotation;
        std::vector<Vector3> scale;
        void Resize(size_t n);
    };

    int ParameterIndex(int hash, AnimatorParameterType type, bool warn) const;
    const AnimatorState& StateDef(int layer, int state) const;
    float StateLength(const AnimatorState& st) const;
    float StateSpeed(const AnimatorState& st) const;
    bool ConditionsMet(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    bool ExitReached(const AnimatorTransition& t, const AnimatorState& st, const Playing& p) const;
    void StartTransition(int layer, int destination, float seconds, float offset);
    void StepLayer(int layer, float seconds);
    void SampleState(int layer, const Playing& p, Pose& out);
    void SampleMotion(const AnimatorMotion& m, float normalizedTime, Pose& out) const;
    void ApplyPose();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;  // per controller parameter
    std::vector<LayerRuntime> layers_;
    std::vector<Transform*> bones_;  // per controller bone (null when missing)
    Pose rest_, final_, a_, b_, tmp_, refA_, refB_;
    bool bound_ = false;
    float speed_ = 1;
    UpdateMode updateMode_ = UpdateMode::Normal;
    mutable std::vector<int> warned_;
    // Per track of each motion of the controller: the span its time was last in.
    mutable std::vector<ClipSpan> spans_;
    int systemSlot_ = -1;
};

}  // namespace engine
