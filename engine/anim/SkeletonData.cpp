/*
 * Builds a SkeletonData from YAML text and looks up its parts by name. Parse reads bones, slots,
 * skins, events and animations in that order, because slots, skin entries, timelines and event
 * keys store indices into vectors that must already be filled. Entries it rejects are dropped
 * while the rest goes on loading, and rejecting one can cause those that name it to be rejected
 * too. Load puts a process-wide cache in front of Parse, so callers asking for the same path share
 * one const object.
 */
#include "engine/anim/SkeletonData.hpp"

#include <algorithm>
#include <map>
#include <mutex>

#include "AnimYaml.hpp"

namespace engine {

// Scans in order and returns the first match. The pointer points into `entries`, so it holds only
// while that vector is unchanged. There is no fallback to the default skin here: null means this
// skin has nothing under that slot and name.
const SkeletonAttachment* SkeletonSkin::Find(int slot, std::string_view attachmentName) const {
    for (const auto& e : entries)
        if (e.slot == slot && e.attachment.name == attachmentName) return &e.attachment;
    return nullptr;
}

// The result is the bone's position in `bones`, the same number that parents, slots and timelines
// store. Parse also relies on -1 for a name not seen so far, both to spot duplicates and to reject
// unknown references.
int SkeletonData::FindBone(std::string_view n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}
int SkeletonData::FindSlot(std::string_view n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int>(i);
    return -1;
}
// Returns a pointer into `skins`, which adding a skin can invalidate.
const SkeletonSkin* SkeletonData::FindSkin(std::string_view n) const {
    for (const auto& s : skins)
        if (s.name == n) return &s;
    return nullptr;
}
const SkeletonAnimation* SkeletonData::FindAnimation(std::string_view n) const {
    for (const auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

namespace {

// On failure `out` is left untouched. ReadKeys ignores the result, so a bad curve name leaves the
// timeline's Linear default and its keys are still read.
bool ParseCurve(const std::string& source, const DataNode& n, SkeletonCurve& out) {
    // A list or map becomes an empty string, which matches none of the names and ends in the
    // warning.
    std::string c = n.IsScalar() ? n.text() : "";
    if (c == "linear") out = SkeletonCurve::Linear;
    else if (c == "stepped")
        out = SkeletonCurve::Stepped;
    else if (c == "smooth")
        out = SkeletonCurve::Smooth;
    else {
        animyaml::Warn(source, n, "curve", "must be linear, stepped or smooth");
        return false;
    }
    return true;
}

// Reads keys [time, v...] (count numbers after the time) into a timeline. The map form
// {curve, keys} sets the curve.
void ReadKeys(const std::string& source, const DataNode& value, const std::string& field, size_t count,
              SkeletonTimeline& tl, float& duration) {
    // The keys are either the value itself, a plain list, or the "keys" child of a map. A map
    // without that child leaves `node` null, and the warning then points at the map instead.
    const DataNode* node = &value;
    if (value.IsMap()) {
        if (const DataNode* curve = animyaml::Child(value, "curve")) ParseCurve(source, *curve, tl.curve);
        node = animyaml::Child(value, "keys");
    }
    if (!node || !node->IsList()) {
        animyaml::Warn(source, node ? *node : value, field, "needs a list of keys");
        return;
    }
    for (const DataNode& key : node->items()) {
        // Room for a time and up to four values, so `count` must not exceed 4. Unread places stay
        // 0: a translate key [0.5, 10, 20] with count 2 reads three numbers and stores time 0.5
        // with the value (10, 20, 0, 0).
        float v[5] = {0, 0, 0, 0, 0};
        if (!animyaml::Numbers(source, key, field, v, count + 1)) continue;
        // Times must rise strictly, measured against the last key that was kept. Keys at 0, 0.5,
        // 0.5 and 1 leave 0, 0.5 and 1, so no two keys of the timeline share a time.
        if (!tl.times.empty() && v[0] <= tl.times.back()) {
            animyaml::Warn(source, key, field, "key times must increase; key skipped");
            continue;
        }
        tl.times.push_back(v[0]);
        tl.values.emplace_back(v[1], v[2], v[3], v[4]);
        // The caller passes the same `duration` for all timelines of an animation, so it grows to
        // the latest key of them all.
        duration = std::max(duration, v[0]);
    }
}

SkeletonAttachment ReadAttachment(const std::string& source, const DataNode& n, const std::string& name) {
    SkeletonAttachment a;
    a.name = name;
    // Without a "sprite" the attachment's own name is used, so the short form needs no extra key.
    a.sprite = animyaml::String(source, n, "sprite", name);
    a.position = animyaml::Vec2(source, n, "position", Vector2(0.0f));
    a.rotation = animyaml::Float(source, n, "rotation", 0);
    a.scale = animyaml::Vec2(source, n, "scale", Vector2(1.0f));
    a.size = animyaml::Vec2(source, n, "size", Vector2(1.0f));
    a.color = animyaml::Colour(source, n, "color", Color::White());
    return a;
}

// A map's entries in file order, none when it is absent or not a map.
template <typename F>
void ForEntries(const DataNode* map, F f) {
    if (!map || !map->IsMap()) return;
    for (size_t i = 0; i < map->size(); ++i) f(map->keys()[i], map->items()[i]);
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& text, const std::string& source) {
    DataDocument doc = animyaml::LoadText(text, source);
    const DataNode& root = doc.root();
    auto data = std::make_shared<SkeletonData>();
    data->name = animyaml::String(source, root, "name", source);
    for (const DataNode& bn : animyaml::Items(animyaml::Child(root, "bones"))) {
        SkeletonBoneData b;
        b.name = animyaml::String(source, bn, "name");
        // Later sections refer to bones by name and FindBone stops at the first match, so a second
        // bone of the same name could never be reached.
        if (b.name.empty() || data->FindBone(b.name) >= 0) {
            animyaml::Warn(source, bn, "name", "a bone needs a name not used before; bone skipped");
            continue;
        }
        std::string parent = animyaml::String(source, bn, "parent");
        if (!parent.empty()) {
            // Only bones already stored are found, so a parent's index is lower than its child's.
            // That rules out cycles and self-parenting, and lets a single forward pass meet
            // parents before children. Skipping a bone also skips the bones that name it as
            // parent.
            b.parent = data->FindBone(parent);
            if (b.parent < 0) {
                animyaml::Warn(source, bn, "parent", "'" + parent + "' is not a bone listed earlier; bone '" + b.name + "' skipped");
                continue;
            }
        }
        b.position = animyaml::Vec2(source, bn, "position", Vector2(0.0f));
        b.rotation = animyaml::Float(source, bn, "rotation", 0);
        b.scale = animyaml::Vec2(source, bn, "scale", Vector2(1.0f));
        data->bones.push_back(std::move(b));
    }
    // Guarantees at least one bone, which the slot loop needs when it takes bones[0] as the
    // default.
    if (data->bones.empty()) {
        SkeletonBoneData rootBone;
        rootBone.name = "root";
        data->bones.push_back(rootBone);
    }
    for (const DataNode& sn : animyaml::Items(animyaml::Child(root, "slots"))) {
        SkeletonSlotData s;
        s.name = animyaml::String(source, sn, "name");
        std::string bone = animyaml::String(source, sn, "bone", data->bones[0].name);
        s.bone = data->FindBone(bone);
        // The checks come before the push, so a stored slot has a unique, non-empty name and a
        // valid bone index. Skipped slots take no index, and those after them move up in the draw
        // order.
        if (s.name.empty() || data->FindSlot(s.name) >= 0 || s.bone < 0) {
            animyaml::Warn(source, sn, "name", "a slot needs a new name and a known bone; slot '" + s.name + "' skipped");
            continue;
        }
        s.color = animyaml::Colour(source, sn, "color", Color::White());
        s.attachment = animyaml::String(source, sn, "attachment");
        data->slots.push_back(std::move(s));
    }
    // Added before the file's skins so that index 0 is the default one even when the file has
    // none. A skin called "default" in the file is found by the search below and fills this entry
    // instead of adding a second.
    data->skins.push_back(SkeletonSkin{"default", {}});
    ForEntries(animyaml::Child(root, "skins"), [&](const std::string& skinName, const DataNode& skinSlots) {
        SkeletonSkin* skin = nullptr;
        for (auto& s : data->skins)
            if (s.name == skinName) skin = &s;
        // Adding a skin may move the others in memory, so `skin` is looked up afresh for each map
        // entry and is not used after the next one is added.
        if (!skin) skin = &data->skins.emplace_back(SkeletonSkin{skinName, {}});
        ForEntries(&skinSlots, [&](const std::string& slotName, const DataNode& attachments) {
            int slot = data->FindSlot(slotName);
            // An unknown slot drops all attachments listed under it with one warning.
            if (slot < 0) {
                animyaml::Warn(source, attachments, "skins." + skinName, "names the unknown slot '" + slotName + "'");
                return;
            }
            ForEntries(&attachments, [&](const std::string& attachmentName, const DataNode& at) {
                skin->entries.push_back({slot, ReadAttachment(source, at, attachmentName)});
            });
        });
    });
    for (const DataNode& en : animyaml::Items(animyaml::Child(root, "events"))) {
        SkeletonEventData e;
        e.name = animyaml::String(source, en, "name");
        e.text = animyaml::String(source, en, "text", e.name);
        data->events.push_back(std::move(e));
    }
    ForEntries(animyaml::Child(root, "animations"), [&](const std::string& animName, const DataNode& an) {
        SkeletonAnimation anim;
        anim.name = animName;
        // Collects the latest time over the bone, slot and event keys below, and serves as the
        // default length at the end.
        float duration = 0;
        ForEntries(animyaml::Child(an, "bones"), [&](const std::string& boneName, const DataNode& channels) {
            int bone = data->FindBone(boneName);
            if (bone < 0) {
                animyaml::Warn(source, channels, anim.name + ".bones", "names the unknown bone '" + boneName + "'");
                return;
            }
            ForEntries(&channels, [&](const std::string& kind, const DataNode& keys) {
                SkeletonTimeline tl;
                tl.target = bone;
                size_t count;
                // `count` is how many numbers follow the time in each key: a rotate key is [time,
                // angle], while translate and scale keys are [time, x, y].
                if (kind == "rotate") tl.type = SkeletonTimeline::Type::Rotate, count = 1;
                else if (kind == "translate")
                    tl.type = SkeletonTimeline::Type::Translate, count = 2;
                else if (kind == "scale")
                    tl.type = SkeletonTimeline::Type::Scale, count = 2;
                else {
                    animyaml::Warn(source, keys, anim.name + "." + boneName, "'" + kind + "' is not rotate, translate or scale");
                    return;
                }
                ReadKeys(source, keys, anim.name + "." + boneName + "." + kind, count, tl, duration);
                // A timeline whose keys were all rejected is dropped, so a stored timeline has at
                // least one key. The slot timelines below follow the same rule.
                if (!tl.times.empty()) anim.timelines.push_back(std::move(tl));
            });
        });
        ForEntries(animyaml::Child(an, "slots"), [&](const std::string& slotName, const DataNode& timelines) {
            int slot = data->FindSlot(slotName);
            if (slot < 0) {
                animyaml::Warn(source, timelines, anim.name + ".slots", "names the unknown slot '" + slotName + "'");
                return;
            }
            if (const DataNode* keys = animyaml::Child(timelines, "attachment")) {
                SkeletonTimeline tl;
                tl.type = SkeletonTimeline::Type::Attachment;
                tl.target = slot;
                // Names cannot be blended, so the curve is fixed here and not read from the file.
                tl.curve = SkeletonCurve::Stepped;
                for (const DataNode& key : animyaml::Items(keys)) {
                    if (!key.IsList() || key.size() != 2) {
                        animyaml::Warn(source, key, anim.name + "." + slotName + ".attachment", "keys are [time, name]");
                        continue;
                    }
                    float t = 0;
                    try {
                        t = key[size_t{0}].As<float>();
                    } catch (const DataError&) {
                    }
                    tl.times.push_back(t);
                    // A placeholder that keeps `values` the same length as `times` and `names`, so
                    // one key index fits all three.
                    tl.values.emplace_back(0.0f);
                    tl.names.push_back(key[1].IsScalar() ? key[1].text() : std::string());
                    duration = std::max(duration, t);
                }
                if (!tl.times.empty()) anim.timelines.push_back(std::move(tl));
            }
            if (const DataNode* keys = animyaml::Child(timelines, "color")) {
                SkeletonTimeline tl;
                tl.type = SkeletonTimeline::Type::Color;
                tl.target = slot;
                ReadKeys(source, *keys, anim.name + "." + slotName + ".color", 4, tl, duration);
                if (!tl.times.empty()) anim.timelines.push_back(std::move(tl));
            }
        });
        for (const DataNode& ev : animyaml::Items(animyaml::Child(an, "events"))) {
            SkeletonEventKey k;
            k.time = animyaml::Float(source, ev, "time", 0);
            std::string eventName = animyaml::String(source, ev, "name");
            k.event = -1;
            // The search does not stop at a match, so if several events share a name the last one
            // is used.
            for (size_t i = 0; i < data->events.size(); ++i)
                if (data->events[i].name == eventName) k.event = static_cast<int>(i);
            if (k.event < 0) {
                animyaml::Warn(source, ev, anim.name + ".events", "names the unknown event '" + eventName + "'");
                continue;
            }
            // The text comes from the key, else from the event, which itself falls back to its
            // name. A key for an event "step" that has no text anywhere carries "step".
            k.text = animyaml::String(source, ev, "text", data->events[k.event].text);
            duration = std::max(duration, k.time);
            anim.events.push_back(std::move(k));
        }
        // Keys may be listed in any order. The stable sort keeps file order for equal times: A at
        // 0.5, B at 0.2 and C at 0.5 become B, A, C.
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const SkeletonEventKey& a, const SkeletonEventKey& b) { return a.time < b.time; });
        // An explicit duration wins over the computed one, even when it is shorter. With the last
        // key at 1.5 the length is 1.5, or 2 if the file says 2.
        anim.duration = animyaml::Float(source, an, "duration", duration);
        data->animations.push_back(std::move(anim));
    });
    return data;
}

// The cache is keyed by the path as written, so two spellings of one file are loaded separately.
// Entries are never removed, so a skeleton stays in memory and later edits to its file are not
// picked up.
std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    // Held during reading and parsing as well, so two threads asking for the same path cannot both
    // parse it; a call for another path waits meanwhile. If loading throws, nothing is stored and
    // the next call tries again.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto data = Parse(animyaml::ReadText(path), path);
    cache[path] = data;
    return data;
}

}  // namespace engine
