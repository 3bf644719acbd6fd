#pragma once
// A skeletal clip: keyframed local position, rotation and scale per bone name, read
// from YAML. Rotations are authored as Euler degrees (the engine's Z, X, Y order) and
// interpolated as angles, so a swing of more than 180 degrees between two keys is
// written as such; quaternion tracks interpolate along the shortest arc.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

enum class KeyInterpolation { Step,
                              Linear,
                              Smooth,
                              Ease };

// The keys around one span of a track, as an evaluation reads them, kept by whoever
// samples the track again and again (an animator, per track of each motion): while the
// time stays in the span nothing of it is read or worked out again. A pure function of
// the track and the span, so the values are the same either way.
struct ClipSpan {
    float from = INFINITY, to = -INFINITY;  // raw key times the span covers: [from, to)
    float length = 0;
    bool loop = false;
    int index = 0;  // the key before the span (-1 before the first key of a loop)
    float t0 = 0, h = 0;
    Vector4 v0{0.0f}, v1{0.0f}, m0{0.0f}, m1{0.0f};  // m: Hermite tangents (smooth tracks)
};

struct ClipTrack {
    enum class Channel { Position,
                         Rotation,
                         Scale };
    std::string bone;
    Channel channel = Channel::Position;
    bool quaternion = false;  // rotation keys stored as (x, y, z, w)
    KeyInterpolation interpolation = KeyInterpolation::Smooth;
    std::vector<float> times;     // ascending, seconds
    std::vector<Vector4> values;  // xyz (Euler degrees for rotations), or a quaternion

    // The value at `time` (already wrapped or clamped into the clip). For rotation
    // tracks the result is a quaternion in (x, y, z, w).
    // `span`, when given, remembers the span the time fell in for the next call.
    Vector4 Evaluate(float time, float length, bool loop, ClipSpan* span = nullptr) const;
};

struct ClipEvent {
    float time = 0;
    std::string name;
};

class AnimationClip {
public:
    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<ClipTrack>& tracks() const { return tracks_; }
    const std::vector<ClipEvent>& events() const { return events_; }

    // Clip time (seconds) for an unbounded playing time: wrapped when looping, else
    // clamped to [0, length].
    float WrapTime(float time) const;
    // Evaluates one track at a clip time; rotations come back as quaternions.
    Vector3 SamplePosition(const ClipTrack& track, float clipTime, ClipSpan* span = nullptr) const;
    Quaternion SampleRotation(const ClipTrack& track, float clipTime, ClipSpan* span = nullptr) const;

    // Parsing. Bad keys are skipped with a warning naming the file and field; a file that
    // cannot be read throws.
    static std::shared_ptr<AnimationClip> Parse(const std::string& text, const std::string& source);
    // Loads (and caches by path) a clip file.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path);

    // For code-built clips (tests, procedural motion).
    AnimationClip(std::string name, float length, bool loop) : name_(std::move(name)), length_(length), loop_(loop) {}
    ClipTrack& AddTrack(std::string bone, ClipTrack::Channel channel, KeyInterpolation interpolation);

private:
    std::string name_;
    float length_ = 1;
    bool loop_ = false;
    std::vector<ClipTrack> tracks_;
    std::vector<ClipEvent> events_;
};

}  // namespace engine
