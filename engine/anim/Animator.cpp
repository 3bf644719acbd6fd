/*
 * Steps layered state machines and writes the blended result to bone Transforms. For each layer
 * Update calls StepLayer to move time on and start transitions, samples the playing states into
 * scratch poses and mixes them into final_; ApplyPose then writes final_ to the bones. Parameters
 * of each type share one float array, values_, in the controller's parameter order, and
 * transitions, blends and speeds read it by index. The controller is shared and const, so what
 * changes during play is held here. SetController must size values_, layers_ and spans_ before an
 * update, and Rebind must find the bones and the rest pose, which Update does on its first run.
 */
#include "engine/anim/Animator.hpp"

#include <algorithm>

#include "engine/anim/AnimatorSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// Tested against the masks AnimatorController::Finish builds as 1u << channel, so they hold only
// while ClipTrack::Channel numbers Position 0, Rotation 1 and Scale 2.
constexpr uint8_t kPos = 1, kRot = 2, kScale = 4;

// glm::slerp(x, y, 1) by the same operations, without the two sines it takes again:
// sin(0 * angle) is 0 and sin(1 * angle) is sin(angle). Every bone of a first layer is
// taken all the way to its pose this way each update.
Quaternion SlerpToEnd(const Quaternion& x, const Quaternion& y) {
    Quaternion z = y;
    float cosTheta = glm::dot(x, y);
    // q and -q are the same rotation; flipping the end takes the shorter arc, as glm::slerp does.
    if (cosTheta < 0.0f) {
        z = -y;
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations make sin(angle) close to 0, and the division below would lose its
    // precision or divide by zero.
    if (cosTheta > 1.0f - glm::epsilon<float>()) return glm::slerp(x, y, 1.0f);  // its linear mix
    float angle = std::acos(cosTheta);
    float s = std::sin(angle);
    // s * z / s is not reduced to z: rounding can change the last bits, and the result would then
    // differ from glm::slerp.
    return (0.0f * x + s * z) / s;
}

// Spherical on both paths. The exact test for 1 is met by layer 0, whose weight Update sets to the
// constant 1.0f.
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float w) {
    return w == 1.0f ? SlerpToEnd(a, b) : glm::slerp(a, b, w);
}

// Depth first: a child is tested before its own subtree, and that subtree before the next sibling,
// so the first of several equal names in that order wins. The starting transform itself is not
// tested.
Transform* FindDeep(const Transform& t, std::string_view name) {
    for (Transform* c : t.children()) {
        if (c->gameObject().name() == name) return c;
        if (Transform* f = FindDeep(*c, name)) return f;
    }
    return nullptr;
}

}  // namespace

// Fills with identity values (the quaternion's w comes first). A bone Rebind can't find keeps them
// as its rest pose.
void Animator::Pose::Resize(size_t n) {
    position.assign(n, Vector3(0.0f));
    rotation.assign(n, Quaternion(1, 0, 0, 0));
    scale.assign(n, Vector3(1.0f));
}

// OnLiveChanged hands this object to the system by reference, so it has to be taken off before it
// dies.
Animator::~Animator() { AnimatorSystem::Remove(*this); }

void Animator::OnLiveChanged(bool live) {
    if (live) AnimatorSystem::Add(*this);
    else
        AnimatorSystem::Remove(*this);
}

// The runtime arrays run parallel to the controller's lists: values_[i] belongs to parameter i and
// layers_[i] to layer i. With a null controller they stay empty, which is what the range checks in
// the getters rely on. Clearing bound_ makes the next Update call Rebind.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    layers_.clear();
    bound_ = false;
    warned_.clear();
    spans_.clear();  // spans of another controller's tracks
    if (!controller_) return;
    spans_.assign(static_cast<size_t>(controller_->spanCount()), ClipSpan{});
    for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
    for (const auto& l : controller_->layers()) {
        LayerRuntime r;
        r.current.state = l.defaultState;
        r.weight = l.weight;
        layers_.push_back(r);
    }
}

// Returns the parameter's index, or -1 if it is unknown or of another type. The warning is given
// once per hash until SetController clears warned_, which is mutable because the const getters
// come through here too.
int Animator::ParameterIndex(int hash, AnimatorParameterType type, bool warn) const {
    int i = controller_ ? controller_->FindParameter(hash) : -1;
    bool ok = i >= 0;
    if (ok) {
        auto t = controller_->parameters()[i].type;
        bool flagWanted = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        bool flagHave = t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
        // The Bool calls also accept a trigger, so GetBool can tell whether one is pending; the
        // Trigger calls do not accept a bool.
        ok = (t == type) || (flagWanted && flagHave && type == AnimatorParameterType::Bool);
    }
    if (!ok && warn && std::find(warned_.begin(), warned_.end(), hash) == warned_.end()) {
        warned_.push_back(hash);
        const std::string& objectName = gameObject().name();
        Log::Warning("animator on '" + objectName + "': parameter " + std::to_string(hash) +
                     (i < 0 ? " does not exist" : " ('" + controller_->parameters()[i].name + "') has another type") +
                     " in controller '" + (controller_ ? controller_->name() : std::string("none")) + "'");
    }
    return ok ? i : -1;
}

void Animator::SetFloat(int hash, float v) {
    if (int i = ParameterIndex(hash, AnimatorParameterType::Float, true); i >= 0) values_[i] = v;
}
// Integers are kept as floats, which are exact up to 16777216; 16777217 would read back as
// 16777216.
void Animator::SetInteger(int hash, int v) {
    if (int i = ParameterIndex(hash, AnimatorParameterType::Int, true); i >= 0) values_[i] = static_cast<float>(v);
}
void Animator::SetBool(int hash, bool v) {
    if (int i = ParameterIndex(hash, AnimatorParameterType::Bool, true); i >= 0) values_[i] = v ? 1.0f : 0.0f;
}
// The trigger stays set across updates until a transition that names it is taken or ResetTrigger
// clears it.
void Animator::SetTrigger(int hash) {
    if (int i = ParameterIndex(hash, AnimatorParameterType::Trigger, true); i >= 0) values_[i] = 1;
}
void Animator::ResetTrigger(int hash) {
    if (int i = ParameterIndex(hash, AnimatorParameterType::Trigger, true); i >= 0) values_[i] = 0;
}
// The getters use the same check as the setters: a missing or mistyped parameter warns once and
// reads as 0 or false.
float Animator::GetFloat(int hash) const {
    int i = ParameterIndex(hash, AnimatorParameterType::Float, true);
    return i >= 0 ? values_[i] : 0.0f;
}
int Animator::GetInteger(int hash) const {
    int i = ParameterIndex(hash, AnimatorParameterType::Int, true);
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
bool Animator::GetBool(int hash) const {
    int i = ParameterIndex(hash, AnimatorParameterType::Bool, true);
    return i >= 0 && values_[i] != 0;
}
// Gives no warning and ignores the type, so it suits probing for optional parameters.
bool Animator::HasParameter(int hash) const { return controller_ && controller_->FindParameter(hash) >= 0; }

const AnimatorState& Animator::StateDef(int layer, int state) const {
    return controller_->layers()[layer].states[state];
}

// Seconds one pass of the state takes. A blend mixes the lengths of the two motions around the
// parameter: with 1.0 s at threshold 2 and 0.6 s at 6, a value of 3 gives w = 0.25 and a length of
// 0.9 s. Needs at least one motion, which Parse ensures, and motions sorted by threshold, which
// Finish ensures.
float Animator::StateLength(const AnimatorState& st) const {
    // A blend whose parameter was rejected has index -1 and plays its first motion, the one with
    // the lowest threshold after sorting.
    if (st.motions.size() == 1 || st.blendParameter < 0) return st.motions[0].clip->length();
    float v = values_[st.blendParameter];
    const auto& m = st.motions;
    if (v <= m.front().threshold) return m.front().clip->length();
    if (v >= m.back().threshold) return m.back().clip->length();
    for (size_t i = 0; i + 1 < m.size(); ++i)
        if (v <= m[i + 1].threshold) {
            float w = math::InverseLerp(m[i].threshold, m[i + 1].threshold, v);
            return math::LerpUnclamped(m[i].clip->length(), m[i + 1].clip->length(), w);
        }
    return m.back().clip->length();
}

float Animator::StateSpeed(const AnimatorState& st) const {
    return st.speed * (st.speedParameter >= 0 ? values_[st.speedParameter] : 1.0f);
}

// All conditions must hold. An empty list passes, which is how a transition with only an exit time
// fires.
bool Animator::ConditionsMet(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0; break;
            case AnimatorConditionMode::IfNot: ok = v == 0; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            // Compared with no tolerance, which fits integer parameters.
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears only the triggers named by the transition taken. values_ is shared by the layers and they
// step in order, so a trigger used by layer 0 is already gone when layer 1 is stepped in the same
// update.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions)
        if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter] = 0;
}

// For a looping state with exitTime 0.75, a step from 1.7 to 1.8 passes it, as floor(1.05) = 1
// exceeds floor(0.95) = 0. The next step, 1.8 to 1.9, does not, as both floors are 1, so
// conditions that become true late wait for the next loop.
bool Animator::ExitReached(const AnimatorTransition& t, const AnimatorState& st, const Playing& p) const {
    if (!t.hasExitTime) return true;
    // Here the test stays true once the time is reached. An exit time of 1 or more counts whole
    // loops: 2 means after two passes.
    if (!st.loop() || t.exitTime >= 1) return p.time >= t.exitTime;
    // A looping state offers an exit time below 1 once per loop, as it passes it.
    return std::floor(p.time - t.exitTime) > std::floor(p.previous - t.exitTime);
}

void Animator::StartTransition(int layer, int destination, float seconds, float offset) {
    LayerRuntime& L = layers_[layer];
    // With a duration of 0.4 and 0.3 elapsed the fade is at 0.75, so next becomes current. The
    // other side is dropped at once rather than faded out.
    if (L.inTransition) {
        // Interrupted: carry on from whichever side dominates the blend.
        if (L.duration > 0 && L.elapsed / L.duration >= 0.5f) L.current = L.next;
        L.inTransition = false;
    }
    // time and previous start equal, so no exit time counts as passed before the state has moved.
    Playing dest{destination, offset, offset};
    if (seconds <= 0) {
        L.current = dest;
        return;
    }
    L.next = dest;
    L.inTransition = true;
    L.duration = seconds;
    L.elapsed = 0;
}

// The order matters: times advance first, then a finished fade is closed, then transitions are
// tested against the resulting current state. At most one transition starts per call.
void Animator::StepLayer(int layer, float dt) {
    LayerRuntime& L = layers_[layer];
    const AnimatorLayer& def = controller_->layers()[layer];
    auto advance = [&](Playing& p) {
        const AnimatorState& st = def.states[p.state];
        p.previous = p.time;
        // Time is normalized, so seconds are divided by the length: 0.1 s at speed 2 in a 0.5 s
        // state adds 0.4. A state of zero length stays where it is.
        float len = StateLength(st);
        if (len > 0) p.time += dt * StateSpeed(st) / len;
    };
    advance(L.current);
    // Both sides of a fade keep playing. The next state has already had its own advance when it
    // takes over, so its time carries on unbroken.
    if (L.inTransition) {
        advance(L.next);
        L.elapsed += dt;
        if (L.elapsed >= L.duration) {
            L.current = L.next;
            L.inTransition = false;
        }
    }
    const AnimatorState& cur = def.states[L.current.state];
    // These are tested before the state's own transitions and are the only ones that can interrupt
    // a fade. Within either list the first match wins.
    for (const auto& t : def.anyState) {
        if (!L.inTransition && t.destination == L.current.state && !t.canTransitionToSelf) continue;
        // The state being faded to is not started again, even with canTransitionToSelf; otherwise
        // a condition that stays true would restart the fade at each step.
        if (L.inTransition && t.destination == L.next.state) continue;
        // During a fade the exit time is still measured on the state being left.
        if (!ExitReached(t, cur, L.current) || !ConditionsMet(t)) continue;
        ConsumeTriggers(t);
        StartTransition(layer, t.destination, t.duration, t.offset);
        return;
    }
    if (L.inTransition) return;
    for (const auto& t : cur.transitions) {
        if (!ExitReached(t, cur, L.current) || !ConditionsMet(t)) continue;
        ConsumeTriggers(t);
        StartTransition(layer, t.destination, t.duration, t.offset);
        return;
    }
}

// Writes only the bones the clip has tracks for; the others keep what is in `out`, so the caller
// fills it with the rest pose first.
void Animator::SampleMotion(const AnimatorMotion& m, float normalizedTime, Pose& out) const {
    const AnimationClip& clip = *m.clip;
    // Looping clips wrap; others are clamped, so they hold their last frame once the time passes
    // 1.
    float t = clip.loop() ? clip.WrapTime(normalizedTime * clip.length())
                          : std::clamp(normalizedTime, 0.0f, 1.0f) * clip.length();
    const auto& tracks = clip.tracks();
    size_t spans = static_cast<size_t>(controller_->spanCount());
    if (spans_.size() != spans) spans_.assign(spans, ClipSpan{});
    // Each track of each motion has its own slot, so two states sharing a clip at different times
    // don't disturb each other's remembered span.
    ClipSpan* span = spans_.data() + m.firstSpan;
    for (size_t i = 0; i < tracks.size(); ++i) {
        int b = m.trackBones[i];
        const ClipTrack& tr = tracks[i];
        switch (tr.channel) {
            case ClipTrack::Channel::Position: out.position[b] = clip.SamplePosition(tr, t, span + i); break;
            case ClipTrack::Channel::Rotation: out.rotation[b] = clip.SampleRotation(tr, t, span + i); break;
            // Scale is a Vector3 track like position, so the same sampler serves both.
            case ClipTrack::Channel::Scale: out.scale[b] = clip.SamplePosition(tr, t, span + i); break;
        }
    }
}

namespace {
// Moves the first pose toward the second in place; w = 0 keeps it and w = 1 reaches the second.
// The poses must be of equal size, which holds because they are copies of rest_.
void BlendInto(std::vector<Vector3>& p, std::vector<Quaternion>& r, std::vector<Vector3>& s, const std::vector<Vector3>& op,
               const std::vector<Quaternion>& orot, const std::vector<Vector3>& os, float w) {
    for (size_t b = 0; b < p.size(); ++b) {
        p[b] = p[b] + (op[b] - p[b]) * w;
        r[b] = Nlerp(r[b], orot[b], w);
        s[b] = s[b] + (os[b] - s[b]) * w;
    }
}
}  // namespace

// Starts from the rest pose so that nothing from an earlier sample stays in `out`. Uses tmp_ for
// the second motion of a blend, so `out` must not be tmp_.
void Animator::SampleState(int layer, const Playing& p, Pose& out) {
    const AnimatorState& st = StateDef(layer, p.state);
    out = rest_;
    const auto& m = st.motions;
    if (m.size() == 1 || st.blendParameter < 0) {
        SampleMotion(m[0], p.time, out);
        return;
    }
    float v = values_[st.blendParameter];
    if (v <= m.front().threshold) return SampleMotion(m.front(), p.time, out);
    if (v >= m.back().threshold) return SampleMotion(m.back(), p.time, out);
    // Finds the pair of motions around v. With thresholds 0, 2 and 6 and v = 3, i stops at 1 and w
    // is 0.25. Both motions are sampled at the same normalized time, which keeps clips of
    // different lengths in step.
    size_t i = 0;
    while (i + 2 < m.size() && v > m[i + 1].threshold) ++i;
    float w = math::InverseLerp(m[i].threshold, m[i + 1].threshold, v);
    SampleMotion(m[i], p.time, out);
    // A bone that only one of the two clips moves is blended with its rest value.
    tmp_ = rest_;
    SampleMotion(m[i + 1], p.time, tmp_);
    BlendInto(out.position, out.rotation, out.scale, tmp_.position, tmp_.rotation, tmp_.scale, w);
}

// Call this while the bones stand in their rest pose: whatever local values they hold now,
// animated ones included, become the base of later samples.
void Animator::Rebind() {
    bones_.clear();
    if (!controller_) return;
    const auto& names = controller_->boneNames();
    rest_.Resize(names.size());
    std::string missing;
    for (size_t b = 0; b < names.size(); ++b) {
        Transform* t = FindDeep(transform(), names[b]);
        // A missing bone is stored as null to keep bones_ in line with the controller's bone
        // indices.
        bones_.push_back(t);
        if (t) {
            rest_.position[b] = t->localPosition();
            rest_.rotation[b] = t->localRotation();
            rest_.scale[b] = t->localScale();
        } else {
            missing += missing.empty() ? "" : ", ";
            missing += names[b];
        }
    }
    if (!missing.empty())
        Log::Warning("animator on '" + gameObject().name() + "': controller '" + controller_->name() +
                     "' animates bones not found under it: " + missing);
    // Copying gives each working pose its size; sampling and blending index them without checking
    // it.
    final_ = rest_;
    a_ = rest_;
    b_ = rest_;
    tmp_ = rest_;
    refA_ = rest_;
    refB_ = rest_;
    bound_ = true;
}

// bones_ is empty until the first Rebind, so the second bound makes this return null before then.
Transform* Animator::FindBone(std::string_view name) const {
    if (!controller_) return nullptr;
    const auto& names = controller_->boneNames();
    for (size_t b = 0; b < names.size() && b < bones_.size(); ++b)
        if (names[b] == name) return bones_[b];
    return nullptr;
}

void Animator::Update(float seconds) {
    if (!controller_) return;
    // Binding waits until here, so the hierarchy may still be built after SetController.
    if (!bound_) Rebind();
    // Starting from rest each time keeps additive layers from piling up from one update to the
    // next.
    final_ = rest_;
    const auto& defs = controller_->layers();
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        // Layers of weight 0 are stepped as well: their state machines keep time and use up
        // triggers, and only the mixing below is skipped.
        StepLayer(i, seconds * speed_);
        LayerRuntime& L = layers_[i];
        const AnimatorLayer& def = defs[i];
        SampleState(i, L.current, a_);
        float w = 0;
        if (L.inTransition) {
            SampleState(i, L.next, b_);
            w = L.duration > 0 ? std::clamp(L.elapsed / L.duration, 0.0f, 1.0f) : 1.0f;
            BlendInto(a_.position, a_.rotation, a_.scale, b_.position, b_.rotation, b_.scale, w);
        }
        // Layer 0 counts fully whatever weight the controller gives it.
        float lw = i == 0 ? 1.0f : std::clamp(L.weight, 0.0f, 1.0f);
        if (lw <= 0) continue;
        const auto& ch = def.channels;
        if (def.blending == AnimatorLayerBlending::Override) {
            for (size_t b = 0; b < ch.size(); ++b) {
                // Later layers move the result of the earlier ones: from 2 toward 6 at weight 0.25
                // gives 3.
                if (ch[b] & kPos) final_.position[b] += (a_.position[b] - final_.position[b]) * lw;
                if (ch[b] & kRot) final_.rotation[b] = Nlerp(final_.rotation[b], a_.rotation[b], lw);
                if (ch[b] & kScale) final_.scale[b] += (a_.scale[b] - final_.scale[b]) * lw;
            }
        } else {
            // Additive: the difference from each clip's first frame is layered on top.
            Playing start = L.current;
            start.time = 0;
            SampleState(i, start, refA_);
            // The reference is faded with the same w as the pose, so the difference taken below
            // holds only the motion since the first frames and not the gap between the two clips.
            if (L.inTransition) {
                Playing nextStart = L.next;
                nextStart.time = 0;
                SampleState(i, nextStart, refB_);
                BlendInto(refA_.position, refA_.rotation, refA_.scale, refB_.position, refB_.rotation, refB_.scale, w);
            }
            for (size_t b = 0; b < ch.size(); ++b) {
                if (ch[b] & kPos) final_.position[b] += (a_.position[b] - refA_.position[b]) * lw;
                if (ch[b] & kRot) {
                    // The rotation that leads from the reference to the pose, so reference * delta
                    // gives the pose. It is the identity when they match, and the layer then adds
                    // nothing.
                    Quaternion delta = glm::inverse(refA_.rotation[b]) * a_.rotation[b];
                    final_.rotation[b] = final_.rotation[b] * Nlerp(Quaternion(1, 0, 0, 0), delta, lw);
                }
                // Scale is layered as a ratio: with pose 1.5, reference 1 and weight 0.5 the
                // factor is 1.25, so a scale of 2 becomes 2.5.
                if (ch[b] & kScale) final_.scale[b] *= Vector3(1.0f) + (a_.scale[b] / refA_.scale[b] - Vector3(1.0f)) * lw;
            }
        }
    }
    ApplyPose();
}

// Writes only channels that some layer drives, leaving the rest of each transform to other code.
// Rotations are normalized because repeated blends and products drift from unit length.
void Animator::ApplyPose() {
    const auto& driven = controller_->drivenChannels();
    for (size_t b = 0; b < bones_.size(); ++b) {
        Transform* t = bones_[b];
        if (!t) continue;
        uint8_t d = driven[b];
        if ((d & kPos) && (d & kRot)) t->SetLocalPositionAndRotation(final_.position[b], glm::normalize(final_.rotation[b]));
        else if (d & kPos)
            t->SetLocalPosition(final_.position[b]);
        else if (d & kRot)
            t->SetLocalRotation(glm::normalize(final_.rotation[b]));
        if (d & kScale) t->SetLocalScale(final_.scale[b]);
    }
}

// A negative layer means every layer that has the state. Only the state and time are set here; the
// bones follow at the next Update, and pending triggers stay set.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!controller_) return;
    bool found = false;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        if (layer >= 0 && i != layer) continue;
        int s = controller_->layers()[i].FindState(stateHash);
        if (s < 0) continue;
        found = true;
        LayerRuntime& L = layers_[i];
        float t = normalizedTime;
        // kKeepTime is minus infinity, so an exact comparison works. A state that is part of a
        // fade restarts at 0 instead of keeping its time.
        if (t == kKeepTime) t = (L.current.state == s && !L.inTransition) ? L.current.time : 0.0f;
        L.current = Playing{s, t, t};
        L.inTransition = false;
    }
    if (!found) {
        const std::string& objectName = gameObject().name();
        Log::Warning("animator on '" + objectName + "': no state with hash " + std::to_string(stateHash) +
                     (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()) + " of controller '" +
                     controller_->name() + "'");
    }
}

// There is no check for the state already playing: cross-fading to it starts it again at
// normalizedTime.
void Animator::CrossFade(int stateHash, float seconds, int layer, float normalizedTime) {
    if (!controller_) return;
    if (seconds <= 0) return Play(stateHash, layer, normalizedTime);
    bool found = false;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        if (layer >= 0 && i != layer) continue;
        int s = controller_->layers()[i].FindState(stateHash);
        if (s < 0) continue;
        found = true;
        StartTransition(i, s, seconds, normalizedTime);
    }
    if (!found) Play(stateHash, layer, normalizedTime);  // warns
}

// Unlike in Play, a negative layer is not a wildcard here and gives false.
bool Animator::HasState(int layer, int stateHash) const {
    return controller_ && layer >= 0 && layer < static_cast<int>(controller_->layers().size()) &&
           controller_->layers()[layer].FindState(stateHash) >= 0;
}

// During a fade this describes the state being left. The speed leaves out the animator's own
// speed_. A bad layer gives the default info with nameHash 0.
AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const Playing& p = layers_[layer].current;
    const AnimatorState& st = StateDef(layer, p.state);
    info.nameHash = st.hash;
    info.normalizedTime = p.time;
    info.length = StateLength(st);
    info.speed = StateSpeed(st);
    info.loop = st.loop();
    return info;
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    AnimatorStateInfo info;
    // This also covers a missing controller, since layers_ is empty then.
    if (!IsInTransition(layer)) return info;
    const Playing& p = layers_[layer].next;
    const AnimatorState& st = StateDef(layer, p.state);
    info.nameHash = st.hash;
    info.normalizedTime = p.time;
    info.length = StateLength(st);
    info.speed = StateSpeed(st);
    info.loop = st.loop();
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].inTransition;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    if (!IsInTransition(layer)) return info;
    const LayerRuntime& L = layers_[layer];
    info.destinationHash = StateDef(layer, L.next.state).hash;
    info.duration = L.duration;
    // The same formula as the blend weight in Update, so it reports the weight of the next state.
    info.normalizedTime = L.duration > 0 ? std::clamp(L.elapsed / L.duration, 0.0f, 1.0f) : 1.0f;
    return info;
}

int Animator::GetLayerIndex(std::string_view name) const { return controller_ ? controller_->FindLayer(name) : -1; }

// Gives the weight as it was set; Update clamps it to 0..1 only when mixing.
float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
    return layer == 0 ? 1.0f : layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer > 0 && layer < static_cast<int>(layers_.size())) layers_[layer].weight = weight;
}

}  // namespace engine
