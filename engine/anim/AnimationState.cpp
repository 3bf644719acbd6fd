/*
 * Plays named skeleton animations on tracks, each with a current entry and a queue. Update moves
 * the tracks forward: AdvanceTrack starts the entry, works out where a queued one takes over, lets
 * Fire report events and completions up to there and then swaps. Apply reads the resulting times
 * and writes the pose, without changing playback. Start, event and completion listeners may call
 * back into the state and replace the entry being played, so the code asks Still after they run
 * and stops if it has gone. Ended entries wait in ended_ until the outermost Update finishes,
 * which keeps pointers to them usable.
 */
#include "engine/anim/AnimationState.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"

namespace engine {

float TrackEntry::AnimationTime() const {
    float dur = animation ? animation->duration : 0;
    if (dur <= 0) return 0;
    // Exactly at the end a loop is back at 0: with a duration of 2, track time 3.5 gives 1.5 and 4
    // gives 0.
    if (loop) return std::fmod(std::max(trackTime, 0.0f), dur);
    return std::clamp(trackTime, 0.0f, dur);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::Track& AnimationState::EnsureTrack(int track) {
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
    return tracks_[track];
}

std::unique_ptr<TrackEntry> AnimationState::NewEntry(int track, std::string_view name, bool loop) {
    const SkeletonAnimation* anim = data_->FindAnimation(name);
    if (!anim) {
        Log::Warning("skeleton '" + data_->name + "': no animation named '" + std::string(name) + "'");
        return nullptr;
    }
    auto e = std::make_unique<TrackEntry>();
    e->animation = anim;
    e->trackIndex = track;
    e->loop = loop;
    return e;
}

void AnimationState::End(std::unique_ptr<TrackEntry> entry) {
    TrackEntry& e = *entry;
    ended_.push_back(std::move(entry));
    if (!e.started) return;  // never played: nothing to end
    if (e.onEnd) e.onEnd(e);
    if (onEnd) onEnd(e);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (track < 0) return nullptr;
    auto entry = NewEntry(track, name, loop);
    if (!entry) return nullptr;
    Track& tr = EnsureTrack(track);
    while (!tr.queue.empty()) {
        // Queued entries never started, so they get no end listener, yet they go to ended_ so that
        // pointers callers hold last until that list is cleared.
        ended_.push_back(std::move(tr.queue.front()));
        tr.queue.pop_front();
    }
    TrackEntry* result = entry.get();
    auto old = std::move(tr.current);
    // The new entry is in place before End runs, so an end listener that asks for the current
    // entry gets this one.
    tr.current = std::move(entry);
    if (old) End(std::move(old));
    return result;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    if (track < 0) return nullptr;
    auto entry = NewEntry(track, name, loop);
    if (!entry) return nullptr;
    Track& tr = EnsureTrack(track);
    TrackEntry* result = entry.get();
    if (!tr.current) {
        tr.current = std::move(entry);
    } else {
        entry->delay = std::max(0.0f, delay);
        tr.queue.push_back(std::move(entry));
    }
    return result;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    Track& tr = tracks_[track];
    while (!tr.queue.empty()) {
        ended_.push_back(std::move(tr.queue.front()));
        tr.queue.pop_front();
    }
    if (tr.current) End(std::move(tr.current));
}

void AnimationState::ClearTracks() {
    for (int t = 0; t < static_cast<int>(tracks_.size()); ++t) ClearTrack(t);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track].current.get();
}

// Comparing addresses is enough during an update: a replaced entry stays allocated in ended_, so a
// new one cannot take its address.
bool AnimationState::Still(int track, const TrackEntry& e) const { return tracks_[track].current.get() == &e; }

bool AnimationState::Fire(int track, TrackEntry& e, float to) {
    if (to <= e.firedUpTo) return true;
    const float from = e.firedUpTo;
    const float dur = e.animation->duration;
    const auto& events = e.animation->events;
    auto event = [&](const SkeletonEventKey& key, float at) {
        e.firedUpTo = at;
        SkeletonEvent ev;
        ev.data = &data_->events[key.event];
        ev.name = ev.data->name;
        ev.text = key.text;
        ev.time = key.time;
        if (e.onEvent) e.onEvent(e, ev);
        if (!Still(track, e)) return false;
        if (onEvent) onEvent(e, ev);
        return Still(track, e);
    };
    auto complete = [&](float at) {
        e.firedUpTo = at;
        if (e.onComplete) e.onComplete(e);
        if (!Still(track, e)) return false;
        if (onComplete) onComplete(e);
        return Still(track, e);
    };
    // With a duration of 2, moving from 1.5 to 4.5 reports a key at 0.5 at track times 2.5 and
    // 4.5, and completions at 2 and 4. A pass completes after its own keys and before the keys of
    // the next.
    if (e.loop && dur > 0) {
        // Every (pass, key) pair has its own track time, so each fires exactly once.
        for (int pass = from < 0 ? 0 : static_cast<int>(std::floor(from / dur));; ++pass) {
            float base = static_cast<float>(pass) * dur;
            if (base > to) break;
            for (const auto& key : events) {
                float at = base + key.time;
                if (at > from && at <= to && !event(key, at)) return false;
            }
            float end = base + dur;
            if (end > from && end <= to && !complete(end)) return false;
            if (end > to) break;
        }
    } else {
        for (const auto& key : events)
            if (key.time > from && key.time <= to && !event(key, key.time)) return false;
        if (dur > from && dur <= to && !complete(dur)) return false;
        if (dur <= 0 && from < 0 && !complete(0)) return false;
    }
    e.firedUpTo = to;
    return true;
}

void AnimationState::AdvanceTrack(int track, float seconds) {
    TrackEntry* e = tracks_[track].current.get();
    float d = seconds * timeScale;
    // Caps the entries handled in one call at 64, so a queue that listeners keep refilling with
    // entries of no length cannot hold the loop forever.
    for (int guard = 0; e && guard < 64; ++guard) {
        if (!e->started) {
            e->started = true;
            if (e->onStart) e->onStart(*e);
            if (Still(track, *e) && onStart) onStart(*e);
            if (!Still(track, *e)) return;
        }
        float from = e->trackTime, to = from + d * e->timeScale;
        Track& tr = tracks_[track];
        TrackEntry* next = tr.queue.empty() ? nullptr : tr.queue.front().get();
        float switchAt = std::numeric_limits<float>::infinity();
        if (next) {
            // Worked out once, when the entry first heads the queue, then kept; later updates
            // compare against the same track time.
            if (next->switchAt < 0) {
                // The next completion not yet reported ends the current pass.
                float dur = e->animation->duration;
                float passEnd;
                // A loop of duration 2 with reports up to 3.1 gives (1 + 1) * 2 = 4; reports up to
                // exactly 2 also give 4, because that completion is already out. A one-shot that
                // finished earlier counts from now instead, so the delay of an entry queued late
                // is still waited out.
                if (e->loop && dur > 0) passEnd = (std::floor(std::max(e->firedUpTo, 0.0f) / dur) + 1) * dur;
                else
                    passEnd = e->firedUpTo >= dur ? std::max(dur, from) : dur;
                next->switchAt = passEnd + next->delay;
            }
            switchAt = next->switchAt;
        }
        float end = std::min(to, switchAt);
        if (!Fire(track, *e, end)) return;
        e->trackTime = std::max(from, end);
        if (!next || to < switchAt) return;
        float leftover = e->timeScale > 0 ? (to - switchAt) / e->timeScale : 0.0f;
        auto finished = std::move(tr.current);
        tr.current = std::move(tr.queue.front());
        tr.queue.pop_front();
        End(std::move(finished));
        e = tracks_[track].current.get();
        d = timeScale > 0 ? leftover / timeScale : 0.0f;
    }
}

void AnimationState::Update(float seconds) {
    ++updating_;
    for (int t = 0; t < static_cast<int>(tracks_.size()); ++t) AdvanceTrack(t, seconds);
    --updating_;
    // A listener may call Update itself; the count keeps the inner call from freeing entries the
    // outer one still uses.
    if (updating_ == 0) ended_.clear();
}

namespace {
// Returns the value at t and, through index, the key at or before it (0 before the first key),
// which attachment timelines use because names cannot be blended. Needs at least one key, with a
// value for each.
Vector4 Sample(const SkeletonTimeline& tl, float t, size_t& index) {
    const auto& times = tl.times;
    if (t <= times.front()) {
        index = 0;
        return tl.values.front();
    }
    if (t >= times.back()) {
        index = times.size() - 1;
        return tl.values.back();
    }
    size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    index = i;
    float s = (t - times[i]) / (times[i + 1] - times[i]);
    if (tl.curve == SkeletonCurve::Stepped) return tl.values[i];
    if (tl.curve == SkeletonCurve::Smooth) s = s * s * (3 - 2 * s);
    return tl.values[i] + (tl.values[i + 1] - tl.values[i]) * s;
}
}  // namespace

void AnimationState::Apply(Skeleton& skeleton) const {
    const SkeletonData& data = skeleton.data();
    for (const auto& tr : tracks_) {
        const TrackEntry* e = tr.current.get();
        if (!e) continue;
        float t = e->AnimationTime();
        for (const auto& tl : e->animation->timelines) {
            size_t index = 0;
            Vector4 v = Sample(tl, t, index);
            switch (tl.type) {
                case SkeletonTimeline::Type::Rotate:
                    // Rotation is the setup pose plus the key, not the current value plus it, so
                    // applying twice gives the same pose: setup 30 and key 15 give 45 each time.
                    skeleton.bones()[tl.target].rotation = data.bones[tl.target].rotation + v.x;
                    break;
                case SkeletonTimeline::Type::Translate:
                    skeleton.bones()[tl.target].position = data.bones[tl.target].position + Vector2(v.x, v.y);
                    break;
                case SkeletonTimeline::Type::Scale:
                    skeleton.bones()[tl.target].scale = data.bones[tl.target].scale * Vector2(v.x, v.y);
                    break;
                case SkeletonTimeline::Type::Attachment:
                    // Sample gives index 0 before the first key too, so this check leaves the
                    // attachment alone until that key is reached.
                    if (t >= tl.times.front()) skeleton.slots()[tl.target].attachment = tl.names[index];
                    break;
                case SkeletonTimeline::Type::Color:
                    skeleton.slots()[tl.target].color = Color(v.x, v.y, v.z, v.w);
                    break;
            }
        }
    }
}

}  // namespace engine
