#pragma once
// engine/tween: tweens and sequences. A tween moves one value (a float, a vector, a
// colour, a transform's position, rotation or scale) from a start to an end over a
// duration with an ease; a sequence places tweens, intervals and callbacks on a
// timeline. Both loop (restart, yoyo, incremental, forever), carry ids and a target,
// and run on scaled or unscaled time. Tweens live in pools owned by the tween manager
// and are handed out as Tween handles: a handle to a tween that has been killed and
// recycled is harmless, every call on it does nothing.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/math/Math.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

class Curve;
class Transform;
struct TweenNode;

enum class LoopType { Restart,
                      Yoyo,
                      Incremental };
using TweenCallback = std::function<void()>;

// Ids are hashed names, so that comparing and storing them allocates nothing.
uint64_t TweenId(std::string_view name);

class Tween {
public:
    Tween() = default;

    // Still alive: not killed, not completed-and-killed.
    bool IsActive() const { return Node() != nullptr; }
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return node_ == o.node_ && generation_ == o.generation_; }

    // Settings; all return *this for chaining.
    Tween& SetEase(Ease ease);
    // The curve must outlive the tween (authored curves live in settings for the run).
    Tween& SetEase(const Curve* curve);
    Tween& SetDelay(float seconds);
    // loops: -1 forever; 1 plays once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(std::string_view name);
    Tween& SetId(uint64_t id);
    Tween& SetTarget(const void* target);
    // Unscaled tweens ignore the engine's time scale (UI animations).
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetTimeScale(float scale);
    // The end value is taken relative to the start value.
    Tween& SetRelative(bool relative = true);
    // Completed tweens are killed unless this is turned off.
    Tween& SetAutoKill(bool autoKill);

    Tween& OnStart(TweenCallback cb);
    Tween& OnUpdate(TweenCallback cb);
    Tween& OnStepComplete(TweenCallback cb);
    Tween& OnComplete(TweenCallback cb);
    Tween& OnKill(TweenCallback cb);

    // Sequence building. A tween appended to a sequence belongs to it from then on.
    Tween& Append(Tween t);
    Tween& Insert(float atPosition, Tween t);
    // Starts at the same time as the last appended or inserted tween.
    Tween& Join(Tween t);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(TweenCallback cb);
    Tween& InsertCallback(float atPosition, TweenCallback cb);

    // Control.
    void Play();
    void Pause();
    void TogglePause();
    // Goes to the end, firing what lies on the way, then completes (and is killed).
    void Complete();
    // complete: Complete() first.
    void Kill(bool complete = false);
    void Restart();
    void Goto(float position, bool andPlay = false);

    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    float timeScale() const;
    uint64_t id() const;
    const void* target() const;
    bool IsSequence() const;

private:
    friend class TweenManager;
    friend struct TweenAccess;
    Tween(TweenNode* n, uint32_t gen) : node_(n), generation_(gen) {}
    TweenNode* Node() const;
    TweenNode* node_ = nullptr;
    uint32_t generation_ = 0;
};

// Factories and global control.
namespace Tweens {

Tween Sequence();
// Float, vector and colour values through a getter and a setter (start = getter()).
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end, float duration);
Tween To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& end, float duration);
// From a fixed start to an end, each step passed to the setter.
Tween Value(float from, float to, float duration, std::function<void(float)> setter);

Tween Move(Transform& t, const Vector3& to, float duration);
Tween LocalMove(Transform& t, const Vector3& to, float duration);
// By a relative amount, in local (parent) coordinates or world coordinates.
Tween MoveBy(Transform& t, const Vector3& by, float duration, bool local = true);
// Adds its change each step instead of setting a value, so several of these on one
// transform add up (and mix with code that moves the transform).
Tween BlendableMoveBy(Transform& t, const Vector3& by, float duration, bool local = true);
// To Euler angles, the shortest way.
Tween Rotate(Transform& t, const Vector3& euler, float duration);
Tween LocalRotate(Transform& t, const Vector3& euler, float duration);
Tween LocalRotate(Transform& t, const Quaternion& q, float duration);
// By an amount of Euler degrees (a full turn and beyond), about the local axes.
Tween LocalRotateBy(Transform& t, const Vector3& euler, float duration);
Tween BlendableLocalRotateBy(Transform& t, const Vector3& euler, float duration);
Tween Scale(Transform& t, const Vector3& to, float duration);
Tween ScaleBy(Transform& t, const Vector3& by, float duration);
Tween BlendableScaleBy(Transform& t, const Vector3& by, float duration);
// Shakes the local position around where it is, ending where it started.
Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween Interval(float seconds);
Tween DelayedCall(float seconds, TweenCallback cb);

// Returns how many tweens were affected.
int Kill(uint64_t id, bool complete = false);
inline int Kill(std::string_view id, bool complete = false) { return Kill(TweenId(id), complete); }
int KillTarget(const void* target, bool complete = false);
int KillAll(bool complete = false);
int Complete(uint64_t id);
int Pause(uint64_t id);
int Play(uint64_t id);
int PauseAll();
int PlayAll();
bool IsTweening(uint64_t id);
inline bool IsTweening(std::string_view id) { return IsTweening(TweenId(id)); }
int ActiveCount();

void SetTimeScale(float scale);
float GetTimeScale();

}  // namespace Tweens

}  // namespace engine
