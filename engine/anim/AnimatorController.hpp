#pragma once
// The authored state machine an Animator runs: parameters, layers, states with their
// clips (or a 1D blend of clips along a float parameter), transitions with conditions,
// exit times and cross-fade durations, and any-state transitions. Read from YAML; many
// animators share one controller.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.hpp"

namespace engine {

// The hash parameters and states are looked up by (32-bit FNV-1a of the name).
int AnimatorStringToHash(std::string_view name);

enum class AnimatorParameterType { Float,
                                   Int,
                                   Bool,
                                   Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // floats, ints and bools (0 or 1) alike
};

enum class AnimatorConditionMode { If,
                                   IfNot,
                                   Greater,
                                   Less,
                                   Equals,
                                   NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = -1;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalized time of the source state
    float duration = 0.1f;             // cross-fade, seconds
    float offset = 0;                  // normalized start time of the destination
    bool canTransitionToSelf = false;  // any-state transitions only
};

// One clip of a state, with which clip track drives which controller bone.
struct AnimatorMotion {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0;          // position along the blend parameter
    std::vector<int> trackBones;  // per clip track: index into boneNames()
    int firstSpan = 0;            // its first track's place in an animator's span memory
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    std::vector<AnimatorMotion> motions;  // one clip, or a blend sorted by threshold
    int blendParameter = -1;              // float parameter choosing between motions
    float speed = 1;
    int speedParameter = -1;  // float parameter multiplying speed
    std::vector<AnimatorTransition> transitions;

    bool loop() const { return !motions.empty() && motions[0].clip->loop(); }
};

enum class AnimatorLayerBlending { Override,
                                   Additive };

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
    std::vector<std::string> mask;  // bones this layer may move; empty = all
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    // Per controller bone: channel bits (1 position, 2 rotation, 4 scale) that this
    // layer's clips animate, after the mask.
    std::vector<uint8_t> channels;

    int FindState(int hash) const;
};

class AnimatorController {
public:
    using ClipResolver = std::function<std::shared_ptr<const AnimationClip>(const std::string& name)>;

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    // Every bone any clip animates, and the union of the layers' channel bits per bone.
    const std::vector<std::string>& boneNames() const { return boneNames_; }
    const std::vector<uint8_t>& drivenChannels() const { return driven_; }
    // Clip tracks over every motion of every state (see AnimatorMotion::firstSpan).
    int spanCount() const { return spanCount_; }

    int FindParameter(int hash) const;
    int FindLayer(std::string_view name) const;

    // `resolve` turns a clip name into a clip; it throws for a missing clip (a
    // configuration fault). Bad values warn naming `source` and are skipped.
    static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& source,
                                                     const ClipResolver& resolve);
    // Loads a controller file; clip "x" is the file "x.anim.yaml" next to it.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);

    // Code-built controllers (tests): add parameters and layers, then Finish().
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : name_(std::move(name)) {}
    int AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    AnimatorLayer& AddLayer(std::string name, float weight = 1);
    // Binds clip tracks to bones and computes the channel masks.
    void Finish();

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
    std::vector<std::string> boneNames_;
    std::vector<uint8_t> driven_;
    int spanCount_ = 0;
};

}  // namespace engine
