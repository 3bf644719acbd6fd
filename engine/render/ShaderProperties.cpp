/*
 * Stores shader values in small id-keyed lists and hands out those ids by interning names. Setting
 * an existing id overwrites it in place, so a sheet never holds duplicates.
 */
#include "engine/render/ShaderProperties.hpp"

#include <unordered_map>

namespace engine {

void PropertySheet::Set(int id, const ShaderValue& v) {
    for (auto& [k, value] : items_)
        if (k == id) {
            value = v;
            return;
        }
    items_.emplace_back(id, v);
}

// The pointer leads into the sheet's vector, so a later Set, Remove or Clear can invalidate it.
const ShaderValue* PropertySheet::Find(int id) const {
    for (auto& [k, value] : items_)
        if (k == id) return &value;
    return nullptr;
}

bool PropertySheet::Remove(int id) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].first == id) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

namespace shaderid {
namespace {
struct Table {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// A function-local static, because the constants at the end call Of during static initialisation.
Table& table() {
    static Table t;
    return t;
}
}  // namespace

int Of(std::string_view name) {
    auto& t = table();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    // The id is the name's index in names, so ids run 0, 1, 2 and NameOf is a plain array access.
    int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

const std::string& NameOf(int id) {
    static const std::string none;
    auto& t = table();
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id)] : none;
}

const int BaseColor = Of("_BaseColor");
const int FinalColor = Of("_FinalColor");
const int BaseMap = Of("_BaseMap");
}  // namespace shaderid

}  // namespace engine
