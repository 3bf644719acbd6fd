#include "engine/io/FieldReader.hpp"

#include <algorithm>

namespace engine {

FieldReader::FieldReader(const DataNode& map) : map_(map) {}

void FieldReader::Read(const DataNode& map, Fields& target) {
    FieldReader r(map);
    r.Read(target);
}

void FieldReader::Read(Fields& target) {
    stack_.clear();
    VisitMap(map_, target);
}

void FieldReader::VisitMap(const DataNode& map, Fields& target) {
    // A null map ("fields:" with nothing under it) means every default.
    static const DataNode empty = DataNode::Map();
    const DataNode& m = map.IsNull() ? empty : map;
    if (!m.IsMap()) m.Fail("expected a map of fields, got " + m.Describe());
    stack_.push_back(Level{&m, std::vector<bool>(m.size(), false)});
    target.VisitFields(*this);
    Level level = std::move(stack_.back());
    stack_.pop_back();
    if (!warnUnknown_) return;
    bool top = stack_.empty();
    for (size_t i = 0; i < m.size(); ++i) {
        if (level.used[i]) continue;
        const std::string& key = m.keys()[i];
        if (top && std::find(reserved_.begin(), reserved_.end(), key) != reserved_.end()) continue;
        m.items()[i].Warn("unknown field, ignored");
    }
}

const DataNode* FieldReader::Take(std::string_view name) {
    Level& level = stack_.back();
    int i = level.map->IndexOf(name);
    if (i < 0) return nullptr;
    level.used[static_cast<size_t>(i)] = true;
    const DataNode& n = level.map->items()[static_cast<size_t>(i)];
    return n.IsNull() ? nullptr : &n;
}

void FieldReader::Field(std::string_view name, Color& v) {
    Level& level = stack_.back();
    int i = level.map->IndexOf(name);
    if (i >= 0 && level.map->items()[static_cast<size_t>(i)].IsNull())
        level.map->items()[static_cast<size_t>(i)].Fail(
            "expected a colour, got nothing (quote hex colours: a bare # starts a comment)");
    Scalar(name, v);
}

void FieldReader::Field(std::string_view name, Fields& nested) {
    if (const DataNode* n = Take(name)) VisitMap(*n, nested);
}

void FieldReader::List(std::string_view name, size_t& count,
                       const std::function<void(size_t)>& resize,
                       const std::function<Fields&(size_t)>& at) {
    const DataNode* n = Take(name);
    if (!n) return;
    if (!n->IsList()) n->Fail("expected a list, got " + n->Describe());
    count = n->size();
    resize(count);
    for (size_t i = 0; i < count; ++i) VisitMap(n->items()[i], at(i));
}

void FieldReader::Reference(std::string_view name, std::function<void(GameObject*)> assign) {
    Level& level = stack_.back();
    int i = level.map->IndexOf(name);
    if (i < 0) return;
    level.used[static_cast<size_t>(i)] = true;
    const DataNode& n = level.map->items()[static_cast<size_t>(i)];
    if (!n.IsNull() && !n.IsScalar()) n.Fail("expected an object path, got " + n.Describe());
    if (!sink_) n.Fail("object references can only be authored in templates");
    sink_(n, std::move(assign));
}

void FieldReader::EnumByName(std::string_view name, int& value,
                             const std::vector<std::pair<std::string, int>>& names) {
    const DataNode* n = Take(name);
    if (!n) return;
    if (n->IsScalar()) {
        for (auto& [text, v] : names)
            if (text == n->text()) {
                value = v;
                return;
            }
    }
    std::string list;
    for (auto& [text, v] : names) list += (list.empty() ? "" : ", ") + text;
    n->Fail("expected one of " + list + ", got " + n->Describe());
}

}  // namespace engine
