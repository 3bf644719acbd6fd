#pragma once
// 2D skeleton data shared by every instance: bones with their setup pose, slots (one
// attachment shown at a time, drawn in slot order), skins mapping slot attachment
// names to sprites, named events and animations made of timelines. Read from YAML.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

struct SkeletonBoneData {
    std::string name;
    int parent = -1;
    Vector2 position{0.0f};
    float rotation = 0;  // degrees, counter-clockwise
    Vector2 scale{1.0f};
};

struct SkeletonAttachment {
    std::string name;
    std::string sprite;      // sprite name the UI resolves
    Vector2 position{0.0f};  // centre, in the bone's space
    float rotation = 0;
    Vector2 scale{1.0f};
    Vector2 size{1.0f};  // width and height before scale
    Color color = Color::White();
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    Color color = Color::White();
    std::string attachment;  // shown in the setup pose; empty = nothing
};

struct SkeletonSkin {
    struct Entry {
        int slot = 0;
        SkeletonAttachment attachment;
    };
    std::string name;
    std::vector<Entry> entries;
    const SkeletonAttachment* Find(int slot, std::string_view attachmentName) const;
};

struct SkeletonEventData {
    std::string name;
    std::string text;  // default text, a key may override it
};

enum class SkeletonCurve { Linear,
                           Stepped,
                           Smooth };

struct SkeletonTimeline {
    enum class Type { Rotate,
                      Translate,
                      Scale,
                      Attachment,
                      Color };
    Type type = Type::Rotate;
    int target = 0;  // bone index, or slot index for attachment and colour
    SkeletonCurve curve = SkeletonCurve::Linear;
    std::vector<float> times;
    std::vector<Vector4> values;     // rotate: x; translate/scale: xy; colour: rgba
    std::vector<std::string> names;  // attachment keys (empty = hide)
};

struct SkeletonEventKey {
    float time = 0;
    int event = 0;
    std::string text;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;
    std::vector<SkeletonTimeline> timelines;
    std::vector<SkeletonEventKey> events;  // sorted by time
};

class SkeletonData {
public:
    std::string name;
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;  // also the draw order, back to front
    std::vector<SkeletonSkin> skins;      // skins[0] is "default"
    std::vector<SkeletonEventData> events;
    std::vector<SkeletonAnimation> animations;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const SkeletonSkin* FindSkin(std::string_view name) const;
    const SkeletonAnimation* FindAnimation(std::string_view name) const;

    // Bad entries warn naming `source` and the field, and are skipped.
    static std::shared_ptr<SkeletonData> Parse(const std::string& text, const std::string& source);
    static std::shared_ptr<const SkeletonData> Load(const std::string& path);
};

}  // namespace engine
