#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Sprite.hpp"

namespace engine {

// The UI sprite atlas the build makes from the SVG sprites: one image and a JSON
// index (per sprite x, y, w, h in pixels, 9-slice borders, pivot; the raster density
// as "scale"). Sprites are found by name.
class SpriteAtlas {
public:
    // Reads `<folder>/atlas.json` and its image; throws std::runtime_error naming the
    // file when either cannot be read.
    static std::shared_ptr<SpriteAtlas> Load(const std::string& folder);
    // From index text and an already made texture (tests, tools). `source` names the
    // index in warnings.
    static std::shared_ptr<SpriteAtlas> FromJson(std::string_view json, std::shared_ptr<Texture> texture,
                                                 std::string_view source = "atlas.json");

    // Throws std::out_of_range "Sprite <b>{name}</b> is not found." for unknown names.
    const std::shared_ptr<Sprite>& Get(std::string_view name) const;
    // Null when unknown.
    std::shared_ptr<Sprite> Find(std::string_view name) const;
    size_t size() const { return sprites_.size(); }
    // Every sprite, sorted by name.
    std::vector<std::shared_ptr<Sprite>> All() const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // The atlas the game's UI uses (set once at start-up).
    static void SetDefault(std::shared_ptr<SpriteAtlas> atlas);
    static SpriteAtlas* Default();

private:
    std::shared_ptr<Texture> texture_;
    // Looked up by a name's view: no key string is made per lookup.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::shared_ptr<Sprite>, NameHash, std::equal_to<>> sprites_;
};

}  // namespace engine
