/*
 * Runs tweens and sequences of tweens over pooled nodes. A Tween is a handle, a node pointer with
 * a generation, and its calls do nothing once the node is dead. Each frame Update turns time into
 * a position per root and passes it through GotoNode or GotoNodeAt, which find the loop, then
 * write values (ApplyTweener) or step children (RenderSequence, which comes back to GotoNode).
 * User callbacks run in the middle of this and may kill the node, so `alive` is tested after them.
 * Killed nodes wait in pendingRelease_ until roots_ is compacted.
 */
#include "engine/tween/Tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Curve.hpp"
#include "engine/tween/TweenManager.hpp"
#include "TweenNode.hpp"

namespace engine {

uint64_t TweenId(std::string_view name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : name) {
        // The cast stops bytes of 0x80 and up from sign-extending where char is signed, so an id
        // is the same on every platform.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h ? h : 1;  // 0 means "no id"
}

// ---------------------------------------------------------------------------------
// Evaluation. Positions are seconds over all loops (delay excluded); `inc` is the
// number of whole increments an incremental parent sequence adds to its children.
namespace {

TweenManager& M() { return TweenManager::Instance(); }

Vector4 ReadChannel(const TweenNode& n) {
    switch (n.channel) {
        case Channel::Float: return {n.getFloat ? n.getFloat() : 0.0f, 0, 0, 0};
        case Channel::Vector: return Vector4(n.getVector ? n.getVector() : Vector3(0.0f), 0);
        case Channel::Color: {
            Color c = n.getColor ? n.getColor() : Color();
            return {c.r, c.g, c.b, c.a};
        }
        case Channel::Position: return Vector4(n.transform->position(), 0);
        case Channel::LocalPosition: return Vector4(n.transform->localPosition(), 0);
        case Channel::Scale: return Vector4(n.transform->localScale(), 0);
        case Channel::LocalEuler: return Vector4(n.transform->localEulerAngles(), 0);
    }
    return Vector4(0.0f);
}

void WriteChannel(TweenNode& n, const Vector4& v) {
    switch (n.channel) {
        case Channel::Float:
            if (n.setFloat) n.setFloat(v.x);
            break;
        case Channel::Vector:
            if (n.setVector) n.setVector(Vector3(v));
            break;
        case Channel::Color:
            if (n.setColor) n.setColor(Color(v.x, v.y, v.z, v.w));
            break;
        case Channel::Position: n.transform->SetPosition(Vector3(v)); break;
        case Channel::LocalPosition: n.transform->SetLocalPosition(Vector3(v)); break;
        case Channel::Scale: n.transform->SetLocalScale(Vector3(v)); break;
        case Channel::LocalEuler: n.transform->SetLocalEulerAngles(Vector3(v)); break;
    }
}

// Blendable tweens add their change of this step to whatever the value is now.
void AddToChannel(TweenNode& n, const Vector4& d) {
    // Angles read back may be another triple for the same rotation, so the step is composed as a
    // rotation, not added.
    if (n.channel == Channel::LocalEuler) {
        n.transform->SetLocalRotation(n.transform->localRotation() * math::Euler(Vector3(d)));
        return;
    }
    WriteChannel(n, ReadChannel(n) + d);
}

// Runs on the first step, after the delay, so start values are those of that moment, not of the
// tween's creation.
void Startup(TweenNode& n) {
    if (n.started) return;
    n.started = true;
    if (n.kind == TweenKind::Value) {
        // A blendable tween works in offsets from zero; `last` is the offset already applied.
        if (n.blendable) {
            n.from = Vector4(0.0f);
            n.last = Vector4(0.0f);
        } else {
            if (!n.fromFixed) n.from = ReadChannel(n);
            // `to` holds the distance until here: from 4 with `to` 1 becomes an end of 5. A second
            // pass would add it twice, which `started` prevents.
            if (n.relative) n.to = n.from + n.to;
        }
    } else if (n.kind == TweenKind::Rotation) {
        n.qFrom = n.rotationLocal ? n.transform->localRotation() : n.transform->rotation();
        if (n.relative) n.qTo = n.qFrom * n.qTo;
    } else if (n.kind == TweenKind::Shake) {
        n.from = Vector4(n.transform->localPosition(), 0);
    }
    if (n.onStart) n.onStart();
}

float Eased(const TweenNode& n, float t) { return n.curve ? n.curve->Evaluate(t) : EaseValue(n.ease, t); }

// `local` is the time within one loop, already mirrored for yoyo. A zero duration counts as t = 1,
// so the end value is written at once.
void ApplyTweener(TweenNode& n, float local, int iter, int inc) {
    float t = n.duration > 0 ? std::clamp(local / n.duration, 0.0f, 1.0f) : 1.0f;
    float e = Eased(n, t);
    switch (n.kind) {
        case TweenKind::Value: {
            // Each finished incremental loop adds one whole distance: 0 to 10 in its third loop
            // (iter 2) at e = 0.5 gives 10 * 2.5 = 25.
            float k = static_cast<float>((n.loopType == LoopType::Incremental ? iter : 0) + inc);
            Vector4 v = n.from + (n.to - n.from) * (e + k);
            if (n.blendable) {
                // Only the change since the last step is added, so several blendable tweens can
                // share a value: `last` 3 and v 5 add 2.
                Vector4 d = v - n.last;
                n.last = v;
                AddToChannel(n, d);
            } else {
                WriteChannel(n, v);
            }
            break;
        }
        case TweenKind::Rotation: {
            // Shortest way; eases that overshoot extrapolate along the same arc.
            Quaternion a = n.qFrom, b = n.qTo;
            // q and -q are the same rotation; with a negative dot the blend would go the long way
            // round.
            if (glm::dot(a, b) < 0) b = -b;
            Quaternion q = glm::normalize(a * (1.0f - e) + b * e);
            if (e < 0.0f || e > 1.0f) q = glm::normalize(glm::slerp(a, b, e));
            if (n.rotationLocal) n.transform->SetLocalRotation(q);
            else
                n.transform->SetRotation(q);
            break;
        }
        case TweenKind::Shake: {
            Vector3 offset(0.0f);
            // Uses t, not the eased e, so an ease does not affect a shake. At t = 1 the offset is
            // zero and the object is back at its start position.
            if (t < 1.0f && n.shakeCount > 0) {
                float f = t * static_cast<float>(n.shakeCount);
                // With 4 points, t = 0.6 gives f = 2.4: 40% of the way from shake[1] to shake[2].
                // The min covers rounding that lifts f to shakeCount.
                int i = std::min(static_cast<int>(f), n.shakeCount - 1);
                Vector3 a = i == 0 ? Vector3(0.0f) : n.shake[static_cast<size_t>(i - 1)];
                Vector3 b = n.shake[static_cast<size_t>(i)];
                offset = a + (b - a) * (f - static_cast<float>(i));
            }
            n.transform->SetLocalPosition(Vector3(n.from) + offset);
            break;
        }
        default: break;
    }
}

float DirectedLocal(const TweenNode& n, int iter, float local) {
    // Odd yoyo loops run backwards: duration 2, local 0.5 gives 1.5.
    return n.loopType == LoopType::Yoyo && (iter & 1) ? n.duration - local : local;
}

void GotoNode(TweenNode& n, float pos, int inc);

// Moves the children from lastLocal to L, forward or backward. `L` is time in the sequence's own
// loop, already mirrored for yoyo; the children get it less their start.
void RenderSequence(TweenNode& s, float L, int iter, int inc) {
    float prev = s.lastLocal;
    // Increments add up through nesting: in an incremental sequence's third loop the value
    // children are shifted by 2 more whole distances.
    int childInc = inc + (s.loopType == LoopType::Incremental ? iter : 0);
    if (L >= prev) {
        // Up to quietUntil no child has anything to do, so the loop over them is skipped.
        if (L < s.quietUntil) {
            s.lastLocal = L;
            return;
        }
        float quiet = INFINITY;
        for (size_t i = 0; i < s.children.size(); ++i) {
            // A copy: a callback may kill the sequence, which empties the list.
            TweenChild c = s.children[i];
            if (c.done) continue;
            bool done = false;
            if (c.node->kind == TweenKind::Callback) {
                // Fires on crossing the start. A rewound sequence has lastLocal -1, so a callback
                // at 0 is crossed too (-1 < 0 <= 0).
                if (prev < c.start && L >= c.start && c.node->callback) c.node->callback();
                done = L >= c.start;
            } else if (L >= c.start || (c.node->started && c.node->position > 0)) {
                // Parts not yet reached are left alone, unless they must be put back;
                // parts already where they belong (finished ones) are not drawn again.
                float full = c.node->FullDuration();
                // A 0.5 s child starting at 1 gets 0.2 at L = 1.2 and 0.5 at L = 2, where it is
                // done.
                float at = std::clamp(L - c.start, 0.0f, full);
                if (!(c.node->started && c.node->position == at)) GotoNode(*c.node, at, childInc);
                done = at >= full;
            }
            if (!s.alive) return;  // a callback killed the sequence
            if (done) s.children[i].done = true;
            // Nothing happens to a child not yet begun until the local time reaches its
            // start; one that has begun and is not finished is drawn every pass.
            else
                quiet = c.node->kind == TweenKind::Callback || !c.node->started || c.node->position <= 0
                            ? std::min(quiet, c.start)
                            : -INFINITY;
        }
        // With one child finished and the next starting at 2, this is 2; a running child makes it
        // -INFINITY, which turns the shortcut off.
        s.quietUntil = quiet;
    } else {
        s.quietUntil = -INFINITY;
        // `done` lets a forward pass skip finished children; going backward they are live again.
        for (TweenChild& c : s.children) c.done = false;
        // Last child first, so where two wrote the same value, the earlier one has the final word,
        // as at that time in a forward pass.
        for (size_t i = s.children.size(); i-- > 0;) {
            TweenChild c = s.children[i];
            if (c.node->kind == TweenKind::Callback) {
                if (prev > c.start && L <= c.start && c.node->callback) c.node->callback();
            } else if (c.node->started && (L >= c.start || c.node->position > 0)) {
                float at = std::clamp(L - c.start, 0.0f, c.node->FullDuration());
                if (c.node->position != at) GotoNode(*c.node, at, childInc);
            }
            if (!s.alive) return;
        }
    }
    s.lastLocal = L;
}

// Puts every started child back at its start, newest first, without callbacks.
void RewindChildren(TweenNode& s, int inc) {
    // Left as it was, the old quiet time would make the next pass skip children now back at the
    // start.
    s.quietUntil = -INFINITY;
    for (size_t i = s.children.size(); i-- > 0;) {
        s.children[i].done = false;
        TweenNode& c = *s.children[i].node;
        if (!c.started || c.kind == TweenKind::Callback) continue;
        if (c.kind == TweenKind::Sequence) {
            RewindChildren(c, inc);
            c.lastLocal = -1;
        } else if (c.kind != TweenKind::Interval) {
            ApplyTweener(c, 0.0f, 0, inc);
        }
        // `started` stays set, so the recorded start values are kept for the next pass.
        c.position = 0;
        c.lastIteration = 0;
        c.complete = false;
    }
}

// The loop a position falls in and the time into it.
void IterationAt(const TweenNode& n, float pos, int& iter, float& local) {
    float d = n.duration;
    iter = 0;
    local = 0;
    if (d > 0) {
        // At the very end the answer is the last loop at its full length, not the start of a loop
        // that does not exist: three loops of 2 s at 6 give iter 2, local 2.
        if (n.loops >= 0 && pos >= n.FullDuration()) {
            iter = std::max(0, n.loops - 1);
            local = d;
        } else {
            // An inner border belongs to the next loop: d = 2, pos = 2 gives iter 1, local 0.
            iter = static_cast<int>(std::floor(pos / d));
            local = pos - static_cast<float>(iter) * d;
        }
    }
}

void GotoNodeAt(TweenNode& n, float pos, int inc, int iter, float local);

// The full step to a position: starts the node if needed, then renders. Callback and interval
// nodes have nothing to draw and keep only the position.
void GotoNode(TweenNode& n, float pos, int inc) {
    Startup(n);
    if (n.kind == TweenKind::Callback || n.kind == TweenKind::Interval) {
        n.position = pos;
        return;
    }
    int iter;
    float local;
    IterationAt(n, pos, iter, local);
    GotoNodeAt(n, pos, inc, iter, local);
}

// A started root sequence stepping forward within its loop, short of its end and of
// its quiet time, only moves its clocks: all GotoNodeAt would do, without the call.
bool QuietRootStep(TweenNode& n, float pos, int iter, float local) {
    // Each false return comes before any change, so the caller can go on with the full GotoNodeAt.
    if (iter != n.lastIteration) return false;
    float L = DirectedLocal(n, iter, local);
    if (!(L >= n.lastLocal && L < n.quietUntil)) return false;
    n.lastLocal = L;
    n.position = pos;
    if (n.onUpdate) n.onUpdate();
    return true;
}

// GotoNode for a started value, rotation, shake or sequence node, from where `pos`
// falls (IterationAt).
void GotoNodeAt(TweenNode& n, float pos, int inc, int iter, float local) {
    float d = n.duration;
    if (iter != n.lastIteration) {
        int prevIter = n.lastIteration;
        if (iter > prevIter) {
            // Finish the iteration we were in, then enter the new one.
            if (n.kind == TweenKind::Sequence) RenderSequence(n, DirectedLocal(n, prevIter, d), prevIter, inc);
            else
                ApplyTweener(n, DirectedLocal(n, prevIter, d), prevIter, inc);
            if (!n.alive) return;
            // One call per loop passed: from 0 to 3 gives three. The pointer is tested each time
            // because a callback that kills the tween clears it.
            for (int k = prevIter; k < iter; ++k)
                if (n.onStepComplete) n.onStepComplete();
            if (!n.alive) return;
        }
        if (n.kind == TweenKind::Sequence) {
            if (n.loopType == LoopType::Yoyo) {
                // A yoyo turns round where it stands: odd loops go down from d, even ones up from
                // 0, so nothing is rewound.
                n.lastLocal = (iter & 1) ? d : 0.0f;
            } else {
                // Other loop types jump back, with incremental children put at the start of the
                // new loop's shifted range.
                RewindChildren(n, inc + (n.loopType == LoopType::Incremental ? iter : 0));
                n.lastLocal = -1;
            }
        }
        n.lastIteration = iter;
    }
    float L = DirectedLocal(n, iter, local);
    if (n.kind != TweenKind::Sequence) ApplyTweener(n, L, iter, inc);
    else if (L >= n.lastLocal && L < n.quietUntil)
        n.lastLocal = L;  // nothing in reach (RenderSequence's first test, without the call)
    else
        RenderSequence(n, L, iter, inc);
    if (!n.alive) return;
    // Read before `position` changes, so the end counts once, when reached. The last loop needs
    // this: IterationAt stays on it at the end, so no loop change reports it.
    bool reachedEnd = pos >= n.FullDuration() && n.position < n.FullDuration();
    n.position = pos;
    if (reachedEnd && n.onStepComplete) n.onStepComplete();
    if (n.alive && n.onUpdate) n.onUpdate();
    // Nested tweens complete with their pass through the parent; roots complete in
    // the manager's update, which may also kill them.
    if (n.alive && n.parent && !n.complete && pos >= n.FullDuration()) {
        n.complete = true;
        if (n.onComplete) n.onComplete();
    }
}

void KillNode(TweenNode& n);

void CompleteNode(TweenNode& n) {
    if (!n.alive || n.complete) return;
    float end = n.FullDuration();
    // With 2 s loops, position 5 gives an end of (2 + 1) * 2 = 6.
    if (!std::isfinite(end)) {
        // A forever loop completes at the end of its current pass.
        end = n.duration > 0 ? (std::floor(n.position / n.duration) + 1.0f) * n.duration : 0.0f;
    }
    GotoNode(n, end, 0);
    if (!n.alive) return;
    // Set before onComplete, so a Complete call from inside the callback returns at once.
    n.complete = true;
    n.playing = false;
    if (n.onComplete) n.onComplete();
    if (n.alive && n.autoKill) KillNode(n);
}

void ReleaseTree(TweenNode& n) {
    // Children go first, because Release empties the list.
    for (auto& c : n.children) ReleaseTree(*c.node);
    M().Release(&n);
}

void KillNode(TweenNode& n) {
    if (!n.alive) return;
    // Dead before onKill runs: a Kill from inside it finds no node.
    n.alive = false;
    ++n.generation;
    if (n.onKill) {
        TweenCallback cb = std::move(n.onKill);
        n.onKill = nullptr;
        cb();
    }
    ReleaseTree(n);
}

TweenNode* NewNode(TweenKind kind) {
    TweenNode* n = M().Acquire();
    n->kind = kind;
    // Every node starts as a root. Nesting sets `parent`, which makes the walks skip it until the
    // next compaction drops it.
    M().AddRoot(n);
    return n;
}

TweenNode* NewValue(Channel ch, float duration) {
    TweenNode* n = NewNode(TweenKind::Value);
    n->channel = ch;
    n->duration = std::max(0.0f, duration);
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------------
// Handle.
TweenNode* Tween::Node() const {
    return node_ && node_->alive && node_->generation == generation_ ? node_ : nullptr;
}

struct TweenAccess {
    static Tween Make(TweenNode* n) { return Tween(n, n->generation); }
};

bool Tween::IsPlaying() const {
    auto* n = Node();
    return n && n->playing && !n->complete;
}
bool Tween::IsComplete() const {
    auto* n = Node();
    return n && n->complete;
}

// The macro ends in `return *this`, so nothing may follow it. A dead handle skips `stmt` and the
// chain goes on. A comma outside parentheses would split `stmt` into two arguments.
#define TWEEN_SET(stmt)          \
    if (TweenNode* n = Node()) { \
        stmt;                    \
    }                            \
    return *this

// A curve outranks a named ease in Eased, so it must be cleared for the ease to count.
Tween& Tween::SetEase(Ease ease) { TWEEN_SET(n->ease = ease; n->curve = nullptr); }
Tween& Tween::SetEase(const Curve* curve) { TWEEN_SET(n->curve = curve); }
// Set it before nesting: PlaceChild moves the delay into the child's start, and a sequence does
// not read it later.
Tween& Tween::SetDelay(float s) { TWEEN_SET(n->delay = std::max(0.0f, s)); }
Tween& Tween::SetLoops(int loops, LoopType type) {
    // 0 counts as 1 and negative numbers as -1, forever, which a nested tween may not be.
    TWEEN_SET(n->loops = loops < 0 ? -1 : std::max(1, loops); n->loopType = type;
              if (n->parent) { if (n->loops < 0) n->loops = 1; MarkUndone(*n); });
}
Tween& Tween::SetId(std::string_view name) { TWEEN_SET(n->id = TweenId(name)); }
Tween& Tween::SetId(uint64_t id) { TWEEN_SET(n->id = id); }
Tween& Tween::SetTarget(const void* t) { TWEEN_SET(n->target = t); }
Tween& Tween::SetUpdate(bool unscaled) { TWEEN_SET(n->unscaled = unscaled); }
Tween& Tween::SetTimeScale(float s) { TWEEN_SET(n->timeScale = std::max(0.0f, s)); }
Tween& Tween::SetRelative(bool r) { TWEEN_SET(if (!n->started) n->relative = r); }
Tween& Tween::SetAutoKill(bool a) { TWEEN_SET(n->autoKill = a); }
Tween& Tween::OnStart(TweenCallback cb) { TWEEN_SET(n->onStart = std::move(cb)); }
Tween& Tween::OnUpdate(TweenCallback cb) { TWEEN_SET(n->onUpdate = std::move(cb)); }
Tween& Tween::OnStepComplete(TweenCallback cb) { TWEEN_SET(n->onStepComplete = std::move(cb)); }
Tween& Tween::OnComplete(TweenCallback cb) { TWEEN_SET(n->onComplete = std::move(cb)); }
Tween& Tween::OnKill(TweenCallback cb) { TWEEN_SET(n->onKill = std::move(cb)); }

namespace {
// Places `child` in `seq` at `start`, keeping children sorted by start (stable).
void PlaceChild(TweenNode& seq, TweenNode& child, float start) {
    child.parent = &seq;
    seq.quietUntil = -INFINITY;
    if (child.loops < 0) child.loops = 1;  // a forever loop inside a sequence would never end it
    // A child placed at 2 with delay 0.5 starts at 2.5; the delay is zeroed so it is not counted
    // twice.
    start += child.delay;
    child.delay = 0;
    // upper_bound puts a child after those with an equal start, so they run in the order they were
    // added.
    auto it = std::upper_bound(seq.children.begin(), seq.children.end(), start,
                               [](float s, const TweenChild& c) { return s < c.start; });
    seq.children.insert(it, TweenChild{&child, start});
    float end = start + child.FullDuration();
    // Grows to the latest end and never shrinks: a child from 2.5 lasting 1 makes it at least 3.5.
    seq.duration = std::max(seq.duration, end);
    MarkUndone(seq);
}

// Both must be unstarted and the child must have no parent. A refused child stays as it was, so a
// root goes on playing by itself.
bool CanNest(TweenNode* seq, TweenNode* child) {
    return seq && child && seq != child && seq->kind == TweenKind::Sequence && !seq->started && !child->parent &&
           !child->started;
}
}  // namespace

Tween& Tween::Append(Tween t) {
    TweenNode* s = Node();
    TweenNode* c = t.Node();
    if (!CanNest(s, c)) return *this;
    // Remembered before the duration grows, for Join: Append A (1 s), Join an equally long B,
    // Append C puts A and B at 0 and C at 1.
    s->lastInsert = s->duration;
    PlaceChild(*s, *c, s->duration);
    return *this;
}

Tween& Tween::Insert(float at, Tween t) {
    TweenNode* s = Node();
    TweenNode* c = t.Node();
    if (!CanNest(s, c)) return *this;
    s->lastInsert = std::max(0.0f, at);
    PlaceChild(*s, *c, s->lastInsert);
    return *this;
}

Tween& Tween::Join(Tween t) {
    TweenNode* s = Node();
    TweenNode* c = t.Node();
    if (!CanNest(s, c)) return *this;
    // Callbacks and intervals do not move lastInsert, so this joins the last Append or Insert.
    PlaceChild(*s, *c, s->lastInsert);
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    TWEEN_SET(if (n->kind == TweenKind::Sequence && !n->started) {
        n->duration += std::max(0.0f, seconds);
        MarkUndone(*n);
    });
}

Tween& Tween::AppendCallback(TweenCallback cb) {
    TweenNode* s = Node();
    if (!s || s->kind != TweenKind::Sequence || s->started) return *this;
    return InsertCallback(s->duration, std::move(cb));
}

Tween& Tween::InsertCallback(float at, TweenCallback cb) {
    TweenNode* s = Node();
    if (!s || s->kind != TweenKind::Sequence || s->started) return *this;
    // Made only after the checks, or a refused call would leave a stray root.
    TweenNode* c = NewNode(TweenKind::Callback);
    c->callback = std::move(cb);
    PlaceChild(*s, *c, std::max(0.0f, at));
    return *this;
}

void Tween::Play() {
    // A nested tween is driven by its parent, so play, pause, complete, kill, restart and goto
    // ignore it.
    if (TweenNode* n = Node(); n && !n->parent) n->playing = true;
}
void Tween::Pause() {
    if (TweenNode* n = Node(); n && !n->parent) n->playing = false;
}
void Tween::TogglePause() {
    if (TweenNode* n = Node(); n && !n->parent) n->playing = !n->playing;
}
void Tween::Complete() {
    if (TweenNode* n = Node(); n && !n->parent) CompleteNode(*n);
}
void Tween::Kill(bool complete) {
    TweenNode* n = Node();
    if (!n || n->parent) return;
    if (complete) CompleteNode(*n);
    // Asked again, because CompleteNode may already have killed the node through autoKill or a
    // callback.
    if (Node()) KillNode(*n);
}

void Tween::Restart() {
    TweenNode* n = Node();
    if (!n || n->parent) return;
    // Only a started node has recorded a start value to go back to. `started` stays set, so
    // onStart does not fire again.
    if (n->started) {
        if (n->kind == TweenKind::Sequence) RewindChildren(*n, 0);
        else if (n->kind != TweenKind::Callback && n->kind != TweenKind::Interval)
            ApplyTweener(*n, 0, 0, 0);
    }
    n->position = 0;
    n->lastIteration = 0;
    n->lastLocal = -1;
    n->delayElapsed = 0;
    n->complete = false;
    n->playing = true;
}

void Tween::Goto(float position, bool andPlay) {
    TweenNode* n = Node();
    if (!n || n->parent) return;
    float full = n->FullDuration();
    GotoNode(*n, std::clamp(position, 0.0f, full), 0);
    if (Node()) n->playing = andPlay;
}

float Tween::Duration(bool includeLoops) const {
    auto* n = Node();
    if (!n) return 0;
    return includeLoops ? n->FullDuration() : n->duration;
}
float Tween::Elapsed(bool includeLoops) const {
    auto* n = Node();
    if (!n) return 0;
    if (includeLoops || n->duration <= 0) return n->position;
    // Position 5 in loops of 2 s, lastIteration 2, gives 1.
    return n->position - static_cast<float>(n->lastIteration) * n->duration;
}
int Tween::CompletedLoops() const {
    auto* n = Node();
    if (!n) return 0;
    // At the end lastIteration is still loops - 1, so `loops` is used; a forever loop that was
    // completed has -1 and reports 1.
    return n->complete ? std::max(1, n->loops) : n->lastIteration;
}
float Tween::timeScale() const {
    auto* n = Node();
    return n ? n->timeScale : 0.0f;
}
uint64_t Tween::id() const {
    auto* n = Node();
    return n ? n->id : 0;
}
const void* Tween::target() const {
    auto* n = Node();
    return n ? n->target : nullptr;
}
bool Tween::IsSequence() const {
    auto* n = Node();
    return n && n->kind == TweenKind::Sequence;
}

// ---------------------------------------------------------------------------------
// Manager.
TweenManager& TweenManager::Instance() {
    static TweenManager m;
    return m;
}

// Defined here because unique_ptr can delete a TweenNode only where the type is complete.
TweenManager::~TweenManager() = default;

TweenNode* TweenManager::Acquire() {
    if (free_.empty()) {
        all_.push_back(std::make_unique<TweenNode>());
        free_.push_back(all_.back().get());
    }
    TweenNode* n = free_.back();
    free_.pop_back();
    // The generation must survive the reset; back at its default, it could match an old handle.
    uint32_t gen = n->generation;
    std::vector<TweenChild> keep = std::move(n->children);  // keeps its capacity
    *n = TweenNode{};
    n->generation = gen;
    n->children = std::move(keep);
    n->children.clear();
    n->alive = true;
    return n;
}

void TweenManager::Release(TweenNode* n) {
    n->alive = false;
    n->children.clear();
    // Drop callbacks now so captured state goes away with the tween.
    n->onStart = n->onUpdate = n->onStepComplete = n->onComplete = n->onKill = n->callback = nullptr;
    n->getFloat = nullptr;
    n->setFloat = nullptr;
    n->getVector = nullptr;
    n->setVector = nullptr;
    n->getColor = nullptr;
    n->setColor = nullptr;
    n->shakeCount = 0;
    if (n->shake.capacity()) {
        shakeRooms_.push_back(std::move(n->shake));
        n->shake = {};
    }
    // Reused only after the next compaction of roots_: a node killed outside the walk
    // is still listed there, and handing it out at once would list it twice (and step
    // it twice a frame).
    pendingRelease_.push_back(n);
}

void TweenManager::AddRoot(TweenNode* n) { roots_.push_back(n); }

void TweenManager::TakeShakeRoom(std::vector<Vector3>& shake) {
    if (shake.capacity() >= size_t(TweenNode::MaxShakePoints)) return;
    if (!shakeRooms_.empty()) {
        shake = std::move(shakeRooms_.back());
        shakeRooms_.pop_back();
    }
    shake.reserve(TweenNode::MaxShakePoints);
}

// Only grows. Node addresses stay the same when all_ does, since it holds pointers, so free_ and
// live handles remain good.
void TweenManager::SetCapacity(size_t tweens, size_t sequences) {
    size_t want = tweens + sequences;
    all_.reserve(want);
    free_.reserve(want);
    roots_.reserve(want);
    pendingRelease_.reserve(want);
    while (all_.size() < want) {
        all_.push_back(std::make_unique<TweenNode>());
        free_.push_back(all_.back().get());
    }
    // Any node may become a sequence; a child list keeps its room across reuse, so
    // giving each some now spares the first sequences of a race the allocation.
    for (auto& n : all_) n->children.reserve(kChildrenReserved);
    shakeRooms_.reserve(std::max(shakeRooms_.size(), size_t(64)));
    while (shakeRooms_.size() < kShakeRoomsMade) shakeRooms_.emplace_back().reserve(TweenNode::MaxShakePoints);
}

size_t TweenManager::activeCount() const {
    size_t c = 0;
    for (TweenNode* n : roots_)
        if (n->alive && !n->parent) ++c;
    return c;
}

void TweenManager::OnUpdate() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenManager::Update(float scaled, float unscaled) {
    updating_ = true;
    // Tweens made during this walk are appended and first step next frame.
    size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode* n = roots_[i];
        if (!n->alive || n->parent || !n->playing || n->complete) continue;
        float dt = (n->unscaled ? unscaled : scaled) * n->timeScale * timeScale;
        // Time beyond the delay is not lost: delay 0.5, elapsed 0.45 and a step of 0.1 leave dt =
        // 0.05.
        if (n->delayElapsed < n->delay) {
            n->delayElapsed += dt;
            if (n->delayElapsed < n->delay) continue;
            dt = n->delayElapsed - n->delay;
            n->delayElapsed = n->delay;
        }
        // An unstarted tween goes on even with dt 0, so it takes its start values and draws its
        // first state.
        if (n->started && dt <= 0) continue;
        float full = n->FullDuration();
        float pos = std::min(n->position + dt, full);
        if (n->started && n->kind == TweenKind::Sequence) {
            int iter;
            float local;
            IterationAt(*n, pos, iter, local);
            // The end is left to GotoNodeAt, which has callbacks to fire there.
            if (pos < full && QuietRootStep(*n, pos, iter, local)) continue;
            GotoNodeAt(*n, pos, 0, iter, local);
        } else {
            GotoNode(*n, pos, 0);
        }
        if (n->alive && std::isfinite(full) && pos >= full && !n->complete) {
            n->complete = true;
            n->playing = false;
            if (n->onComplete) n->onComplete();
            // autoKill is tested after onComplete, so a tween restarted from that callback needs
            // autoKill off to live on.
            if (n->alive && n->autoKill) KillNode(*n);
        }
    }
    // Compact: keep live roots in order.
    size_t w = 0;
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i]->alive && !roots_[i]->parent) roots_[w++] = roots_[i];
    roots_.resize(w);
    updating_ = false;
    // No dead node is listed in roots_ any more, so these can be handed out again.
    for (TweenNode* n : pendingRelease_) free_.push_back(n);
    pendingRelease_.clear();
}

// Ends everything silently: Release drops the callbacks without calling onKill or onComplete.
void TweenManager::Clear() {
    for (auto& n : all_) {
        if (n->alive) {
            n->alive = false;
            ++n->generation;
            Release(n.get());
        }
    }
    roots_.clear();
    free_.clear();
    pendingRelease_.clear();
    for (auto& n : all_) free_.push_back(n.get());
}

// Visits live roots, paused ones included, and counts those for which `f` returns true. Nested
// tweens are not visited, so an id set on one is not found. `f` may kill its node, which stays in
// roots_ until the next Update.
template <typename F>
int TweenManager::ForEachRoot(F f) {
    int count = 0;
    // Index loop: callbacks may create tweens.
    for (size_t i = 0; i < roots_.size(); ++i) {
        TweenNode* n = roots_[i];
        if (!n->alive || n->parent) continue;
        if (f(*n)) ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------------
// Factories.
namespace Tweens {

Tween Sequence() { return TweenAccess::Make(NewNode(TweenKind::Sequence)); }

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    TweenNode* n = NewValue(Channel::Float, duration);
    n->getFloat = std::move(getter);
    n->setFloat = std::move(setter);
    n->to = {end, 0, 0, 0};
    return TweenAccess::Make(n);
}

Tween To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
         float duration) {
    TweenNode* n = NewValue(Channel::Vector, duration);
    n->getVector = std::move(getter);
    n->setVector = std::move(setter);
    n->to = Vector4(end, 0);
    return TweenAccess::Make(n);
}

Tween To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& end, float duration) {
    TweenNode* n = NewValue(Channel::Color, duration);
    n->getColor = std::move(getter);
    n->setColor = std::move(setter);
    n->to = {end.r, end.g, end.b, end.a};
    return TweenAccess::Make(n);
}

Tween Value(float from, float to, float duration, std::function<void(float)> setter) {
    TweenNode* n = NewValue(Channel::Float, duration);
    n->setFloat = std::move(setter);
    n->from = {from, 0, 0, 0};
    n->to = {to, 0, 0, 0};
    // There is no getter; without this, Startup would replace `from` by 0.
    n->fromFixed = true;
    return TweenAccess::Make(n);
}

namespace {
Tween TransformValue(Transform& t, Channel ch, const Vector3& v, float duration, bool relative, bool blendable) {
    TweenNode* n = NewValue(ch, duration);
    n->transform = &t;
    // Lets KillTarget find the tween. The transform is held by address, so kill its tweens before
    // it goes away.
    n->target = &t;
    n->to = Vector4(v, 0);
    n->relative = relative;
    n->blendable = blendable;
    return TweenAccess::Make(n);
}

Tween TransformRotation(Transform& t, const Quaternion& q, float duration, bool local) {
    TweenNode* n = NewNode(TweenKind::Rotation);
    n->duration = std::max(0.0f, duration);
    n->transform = &t;
    n->target = &t;
    n->qTo = q;
    n->rotationLocal = local;
    return TweenAccess::Make(n);
}
}  // namespace

Tween Move(Transform& t, const Vector3& to, float d) { return TransformValue(t, Channel::Position, to, d, false, false); }
Tween LocalMove(Transform& t, const Vector3& to, float d) {
    return TransformValue(t, Channel::LocalPosition, to, d, false, false);
}
Tween MoveBy(Transform& t, const Vector3& by, float d, bool local) {
    return TransformValue(t, local ? Channel::LocalPosition : Channel::Position, by, d, true, false);
}
// Two of these at once add up: by 1 and by 2 end at 3, where two Move tweens would overwrite each
// other.
Tween BlendableMoveBy(Transform& t, const Vector3& by, float d, bool local) {
    return TransformValue(t, local ? Channel::LocalPosition : Channel::Position, by, d, false, true);
}
// Goes the shortest way, so a turn of 360 degrees ends where it began and does not show;
// LocalRotateBy blends the angles themselves and can make full turns.
Tween Rotate(Transform& t, const Vector3& euler, float d) { return TransformRotation(t, math::Euler(euler), d, false); }
Tween LocalRotate(Transform& t, const Vector3& euler, float d) {
    return TransformRotation(t, math::Euler(euler), d, true);
}
Tween LocalRotate(Transform& t, const Quaternion& q, float d) { return TransformRotation(t, q, d, true); }
Tween LocalRotateBy(Transform& t, const Vector3& euler, float d) {
    return TransformValue(t, Channel::LocalEuler, euler, d, true, false);
}
Tween BlendableLocalRotateBy(Transform& t, const Vector3& euler, float d) {
    return TransformValue(t, Channel::LocalEuler, euler, d, false, true);
}
Tween Scale(Transform& t, const Vector3& to, float d) { return TransformValue(t, Channel::Scale, to, d, false, false); }
Tween ScaleBy(Transform& t, const Vector3& by, float d) { return TransformValue(t, Channel::Scale, by, d, true, false); }
Tween BlendableScaleBy(Transform& t, const Vector3& by, float d) {
    return TransformValue(t, Channel::Scale, by, d, false, true);
}

Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    TweenNode* n = NewNode(TweenKind::Shake);
    n->duration = std::max(0.0f, duration);
    n->transform = &t;
    n->target = &t;
    n->shakeFade = fadeOut;
    // Vibrato is kicks per second: 10 for 0.5 s gives 5 points. At least 2 keeps the fade's count
    // - 1 from being zero.
    int count = std::clamp(static_cast<int>(static_cast<float>(vibrato) * duration), 2, TweenNode::MaxShakePoints);
    n->shakeCount = count;
    M().TakeShakeRoom(n->shake);
    n->shake.resize(static_cast<size_t>(count));
    Random& r = Random::Global();
    float angle = r.Range(0.0f, 360.0f);
    for (int i = 0; i < count - 1; ++i) {
        // Each kick turns roughly away from the last one, jittered by `randomness`.
        angle += 180.0f + r.Range(-randomness, randomness);
        float a = angle * math::Deg2Rad;
        float b = r.Range(-1.0f, 1.0f);
        Vector3 dir(std::cos(a), std::sin(a), b);
        // With 5 points the kicks fade 1, 0.75, 0.5, 0.25.
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        n->shake[static_cast<size_t>(i)] = dir * strength * fade;
    }
    // The last point is the rest position, so the shake glides home instead of snapping.
    n->shake[static_cast<size_t>(count - 1)] = Vector3(0.0f);
    return TweenAccess::Make(n);
}

Tween Interval(float seconds) {
    // A sequence without children whose length is the wait, so it can also be appended to.
    TweenNode* n = NewNode(TweenKind::Sequence);
    n->duration = std::max(0.0f, seconds);
    return TweenAccess::Make(n);
}

Tween DelayedCall(float seconds, TweenCallback cb) {
    Tween s = Sequence();
    s.AppendInterval(seconds).AppendCallback(std::move(cb));
    return s;
}

int Kill(uint64_t id, bool complete) {
    return M().ForEachRoot([&](TweenNode& n) {
        if (n.id != id) return false;
        // May already kill the node through autoKill; KillNode then returns at once.
        if (complete) CompleteNode(n);
        KillNode(n);
        return true;
    });
}

int KillTarget(const void* target, bool complete) {
    // Without this, null would match each tween that has no target.
    if (!target) return 0;
    return M().ForEachRoot([&](TweenNode& n) {
        if (n.target != target) return false;
        if (complete) CompleteNode(n);
        KillNode(n);
        return true;
    });
}

int KillAll(bool complete) {
    return M().ForEachRoot([&](TweenNode& n) {
        if (complete) CompleteNode(n);
        KillNode(n);
        return true;
    });
}

int Complete(uint64_t id) {
    return M().ForEachRoot([&](TweenNode& n) {
        if (n.id != id || n.complete) return false;
        CompleteNode(n);
        return true;
    });
}

int Pause(uint64_t id) {
    return M().ForEachRoot([&](TweenNode& n) {
        if (n.id != id) return false;
        n.playing = false;
        return true;
    });
}

int Play(uint64_t id) {
    return M().ForEachRoot([&](TweenNode& n) {
        if (n.id != id) return false;
        n.playing = true;
        return true;
    });
}

int PauseAll() {
    return M().ForEachRoot([](TweenNode& n) {
        n.playing = false;
        return true;
    });
}

int PlayAll() {
    return M().ForEachRoot([](TweenNode& n) {
        if (n.complete) return false;
        n.playing = true;
        return true;
    });
}

bool IsTweening(uint64_t id) {
    // Paused and finished tweens do not count; one waiting out its delay does.
    return M().ForEachRoot([&](TweenNode& n) { return n.id == id && n.playing && !n.complete; }) > 0;
}

int ActiveCount() { return static_cast<int>(M().activeCount()); }
// Multiplies unscaled tweens too, so 0 freezes them all.
void SetTimeScale(float s) { M().timeScale = std::max(0.0f, s); }
float GetTimeScale() { return M().timeScale; }

}  // namespace Tweens
}  // namespace engine
