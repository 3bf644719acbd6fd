#pragma once
// Plays 2D skeleton animations on numbered tracks (higher tracks apply over lower
// ones). Each track has a current entry and a queue; a queued entry starts when the one
// before it finishes its pass (plus its delay). Events fire once each time playback
// passes their time, completion once per loop pass (or once at the end).
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/Skeleton.hpp"

namespace engine {

struct SkeletonEvent {
    const SkeletonEventData* data = nullptr;
    std::string_view name;
    std::string_view text;
    float time = 0;  // animation time of the key
};

struct TrackEntry;
using SkeletonEventListener = std::function<void(TrackEntry& entry, const SkeletonEvent& event)>;
using TrackEntryListener = std::function<void(TrackEntry& entry)>;

// Pointers to entries stay valid until the entry ends (replaced, cleared or followed by
// its queued successor) and the update that ended it returns.
struct TrackEntry {
    const SkeletonAnimation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float delay = 0;      // queued entries: seconds after the previous one's pass ends
    float trackTime = 0;  // seconds played (scaled by timeScale)
    float timeScale = 1;
    // Per-entry listeners, called before the state's own.
    SkeletonEventListener onEvent;
    TrackEntryListener onStart, onComplete, onEnd;

    // Time within the animation that Apply poses.
    float AnimationTime() const;

private:
    friend class AnimationState;
    float firedUpTo = -1;  // track time up to which events and completions fired
    float switchAt = -1;   // track time of the predecessor at which this one starts
    bool started = false;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Replaces the track's current entry and clears its queue. Unknown names warn and
    // return null.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the last entry of the track (starts at once on an empty track).
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by `seconds` (times each entry's and the state's time scale),
    // firing listeners on the way.
    void Update(float seconds);
    // Poses the skeleton from the current entries (it does not reset what no timeline
    // keys; call SetToSetupPose first for that).
    void Apply(Skeleton& skeleton) const;

    float timeScale = 1;
    SkeletonEventListener onEvent;
    TrackEntryListener onStart, onComplete, onEnd;

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
    };
    std::unique_ptr<TrackEntry> NewEntry(int track, std::string_view name, bool loop);
    Track& EnsureTrack(int track);
    void End(std::unique_ptr<TrackEntry> entry);
    void AdvanceTrack(int track, float seconds);
    // Fires events and completions in (firedUpTo, to]; false when a listener replaced
    // the entry.
    bool Fire(int track, TrackEntry& e, float to);
    bool Still(int track, const TrackEntry& e) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> ended_;
    int updating_ = 0;
};

}  // namespace engine
