/*
 * Builds named sprites from a JSON index and one shared image, and serves them by name. Load reads
 * the index, loads the image it names and passes the same text on to FromJson, which makes the
 * sprites. An index that cannot be read or parsed throws std::runtime_error, while a bad sprite
 * entry costs a warning and is skipped or gets fallback values. Each sprite shares ownership of
 * the texture, so a sprite held by a caller stays drawable after the atlas is gone.
 */
#include "engine/ui/SpriteAtlas.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

// The hash map has no dependable order, so the copy is sorted. The vector is the caller's own, but
// the sprites in it are shared with the atlas.
std::vector<std::shared_ptr<Sprite>> SpriteAtlas::All() const {
    std::vector<std::shared_ptr<Sprite>> out;
    out.reserve(sprites_.size());
    for (const auto& [name, sprite] : sprites_) out.push_back(sprite);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    return out;
}
namespace {
// A function-local static is built on first use, so the slot exists whenever SetDefault or Default
// runs. It holds null until an atlas is set.
std::shared_ptr<SpriteAtlas>& DefaultAtlas() {
    static std::shared_ptr<SpriteAtlas> atlas;
    return atlas;
}

// An absent field gives the fallback silently, as most fields are optional; a present one that
// does not convert gives it with a warning.
float Number(const DataNode& obj, const char* key, float fallback, std::string_view source,
             const std::string& sprite) {
    const DataNode* n = obj.Find(key);
    if (!n) return fallback;
    try {
        return n->As<float>();
    } catch (const DataError&) {
        Log::Warning(Format("{0}: sprite '{1}': field '{2}' is not a number", source, sprite, key));
        return fallback;
    }
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& folder) {
    std::string indexPath = folder + "/atlas.json";
    std::string text;
    try {
        text = ReadTextFile(indexPath, indexPath);
    } catch (const DataError&) {
        throw std::runtime_error("Cannot read the sprite atlas index " + indexPath);
    }
    // This name stands unless the index gives "image" as a quoted string; an unquoted scalar such
    // as 5 leaves it in place.
    std::string image = "atlas.png";
    try {
        DataDocument doc = DataDocument::FromJsonText(text, indexPath);
        const DataNode* name = doc.root().IsMap() ? doc.root().Find("image") : nullptr;
        if (name && name->IsScalar() && name->quoted()) image = name->text();
    } catch (const DataError& e) {
        throw std::runtime_error(std::string("Cannot parse the sprite atlas index: ") + e.what());
    }
    auto texture = Texture::LoadPng(folder + "/" + image);
    return FromJson(text, std::move(texture), indexPath);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view json, std::shared_ptr<Texture> texture,
                                                   std::string_view source) {
    DataDocument doc;
    try {
        doc = DataDocument::FromJsonText(json, std::string(source));
    } catch (const DataError& e) {
        throw std::runtime_error(std::string("Cannot parse the sprite atlas index: ") + e.what());
    }
    const DataNode& j = doc.root();
    if (!j.IsMap()) throw std::runtime_error(Format("Cannot parse the sprite atlas index {0}: not an object", source));
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->texture_ = texture;
    // A real texture's size wins over the index. Without one the index's numbers are used, or 1,
    // so that Sprite::Uv has a divisor.
    int tw = texture && texture->width() > 0 ? texture->width() : j.Get<int>("width", 1);
    int th = texture && texture->height() > 0 ? texture->height() : j.Get<int>("height", 1);
    float density = j.Get<float>("scale", 1.0f);
    // Sprite::size divides by this value, so zero cannot pass. At scale 2 a sprite 200 pixels wide
    // measures 100 canvas units.
    if (density <= 0) {
        Log::Warning(Format("{0}: field 'scale' must be positive; using 1", source));
        density = 1.0f;
    }
    const DataNode* sprites = j.Find("sprites");
    if (!sprites || !sprites->IsMap()) {
        Log::Warning(Format("{0}: field 'sprites' is missing; the atlas is empty", source));
        return atlas;
    }
    for (size_t i = 0; i < sprites->size(); ++i) {
        const std::string& name = sprites->keys()[i];
        const DataNode& s = sprites->items()[i];
        if (!s.IsMap()) {
            Log::Warning(Format("{0}: sprite '{1}' is not an object; skipped", source, name));
            continue;
        }
        auto sp = std::make_shared<Sprite>();
        sp->name = name;
        sp->texture = texture;
        sp->textureWidth = tw;
        sp->textureHeight = th;
        // The cast drops any fraction: 10.7 becomes 10, and a width of 0.5 becomes 0 and is
        // skipped below.
        sp->x = int(Number(s, "x", 0, source, name));
        sp->y = int(Number(s, "y", 0, source, name));
        sp->width = int(Number(s, "w", 0, source, name));
        sp->height = int(Number(s, "h", 0, source, name));
        if (sp->width <= 0 || sp->height <= 0) {
            Log::Warning(Format("{0}: sprite '{1}' has no size; skipped", source, name));
            continue;
        }
        if (const DataNode* b = s.Find("border"); b && b->IsMap()) {
            sp->borderLeft = Number(*b, "left", 0, source, name);
            sp->borderRight = Number(*b, "right", 0, source, name);
            sp->borderTop = Number(*b, "top", 0, source, name);
            sp->borderBottom = Number(*b, "bottom", 0, source, name);
        }
        // Without a pivot the sprite keeps its centre default. An index y of 0.25 is stored as
        // 0.75.
        if (const DataNode* p = s.Find("pivot"); p && p->IsMap()) {
            // The index measures pivots from the top left; UI pivots from the bottom left.
            sp->pivot = {Number(*p, "x", 0.5f, source, name), 1.0f - Number(*p, "y", 0.5f, source, name)};
        }
        sp->pixelsPerUnit = density;
        atlas->sprites_[name] = std::move(sp);
    }
    return atlas;
}

// The reference points into the map, so copy the pointer to hold the sprite beyond the atlas's
// life.
const std::shared_ptr<Sprite>& SpriteAtlas::Get(std::string_view name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) throw std::out_of_range(Format("Sprite <b>{0}</b> is not found.", name));
    return it->second;
}

std::shared_ptr<Sprite> SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

// Replaces the shared slot and drops its hold on the previous atlas. Default hands out a plain
// pointer that owns nothing, so it must not outlive the next call here.
void SpriteAtlas::SetDefault(std::shared_ptr<SpriteAtlas> atlas) { DefaultAtlas() = std::move(atlas); }
SpriteAtlas* SpriteAtlas::Default() { return DefaultAtlas().get(); }

}  // namespace engine
