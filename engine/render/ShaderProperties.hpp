#pragma once
// Named shader values (floats, vectors, colours, textures) as materials, property
// blocks and the global table keep them. Names are interned to small ids once.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

class Texture;

struct ShaderValue {
    enum class Kind : uint8_t { Float,
                                Vector,
                                Texture };
    Kind kind = Kind::Float;
    Vector4 value{0.0f};
    std::shared_ptr<Texture> texture;
};

// A small ordered list of id -> value; lookups are linear because sheets hold a handful.
class PropertySheet {
public:
    void Set(int id, const ShaderValue& v);
    const ShaderValue* Find(int id) const;
    bool Remove(int id);
    void Clear() { items_.clear(); }
    void Reserve(size_t count) { items_.reserve(count); }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    const std::vector<std::pair<int, ShaderValue>>& items() const { return items_; }

private:
    std::vector<std::pair<int, ShaderValue>> items_;
};

namespace shaderid {
// Interns a property name; the same name always gives the same id.
int Of(std::string_view name);
const std::string& NameOf(int id);
// Ids of the names the renderer itself reads.
extern const int BaseColor;   // "_BaseColor"
extern const int FinalColor;  // "_FinalColor"
extern const int BaseMap;     // "_BaseMap"
}  // namespace shaderid

}  // namespace engine
