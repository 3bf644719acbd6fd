/*
 * Fills objects from map nodes by letting each object name its own fields. VisitMap pushes a Level
 * for the map and calls the target's VisitFields, which calls back into Field, List, Reference and
 * the others; these look their name up in the top Level and mark it used. Nested objects recurse
 * through VisitMap. Keys left unmarked are then warned about. The callbacks read stack_.back(), so
 * they work only during such a visit.
 */
#include "engine/io/FieldReader.hpp"

#include <algorithm>
#include <cmath>

#include "engine/io/DataNode.hpp"

namespace engine {

FieldReader::FieldReader(const DataNode& map) : map_(map) {}

void FieldReader::Read(const DataNode& map, Fields& target) {
    FieldReader r(map);
    r.Read(target);
}

void FieldReader::Read(Fields& target) {
    // A DataError thrown during an earlier visit skips the pops, and leftover levels would make
    // the outermost map look nested.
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
    // Popped before the unknown-key check, so that an empty stack_ identifies the outermost map.
    Level level = std::move(stack_.back());
    stack_.pop_back();
    if (!warnUnknown_) return;
    bool top = stack_.empty();
    for (size_t i = 0; i < m.size(); ++i) {
        if (level.used[i]) continue;
        const std::string& key = m.keys()[i];
        // Reserved names are excused at the top level alone; the same key inside a nested map is
        // still warned about.
        if (top && std::find(reserved_.begin(), reserved_.end(), key) != reserved_.end()) continue;
        m.items()[i].Warn("unknown field, ignored");
    }
}

// Gives nullptr for both an absent and a null key, and the callers then keep the field's current
// value. A null key is still marked used, so it isn't reported as unknown.
const DataNode* FieldReader::Take(std::string_view name) {
    Level& level = stack_.back();
    int i = level.map->IndexOf(name);
    if (i < 0) return nullptr;
    level.used[static_cast<size_t>(i)] = true;
    const DataNode& n = level.map->items()[static_cast<size_t>(i)];
    return n.IsNull() ? nullptr : &n;
}

namespace {

bool AllFinite(float v) { return std::isfinite(v); }
template <int N, typename T>
bool AllFinite(const glm::vec<N, T>& v) {
    for (int i = 0; i < N; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}
template <typename T>
bool AllFinite(const std::vector<T>& v) {
    for (const T& x : v)
        if (!AllFinite(x)) return false;
    return true;
}

std::string Number(double v) {
    // Whole numbers without a fraction, others as the shortest float text.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return FormatFloat(static_cast<float>(v));
}

}  // namespace

// As<float> accepts ".inf" and ".nan", so they are refused here. The value is read into a
// temporary first, which leaves v unchanged on failure.
template <typename T>
void FieldReader::Finite(std::string_view name, T& v) {
    const DataNode* n = Take(name);
    if (!n) return;
    T read = n->As<T>();
    if (!AllFinite(read)) n->Fail("expected a finite number, got " + n->Describe());
    v = read;
}

void FieldReader::Field(std::string_view name, float& v) { Finite(name, v); }
void FieldReader::Field(std::string_view name, Vector2& v) { Finite(name, v); }
void FieldReader::Field(std::string_view name, Vector3& v) { Finite(name, v); }
void FieldReader::Field(std::string_view name, Vector4& v) { Finite(name, v); }
void FieldReader::Field(std::string_view name, std::vector<float>& v) { Finite(name, v); }
void FieldReader::Field(std::string_view name, std::vector<Vector3>& v) { Finite(name, v); }

// Both bounds are allowed, and NaN fails the comparison. With 0 to 1, an authored 2 gives
// "expected a value from 0 to 1, got '2'".
void FieldReader::CheckRange(std::string_view name, double value, double min, double max) {
    if (value >= min && value <= max) return;
    const DataNode* n = stack_.back().map->Find(name);
    if (!n || n->IsNull()) return;  // a default out of range is the code's business
    n->Fail("expected a value from " + Number(min) + " to " + Number(max) + ", got " + n->Describe());
}

void FieldReader::Field(std::string_view name, Color& v) {
    Level& level = stack_.back();
    int i = level.map->IndexOf(name);
    // Take would treat null as absent and hide the mistake: an unquoted #FF0000 is a YAML comment,
    // which leaves the key with no value.
    if (i >= 0 && level.map->items()[static_cast<size_t>(i)].IsNull())
        level.map->items()[static_cast<size_t>(i)].Fail(
            "expected a colour, got nothing (quote hex colours: a bare # starts a comment)");
    Scalar(name, v);
}

void FieldReader::Field(std::string_view name, Fields& nested) {
    // A null value leaves the nested object unvisited, just like an absent key.
    if (const DataNode* n = Take(name)) VisitMap(*n, nested);
}

void FieldReader::List(std::string_view name, size_t& count,
                       const std::function<void(size_t)>& resize,
                       const std::function<Fields&(size_t)>& at) {
    const DataNode* n = Take(name);
    if (!n) return;
    if (!n->IsList()) n->Fail("expected a list, got " + n->Describe());
    count = n->size();
    // Must come before the loop, because at(i) returns a reference to an existing element. An
    // empty list resizes to 0, while an absent one leaves the current elements alone.
    resize(count);
    for (size_t i = 0; i < count; ++i) VisitMap(n->items()[i], at(i));
}

// Doesn't use Take, because a null reference must still reach sink_ while an absent one must not.
// The assign callback is handed over with the node and isn't called here.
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
        // Names match exactly, including case, and value is written only on a match.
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
