/*
 * Turns YAML text into keyframed bone tracks and works out a track's value at a given time. Parse
 * builds the clip, dropping bad keys so that the times it stores rise strictly, which the key
 * search in Evaluate relies on. Load wraps Parse with a cache shared by the whole process. For
 * sampling, a caller brings a time into the clip with WrapTime and passes it to a sampler, which
 * calls Evaluate; that finds the two keys around the time, fills a ClipSpan with them and blends.
 * A span handed back on the next call can save the search.
 */
#include "engine/anim/AnimationClip.hpp"

#include <algorithm>
#include <map>
#include <mutex>

#include "AnimYaml.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// Keys seen as an endless sequence: looping tracks repeat with the clip's period (a
// closed loop, whose last key sits at the clip's end, also carries its drift on, so a
// 0 -> 360 spin keeps spinning); clamped tracks repeat their end keys.
struct KeyView {
    const ClipTrack& track;
    float length;
    bool loop;
    int n;
    // Keys per period. In a closed loop the last key stands for the first key of the next period,
    // so it is not counted: keys at 0, 1 and 2 in a clip of length 2 give n = 3 and unique = 2.
    int unique;
    bool closed;

    KeyView(const ClipTrack& t, float len, bool lp) : track(t), length(len), loop(lp) {
        n = static_cast<int>(t.times.size());
        closed = loop && n > 1 && t.times.back() >= len - 1e-4f;
        unique = closed ? n - 1 : n;
    }
    // The period a key index falls in; most indices asked for lie in the first.
    int Period(int k) const {
        if (k >= 0 && k < unique) return 0;
        // Rounds down for negative indices, where plain division would round towards zero: with
        // unique = 2, index -1 gives -((1 + 1) / 2) = -1 and index -3 gives -((3 + 1) / 2) = -2.
        return k >= 0 ? k / unique : -((-k + unique - 1) / unique);
    }
    float Time(int k) const {
        if (!loop) return track.times[std::clamp(k, 0, n - 1)];
        int period = Period(k);
        return track.times[k - period * unique] + static_cast<float>(period) * length;
    }
    Vector4 Value(int k) const {
        if (!loop) return track.values[std::clamp(k, 0, n - 1)];
        int period = Period(k);
        Vector4 v = track.values[k - period * unique];
        // Adds the change over one whole loop for each period: a 0 to 360 track has 360 as its
        // value at the first key of period 1, not 0. Quaternions are left out because adding their
        // components does not compose rotations.
        if (closed && !track.quaternion) v += static_cast<float>(period) * (track.values[n - 1] - track.values[0]);
        return v;
    }
};

// Catmull-Rom tangent at a key from the keys either side of it.
Vector4 Tangent(float tBefore, float tAfter, const Vector4& vBefore, const Vector4& vAfter) {
    float dt = tAfter - tBefore;
    if (dt <= 1e-6f) return Vector4(0.0f);
    return (vAfter - vBefore) / dt;
}

Quaternion ToQuat(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }
Vector4 FromQuat(const Quaternion& q) { return Vector4(q.x, q.y, q.z, q.w); }

KeyInterpolation ParseInterpolation(const std::string& source, const DataNode* node, KeyInterpolation fallback) {
    if (!node) return fallback;
    std::string s = node->IsScalar() ? node->text() : "";
    if (s == "step") return KeyInterpolation::Step;
    if (s == "linear") return KeyInterpolation::Linear;
    if (s == "smooth") return KeyInterpolation::Smooth;
    if (s == "ease") return KeyInterpolation::Ease;
    animyaml::Warn(source, *node, "interpolation", "must be step, linear, smooth or ease");
    return fallback;
}

}  // namespace

namespace {
// The keys around span i (the key before it) of a track with at least two keys.
void FillSpan(const ClipTrack& track, const KeyView& view, int i, ClipSpan& sp) {
    sp.index = i;
    float t0 = view.Time(i), t1 = view.Time(i + 1);
    float h = t1 - t0;
    sp.t0 = t0;
    sp.h = h;
    sp.v0 = view.Value(i);
    sp.v1 = view.Value(i + 1);
    if (track.interpolation == KeyInterpolation::Smooth && !track.quaternion) {
        // Cubic Hermite through the keys with Catmull-Rom tangents: passes exactly
        // through every key and has no corners between them.
        float tBefore = view.Time(i - 1), tAfter = view.Time(i + 2);
        Vector4 vBefore = view.Value(i - 1), vAfter = view.Value(i + 2);
        // Multiplying by h turns a slope per second into one per span, the unit the Hermite
        // formula in Evaluate needs as s runs from 0 to 1.
        sp.m0 = Tangent(tBefore, t1, vBefore, sp.v1) * h;
        sp.m1 = Tangent(t0, tAfter, sp.v0, vAfter) * h;
    }
}
}  // namespace

Vector4 ClipTrack::Evaluate(float time, float length, bool loop, ClipSpan* span) const {
    if (times.empty()) return quaternion ? Vector4(0, 0, 0, 1) : Vector4(0.0f);
    int n = static_cast<int>(times.size());
    Vector4 result;
    if (n == 1) {
        result = values[0];
    } else {
        ClipSpan local;
        ClipSpan& sp = span ? *span : local;
        // Reuses the span when the time still lies in [from, to) and the clip settings match. A
        // fresh span has from above to, so it fails this test and gets filled. The span does not
        // record its track, so a caller must keep a separate one per track and start afresh after
        // changing keys.
        if (!(time >= sp.from && time < sp.to && sp.length == length && sp.loop == loop)) {
            KeyView view(*this, length, loop);
            int i;
            float from, to;
            if (time < times[0]) {
                if (!loop) {
                    result = values[0];
                    goto done;
                }
                // Before the first key of an open loop, the span starts at the last key of the
                // previous period. With keys at 0.5 and 1.5 in a length of 2, time 0.2 blends from
                // -0.5 to 0.5, so s = 0.7.
                i = -1;
                from = -INFINITY;
                to = times[0];
            } else if (time >= times[n - 1]) {
                if (!loop || view.closed) {
                    result = values[n - 1];
                    goto done;
                }
                // The gap after the last key leads to the first key of the next period: with keys
                // at 0.5 and 1.5 and length 2, the span runs from 1.5 to 2.5.
                i = n - 1;
                from = times[n - 1];
                to = INFINITY;
            } else {
                // upper_bound finds the first key after the time, so the one before it is the last
                // key at or before it. The checks above keep i between 0 and n - 2, so key i + 1
                // exists.
                i = static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
                from = times[static_cast<size_t>(i)];
                to = times[static_cast<size_t>(i) + 1];
            }
            FillSpan(*this, view, i, sp);
            sp.from = from;
            sp.to = to;
            sp.length = length;
            sp.loop = loop;
        }
        float h = sp.h;
        float s = h > 1e-6f ? std::clamp((time - sp.t0) / h, 0.0f, 1.0f) : 1.0f;
        const Vector4 &v0 = sp.v0, &v1 = sp.v1;
        switch (interpolation) {
            case KeyInterpolation::Step: result = v0; break;
            case KeyInterpolation::Linear:
                result = quaternion ? FromQuat(glm::slerp(ToQuat(v0), ToQuat(v1), s)) : v0 + (v1 - v0) * s;
                break;
            case KeyInterpolation::Ease: {
                float e = s * s * (3 - 2 * s);
                result = quaternion ? FromQuat(glm::slerp(ToQuat(v0), ToQuat(v1), e)) : v0 + (v1 - v0) * e;
                break;
            }
            case KeyInterpolation::Smooth: {
                // Quaternion keys have no tangents in the span, so smooth falls back to the eased
                // slerp.
                if (quaternion) {
                    float e = s * s * (3 - 2 * s);
                    result = FromQuat(glm::slerp(ToQuat(v0), ToQuat(v1), e));
                    break;
                }
                float s2 = s * s, s3 = s2 * s;
                result = (2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * sp.m0 + (-2 * s3 + 3 * s2) * v1 +
                         (s3 - s2) * sp.m1;
                break;
            }
        }
    }
done:
    // Euler angles become a quaternion only after blending, which lets a 0 to 360 swing go the
    // whole way round; a slerp between the two would not move.
    if (channel == Channel::Rotation && !quaternion)
        return FromQuat(math::Euler(Vector3(result.x, result.y, result.z)));
    if (quaternion) return FromQuat(glm::normalize(ToQuat(result)));
    return result;
}

float AnimationClip::WrapTime(float time) const {
    if (length_ <= 0) return 0;
    if (loop_) return math::Repeat(time, length_);
    return std::clamp(time, 0.0f, length_);
}

Vector3 AnimationClip::SamplePosition(const ClipTrack& track, float clipTime, ClipSpan* span) const {
    Vector4 v = track.Evaluate(clipTime, length_, loop_, span);
    return Vector3(v.x, v.y, v.z);
}

Quaternion AnimationClip::SampleRotation(const ClipTrack& track, float clipTime, ClipSpan* span) const {
    return ToQuat(track.Evaluate(clipTime, length_, loop_, span));
}

// The returned reference points into a vector, so a later AddTrack can invalidate it; fill the
// track first. The caller must keep times ascending and give values one entry per time, since
// nothing here checks it.
ClipTrack& AnimationClip::AddTrack(std::string bone, ClipTrack::Channel channel, KeyInterpolation interpolation) {
    ClipTrack& t = tracks_.emplace_back();
    t.bone = std::move(bone);
    t.channel = channel;
    t.interpolation = interpolation;
    return t;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& text, const std::string& source) {
    DataDocument doc = animyaml::LoadText(text, source);
    const DataNode& root = doc.root();
    auto clip = std::make_shared<AnimationClip>(animyaml::String(source, root, "name", source),
                                                animyaml::Float(source, root, "length", 1.0f),
                                                animyaml::Bool(source, root, "loop", false));
    if (clip->length_ <= 0) {
        animyaml::Warn(source, *animyaml::Child(root, "length"), "length", "must be above 0; using 1");
        clip->length_ = 1;
    }
    KeyInterpolation clipInterp = ParseInterpolation(source, animyaml::Child(root, "interpolation"), KeyInterpolation::Smooth);
    const DataNode* bones = animyaml::Child(root, "bones");
    if (bones && !bones->IsMap()) animyaml::Warn(source, *bones, "bones", "must map bone names to their tracks");
    if (bones && bones->IsMap()) {
        for (size_t b = 0; b < bones->size(); ++b) {
            const std::string& bone = bones->keys()[b];
            const DataNode& channels = bones->items()[b];
            if (!channels.IsMap()) {
                animyaml::Warn(source, channels, bone, "must map channels (position, rotation, quaternion, scale) to keys");
                continue;
            }
            KeyInterpolation boneInterp = ParseInterpolation(source, animyaml::Child(channels, "interpolation"), clipInterp);
            for (size_t c = 0; c < channels.size(); ++c) {
                const std::string& name = channels.keys()[c];
                const DataNode& value = channels.items()[c];
                if (name == "interpolation") continue;
                ClipTrack::Channel channel;
                bool quat = false;
                if (name == "position") channel = ClipTrack::Channel::Position;
                else if (name == "rotation")
                    channel = ClipTrack::Channel::Rotation;
                else if (name == "quaternion")
                    channel = ClipTrack::Channel::Rotation, quat = true;
                else if (name == "scale")
                    channel = ClipTrack::Channel::Scale;
                else {
                    animyaml::Warn(source, value, bone + "." + name, "is not a channel (position, rotation, quaternion, scale)");
                    continue;
                }
                const DataNode* keys = &value;
                KeyInterpolation interp = boneInterp;
                if (value.IsMap()) {
                    interp = ParseInterpolation(source, animyaml::Child(value, "interpolation"), boneInterp);
                    keys = animyaml::Child(value, "keys");
                }
                std::string field = bone + "." + name;
                if (!keys || !keys->IsList()) {
                    animyaml::Warn(source, value, field, "needs a list of keys");
                    continue;
                }
                ClipTrack track;
                track.bone = bone;
                track.channel = channel;
                track.quaternion = quat;
                track.interpolation = interp;
                // Each key is one flat list with the time first: [time, x, y, z], or [time, x, y,
                // z, w] for quaternions.
                size_t width = quat ? 5 : 4;
                for (const DataNode& key : keys->items()) {
                    float v[5] = {0, 0, 0, 0, 1};
                    if (!animyaml::Numbers(source, key, field, v, width)) continue;
                    // Compares with the last key kept, not the last one read, and drops equal
                    // times too: 0, 0.5, 0.5, 1 is stored as 0, 0.5, 1.
                    if (!track.times.empty() && v[0] <= track.times.back()) {
                        animyaml::Warn(source, key, field, "key times must increase; key skipped");
                        continue;
                    }
                    if (v[0] < 0 || v[0] > clip->length_ + 1e-4f) {
                        animyaml::Warn(source, key, field, "key time lies outside the clip; key skipped");
                        continue;
                    }
                    track.times.push_back(v[0]);
                    track.values.emplace_back(v[1], v[2], v[3], quat ? v[4] : 0.0f);
                }
                if (track.times.empty()) continue;
                clip->tracks_.push_back(std::move(track));
            }
        }
    }
    for (const DataNode& e : animyaml::Items(animyaml::Child(root, "events"))) {
        ClipEvent ev;
        ev.time = animyaml::Float(source, e, "time", 0);
        ev.name = animyaml::String(source, e, "name");
        clip->events_.push_back(ev);
    }
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    // The lock is held while the file is read and parsed, so two threads asking for one path parse
    // it once. A throw leaves the cache unchanged, and the next call tries again. Cached clips are
    // never dropped, so a later edit of the file is not seen.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto clip = Parse(animyaml::ReadText(path), path);
    cache[path] = clip;
    return clip;
}

}  // namespace engine
