/*
 * Builds animator controllers from YAML and gives lookups by hashed name. Load returns a cached
 * controller or reads the file and calls Parse, which adds the parameters, then each layer's
 * states, then its transitions, because later parts refer to earlier ones by index. Finish then
 * numbers the bones and tracks and works out which channels each layer drives. Since the result
 * holds indices instead of names, parameters and states must not be reordered afterwards. Bad
 * entries warn and are skipped or get a default, while a missing clip or a controller left without
 * states throws.
 */
#include "engine/anim/AnimatorController.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

#include "AnimYaml.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// 32-bit FNV-1a over the bytes of the name, so upper and lower case differ. The multiplication
// wraps as unsigned arithmetic, and the result may be negative as an int, so the sign of a hash
// can't mark a missing name.
int AnimatorStringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, so a name
        // hashes the same on every platform.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Returns the index that transitions and Animator keep, or -1. Parse refuses a second state with
// the same hash in a layer, so a match there is unique.
int AnimatorLayer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// The first match wins. Parse does not refuse repeated parameter names, so a later one of the same
// name can't be reached by its hash.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Compares the name itself, not a hash, and returns the first of several layers with the same
// name.
int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    AnimatorParameter p;
    p.hash = AnimatorStringToHash(name);
    // The hash is taken first, since the move leaves `name` without its text.
    p.name = std::move(name);
    p.type = type;
    p.defaultValue = defaultValue;
    parameters_.push_back(std::move(p));
    return static_cast<int>(parameters_.size()) - 1;
}

// The reference holds only until the next AddLayer, which may move the vector's elements.
AnimatorLayer& AnimatorController::AddLayer(std::string name, float weight) {
    AnimatorLayer& l = layers_.emplace_back();
    l.name = std::move(name);
    l.weight = weight;
    return l;
}

// Has to run after the last change to layers, states or motions, and can run again because it
// rebuilds what it fills. Each motion needs a clip by now. The first pass collects the bones and
// gives out spans; the second builds the masks, whose size is known only when all bones are
// counted.
void AnimatorController::Finish() {
    boneNames_.clear();
    spanCount_ = 0;
    // Numbers bones in the order they are first met, so a bone shared by several clips or layers
    // has one index everywhere.
    auto boneIndex = [&](const std::string& bone) {
        auto it = std::find(boneNames_.begin(), boneNames_.end(), bone);
        if (it != boneNames_.end()) return static_cast<int>(it - boneNames_.begin());
        boneNames_.push_back(bone);
        return static_cast<int>(boneNames_.size()) - 1;
    };
    for (auto& layer : layers_)
        for (auto& state : layer.states) {
            // Animator takes the first and last motion as the ends of the blend range and searches
            // between them, which works only in ascending order. The order of equal thresholds is
            // not defined.
            std::sort(state.motions.begin(), state.motions.end(),
                      [](const AnimatorMotion& a, const AnimatorMotion& b) { return a.threshold < b.threshold; });
            for (auto& motion : state.motions) {
                motion.trackBones.clear();
                for (const auto& track : motion.clip->tracks()) motion.trackBones.push_back(boneIndex(track.bone));
                // Gives the motion a run of slots, one for each track: motions of 30 and 12 tracks
                // start at 0 and 30, and spanCount_ ends at 42. Animator sizes its spans_ by that
                // count.
                motion.firstSpan = spanCount_;
                spanCount_ += static_cast<int>(motion.trackBones.size());
            }
        }
    driven_.assign(boneNames_.size(), 0);
    for (auto& layer : layers_) {
        layer.channels.assign(boneNames_.size(), 0);
        for (auto& state : layer.states)
            for (auto& motion : state.motions)
                for (size_t t = 0; t < motion.trackBones.size(); ++t) {
                    int b = motion.trackBones[t];
                    const std::string& bone = boneNames_[b];
                    // An empty mask lets every bone through. Names must match exactly and children
                    // are not included, so each bone wanted has to be listed. A masked bone is
                    // still sampled; only the mixing in Animator::Update passes over it.
                    if (!layer.mask.empty() && std::find(layer.mask.begin(), layer.mask.end(), bone) == layer.mask.end())
                        continue;
                    // One bit per channel, so a channel numbered 1 sets the value 2, which
                    // Animator tests as kRot. Renumbering the channels means changing those
                    // constants too.
                    layer.channels[b] |= static_cast<uint8_t>(1u << static_cast<int>(motion.clip->tracks()[t].channel));
                }
        // The union over the layers; Animator::ApplyPose leaves channels missing from it
        // untouched.
        for (size_t b = 0; b < driven_.size(); ++b) driven_[b] |= layer.channels[b];
    }
}

namespace {

// Matches the exact spelling, case included, and leaves `mode` as it was when nothing fits.
bool ParseMode(const std::string& text, AnimatorConditionMode& mode) {
    static const std::pair<const char*, AnimatorConditionMode> names[] = {
        {"If", AnimatorConditionMode::If}, {"IfNot", AnimatorConditionMode::IfNot}, {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less}, {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (auto& [n, m] : names)
        if (text == n) {
            mode = m;
            return true;
        }
    return false;
}

// Helpers of Parse that turn names into indices. It holds references only, so it must not outlive
// the call, and the parameters have to be in the controller before a condition or a state is read.
struct Reader {
    const std::string& source;
    AnimatorController& controller;
    const AnimatorController::ClipResolver& resolve;

    // [parameter, Mode, threshold] or {parameter, mode, threshold}; a bare trigger or
    // bool name means If.
    bool Condition(const DataNode& n, AnimatorCondition& out) {
        std::string param, mode = "If";
        const DataNode* thresholdNode = nullptr;
        // An element that is itself a list or map reads as empty text, and the lookups below then
        // reject it with a warning.
        auto text = [](const DataNode& s) { return s.IsScalar() ? s.text() : std::string(); };
        if (n.IsScalar()) {
            param = n.text();
        } else if (n.IsList() && n.size() >= 1 && n.size() <= 3) {
            param = text(n[size_t{0}]);
            if (n.size() > 1) mode = text(n[1]);
            if (n.size() > 2) thresholdNode = &n[2];
        } else if (n.IsMap()) {
            param = animyaml::String(source, n, "parameter");
            mode = animyaml::String(source, n, "mode", "If");
            thresholdNode = n.Find("threshold");
        } else {
            animyaml::Warn(source, n, "conditions", "each condition is [parameter, mode, threshold]");
            return false;
        }
        out.parameter = controller.FindParameter(AnimatorStringToHash(param));
        if (out.parameter < 0) {
            animyaml::Warn(source, n, "conditions", "names the unknown parameter '" + param + "'; transition skipped");
            return false;
        }
        if (!ParseMode(mode, out.mode)) {
            animyaml::Warn(source, n, "conditions",
                           "mode '" + mode + "' is not one of If, IfNot, Greater, Less, Equals, NotEqual; transition skipped");
            return false;
        }
        auto type = controller.parameters()[out.parameter].type;
        bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        bool flagMode = out.mode == AnimatorConditionMode::If || out.mode == AnimatorConditionMode::IfNot;
        // Flags go with If and IfNot, numbers with the other four. [speed, Greater, 0.1] suits a
        // float, while a bare `speed` defaults to If and is refused.
        if (flag != flagMode) {
            animyaml::Warn(source, n, "conditions",
                           "mode '" + mode + "' does not suit the parameter '" + param + "'; transition skipped");
            return false;
        }
        // Read for flags as well, where ConditionsMet ignores it; a threshold that isn't a number
        // still drops the transition.
        if (thresholdNode) {
            try {
                out.threshold = thresholdNode->As<float>();
            } catch (const DataError&) {
                animyaml::Warn(source, *thresholdNode, "threshold", "is not a number; transition skipped");
                return false;
            }
        }
        return true;
    }

    // The layer must already have all its states, as the destination is stored as an index into
    // them. On false `out` may be partly filled, and the caller throws it away.
    bool Transition(const DataNode& n, const AnimatorLayer& layer, AnimatorTransition& out) {
        std::string to = animyaml::String(source, n, "to");
        out.destination = layer.FindState(AnimatorStringToHash(to));
        if (out.destination < 0) {
            animyaml::Warn(source, n, "to", "names the unknown state '" + to + "' of layer '" + layer.name + "'; transition skipped");
            return false;
        }
        // Whether the key is there has to be recorded apart from its value, because the default of
        // 1 is also a valid exit time.
        out.hasExitTime = n.IsMap() && n.Find("exitTime");
        out.exitTime = animyaml::Float(source, n, "exitTime", 1);
        // A negative duration becomes 0, which Animator::StartTransition treats as an immediate
        // jump.
        out.duration = std::max(0.0f, animyaml::Float(source, n, "duration", 0.1f));
        out.offset = animyaml::Float(source, n, "offset", 0);
        out.canTransitionToSelf = animyaml::Bool(source, n, "canTransitionToSelf", false);
        for (const DataNode& c : animyaml::Items(animyaml::Child(n, "conditions"))) {
            AnimatorCondition cond;
            // One bad condition drops the whole transition. Leaving out just that condition would
            // let the transition fire more easily than the file asks.
            if (!Condition(c, cond)) return false;
            out.conditions.push_back(cond);
        }
        // With neither, both runtime tests would pass at once and the transition would fire at the
        // first step.
        if (out.conditions.empty() && !out.hasExitTime) {
            animyaml::Warn(source, n, "conditions", "a transition needs conditions or an exitTime; transition skipped");
            return false;
        }
        return true;
    }

    // Returns -1, meaning no parameter, both when the field is absent, without a warning, and when
    // it names something other than a float. Animator then uses a speed factor of 1, or the first
    // motion of a blend.
    int FloatParameter(const DataNode& n, const char* field) {
        std::string name = animyaml::String(source, n, field);
        if (name.empty()) return -1;
        int p = controller.FindParameter(AnimatorStringToHash(name));
        if (p < 0 || controller.parameters()[p].type != AnimatorParameterType::Float) {
            animyaml::Warn(source, *animyaml::Child(n, field), field, "must name a float parameter; '" + name + "' is not one");
            return -1;
        }
        return p;
    }
};

}  // namespace

// Clips are fetched through `resolve`, and what it throws passes through, so no half-built
// controller is returned.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& source,
                                                              const ClipResolver& resolve) {
    DataDocument doc = animyaml::LoadText(text, source);
    const DataNode& root = doc.root();
    auto ctrl = std::make_shared<AnimatorController>(animyaml::String(source, root, "name", source));
    Reader r{source, *ctrl, resolve};
    for (const DataNode& p : animyaml::Items(animyaml::Child(root, "parameters"))) {
        std::string name = animyaml::String(source, p, "name");
        std::string type = animyaml::String(source, p, "type", "float");
        AnimatorParameterType t;
        if (type == "float") t = AnimatorParameterType::Float;
        else if (type == "int")
            t = AnimatorParameterType::Int;
        else if (type == "bool")
            t = AnimatorParameterType::Bool;
        else if (type == "trigger")
            t = AnimatorParameterType::Trigger;
        else {
            animyaml::Warn(source, p, "type", "must be float, int, bool or trigger; parameter '" + name + "' skipped");
            // The parameter is not added, so transitions that name it are dropped as well when
            // they are read.
            continue;
        }
        if (name.empty()) {
            animyaml::Warn(source, p, "name", "is missing; parameter skipped");
            continue;
        }
        // Values are kept as floats whatever the type. A bool reads true or false, but a trigger
        // reads a number, so a default other than 0 starts it set.
        float def = t == AnimatorParameterType::Bool ? (animyaml::Bool(source, p, "default", false) ? 1.0f : 0.0f)
                                                     : animyaml::Float(source, p, "default", 0);
        ctrl->AddParameter(name, t, def);
    }
    for (const DataNode& ln : animyaml::Items(animyaml::Child(root, "layers"))) {
        AnimatorLayer& layer = ctrl->AddLayer(animyaml::String(source, ln, "name", "Base"),
                                              animyaml::Float(source, ln, "weight", 1));
        std::string blending = animyaml::String(source, ln, "blending", "override");
        // Any other word warns, and the layer keeps the blending it was created with.
        if (blending == "additive") layer.blending = AnimatorLayerBlending::Additive;
        else if (blending != "override")
            animyaml::Warn(source, ln, "blending", "must be override or additive");
        for (const DataNode& m : animyaml::Items(animyaml::Child(ln, "mask")))
            layer.mask.push_back(m.IsScalar() ? m.text() : std::string());
        // States first, so transitions can name any of them.
        std::vector<const DataNode*> stateNodes;
        for (const DataNode& sn : animyaml::Items(animyaml::Child(ln, "states"))) {
            AnimatorState st;
            st.name = animyaml::String(source, sn, "name");
            // Compared by hash with the states kept so far, so the name of a state that was
            // skipped can be used again.
            if (st.name.empty() || layer.FindState(AnimatorStringToHash(st.name)) >= 0) {
                animyaml::Warn(source, sn, "name", "a state needs a name not used before in its layer; state skipped");
                continue;
            }
            st.hash = AnimatorStringToHash(st.name);
            st.speed = animyaml::Float(source, sn, "speed", 1);
            st.speedParameter = r.FloatParameter(sn, "speedParameter");
            if (animyaml::Child(sn, "clip")) {
                AnimatorMotion m;
                m.clip = resolve(animyaml::String(source, sn, "clip"));
                st.motions.push_back(std::move(m));
            } else if (const DataNode* blend = animyaml::Child(sn, "blend")) {
                // If the parameter is refused the state is still kept, and plays only the motion
                // with the lowest threshold.
                st.blendParameter = r.FloatParameter(*blend, "parameter");
                for (const DataNode& mn : animyaml::Items(animyaml::Child(*blend, "motions"))) {
                    AnimatorMotion m;
                    m.clip = resolve(animyaml::String(source, mn, "clip"));
                    m.threshold = animyaml::Float(source, mn, "threshold", 0);
                    st.motions.push_back(std::move(m));
                }
            }
            // Keeps the rule that a state has at least one motion; Animator reads motions[0]
            // without checking.
            if (st.motions.empty()) {
                animyaml::Warn(source, sn, "clip", "state '" + st.name + "' has no clip; state skipped");
                continue;
            }
            // Both lists grow together, and only for states that are kept, so stateNodes[i]
            // belongs to layer.states[i] when the transitions are read.
            layer.states.push_back(std::move(st));
            stateNodes.push_back(&sn);
        }
        if (layer.states.empty()) {
            animyaml::Warn(source, ln, "states", "layer '" + layer.name + "' has no states");
            // The empty layer stays in the list for now and is erased after the loop.
            continue;
        }
        // Without a `default` entry the first state kept is used, which may not be the first in
        // the file if that one was skipped.
        std::string def = animyaml::String(source, ln, "default", layer.states[0].name);
        layer.defaultState = layer.FindState(AnimatorStringToHash(def));
        if (layer.defaultState < 0) {
            animyaml::Warn(source, *animyaml::Child(ln, "default"), "default", "names the unknown state '" + def + "'; using the first");
            layer.defaultState = 0;
        }
        for (size_t i = 0; i < stateNodes.size(); ++i)
            for (const DataNode& tn : animyaml::Items(animyaml::Child(*stateNodes[i], "transitions"))) {
                AnimatorTransition t;
                if (r.Transition(tn, layer, t)) layer.states[i].transitions.push_back(std::move(t));
            }
        for (const DataNode& tn : animyaml::Items(animyaml::Child(ln, "anyState"))) {
            AnimatorTransition t;
            if (r.Transition(tn, layer, t)) layer.anyState.push_back(std::move(t));
        }
    }
    if (ctrl->layers_.empty()) throw std::runtime_error(source + ": animator controller has no layer with states");
    // Layers without states were skipped with a warning; drop them so indices stay valid.
    ctrl->layers_.erase(std::remove_if(ctrl->layers_.begin(), ctrl->layers_.end(),
                                       [](const AnimatorLayer& l) { return l.states.empty(); }),
                        ctrl->layers_.end());
    // Covers a file whose layers all lost their states, for example when no state in its only
    // layer had a clip.
    if (ctrl->layers_.empty()) throw std::runtime_error(source + ": animator controller has no layer with states");
    ctrl->Finish();
    return ctrl;
}

// Controllers are shared between animators, which works because they are const once loaded. The
// key is the path as written, so two spellings of one file load twice. Entries are not removed, so
// a later change to the file isn't seen while the program runs.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    {
        // The lock is not held while parsing. Two threads may then load the same path at once;
        // each gets a complete controller, and the one stored last serves later calls.
        std::lock_guard lock(mutex);
        if (auto it = cache.find(path); it != cache.end()) return it->second;
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // Clips lie beside the controller: `run` in a controller's folder means run.anim.yaml there. A
    // missing clip throws rather than warns, which ends the load before anything is cached.
    auto resolve = [&](const std::string& name) -> std::shared_ptr<const AnimationClip> {
        if (name.empty()) throw std::runtime_error(path + ": a state names no clip");
        std::filesystem::path file = folder / (name + ".anim.yaml");
        if (!std::filesystem::exists(file))
            throw std::runtime_error(path + ": clip '" + name + "' not found (looked for " + file.string() + ")");
        return AnimationClip::Load(file.string());
    };
    auto ctrl = Parse(animyaml::ReadText(path), path, resolve);
    std::lock_guard lock(mutex);
    cache[path] = ctrl;
    return ctrl;
}

}  // namespace engine
