#pragma once
// Authored fields. A component lists its authored fields once, in VisitFields; the same
// list serves template loading, instantiation and debugging. A visitor sees each field
// by name and reads or writes it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

class GameObject;
class FieldVisitor;

// Anything with authored fields, including nested records inside a component.
class Fields {
public:
    virtual ~Fields() = default;
    virtual void VisitFields(FieldVisitor& /*v*/) {}
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, Vector2& v) = 0;
    virtual void Field(std::string_view name, Vector3& v) = 0;
    virtual void Field(std::string_view name, Vector4& v) = 0;
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void Field(std::string_view name, std::vector<int>& v) = 0;
    virtual void Field(std::string_view name, std::vector<float>& v) = 0;
    virtual void Field(std::string_view name, std::vector<std::string>& v) = 0;
    virtual void Field(std::string_view name, std::vector<Vector3>& v) = 0;
    virtual void Field(std::string_view name, std::vector<Color>& v) = 0;
    // A nested record (a struct of fields, a curve, ...).
    virtual void Field(std::string_view name, Fields& nested) = 0;
    // A list of nested records; `resize` sets the count, `at` gives element i.
    virtual void List(std::string_view name, size_t& count, const std::function<void(size_t)>& resize,
                      const std::function<Fields&(size_t)>& at) = 0;
    // A reference to another object of the same tree, authored as a path from the
    // tree's root ("Body/Hand.L"). Assigned once the whole tree exists.
    virtual void Reference(std::string_view name, std::function<void(GameObject*)> assign) = 0;
    // An enumeration written by name in authored data.
    template <typename E>
    void Enum(std::string_view name, E& value, std::initializer_list<std::pair<const char*, E>> names);
    // A number with the range it is valid in: a reader refuses an authored value outside
    // it, naming file and key, instead of letting the game run on it.
    void Field(std::string_view name, float& v, float min, float max) {
        Field(name, v);
        CheckRange(name, v, min, max);
    }
    void Field(std::string_view name, int& v, int min, int max) {
        Field(name, v);
        CheckRange(name, v, min, max);
    }

protected:
    // Called after a ranged field was visited; readers check, everyone else ignores it.
    virtual void CheckRange(std::string_view /*name*/, double /*value*/, double /*min*/, double /*max*/) {}
    // Default enumeration handling: reads the name as a string.
    virtual void EnumByName(std::string_view name, int& value,
                            const std::vector<std::pair<std::string, int>>& names) = 0;
};

template <typename E>
void FieldVisitor::Enum(std::string_view name, E& value,
                        std::initializer_list<std::pair<const char*, E>> names) {
    std::vector<std::pair<std::string, int>> list;
    list.reserve(names.size());
    for (auto& [n, e] : names) list.emplace_back(n, static_cast<int>(e));
    int v = static_cast<int>(value);
    EnumByName(name, v, list);
    value = static_cast<E>(v);
}

// Helper for lists of records: v.Records("points", points_).
template <typename T>
void VisitRecords(FieldVisitor& v, std::string_view name, std::vector<T>& items) {
    size_t count = items.size();
    v.List(
        name, count, [&](size_t n) { items.resize(n); }, [&](size_t i) -> Fields& { return items[i]; });
}

}  // namespace engine
