#pragma once
// Private to engine/tween: the pooled object behind a Tween handle.
#ifndef LEAPLINE_ENGINE_TWEEN_PRIVATE
#error "engine/tween/private/ is for engine/tween only: include its public headers instead"
#endif
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

enum class TweenKind : uint8_t { Value,
                                 Rotation,
                                 Shake,
                                 Callback,
                                 Interval,
                                 Sequence };
// What a value tween drives.
enum class Channel : uint8_t { Float,
                               Vector,
                               Color,
                               Position,
                               LocalPosition,
                               Scale,
                               LocalEuler };

struct TweenChild {
    TweenNode* node;
    float start;
    // At its end (a callback: fired or passed): a forward pass has nothing left to do
    // with it, so it is not even looked at. Cleared by rewinds and backward passes.
    bool done = false;
};

// Clears the done mark of a nested node in its sequence (its length changed).
inline void MarkUndone(TweenNode& n);

struct alignas(64) TweenNode {
    // The fields a step reads come first and fit the node's first cache line: the
    // manager walks a few hundred roots a frame, most of which only move their time.
    bool alive = false;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool unscaled = false;
    bool blendable = false;
    bool relative = false;
    bool fromFixed = false;  // the start value was given, not read at start
    TweenKind kind = TweenKind::Value;
    Channel channel = Channel::Float;
    LoopType loopType = LoopType::Restart;
    float duration = 0;
    float delay = 0;
    float delayElapsed = 0;
    float timeScale = 1;
    float position = 0;    // over all loops, delay excluded
    float lastLocal = -1;  // sequences: local time of the last render in this iteration
    // Sequences: a forward render to a local time below this reaches no child (every
    // one is finished or not yet begun), so it only moves lastLocal. Set by a forward
    // pass; lowered again wherever children are marked undone or put back.
    float quietUntil = -INFINITY;
    int loops = 1;
    int lastIteration = 0;
    TweenNode* parent = nullptr;

    // Next: what every pass of a sequence or a tween also looks at.
    std::vector<TweenChild> children;  // sequences
    const Curve* curve = nullptr;
    TweenCallback onUpdate;
    Ease ease = Ease::Linear;
    bool autoKill = true;
    bool rotationLocal = true;
    bool moveLocal = true;
    float lastInsert = 0;  // sequences: start of the last appended child, for Join
    // Value and rotation tweens.
    Transform* transform = nullptr;
    Vector4 from{0.0f}, to{0.0f}, last{0.0f};
    Quaternion qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};

    // Rarely read.
    uint32_t generation = 1;
    uint64_t id = 0;
    const void* target = nullptr;
    TweenCallback onStart, onStepComplete, onComplete, onKill;
    TweenCallback callback;  // Callback kind
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vector3()> getVector;
    std::function<void(const Vector3&)> setVector;
    std::function<Color()> getColor;
    std::function<void(const Color&)> setColor;

    // Shake: precomputed offsets, ending at zero. Out of line, since few nodes ever
    // shake and the pool holds thousands; a released node hands its room back to the
    // manager for the next shake.
    static constexpr int MaxShakePoints = 32;
    std::vector<Vector3> shake;
    int shakeCount = 0;
    bool shakeFade = true;

    float FullDuration() const { return loops < 0 ? INFINITY : duration * static_cast<float>(loops); }
};

inline void MarkUndone(TweenNode& n) {
    if (!n.parent) return;
    n.parent->quietUntil = -INFINITY;
    for (TweenChild& c : n.parent->children)
        if (c.node == &n) c.done = false;
    MarkUndone(*n.parent);
}

}  // namespace engine
