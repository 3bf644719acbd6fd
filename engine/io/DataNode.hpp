#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

// A fault in an authored or stored file. The message always starts with where it is:
// "assets/Settings/x.yaml:12: key 'speed': expected a number, got 'fast'".
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class DataKind : uint8_t { Null,
                                Scalar,
                                List,
                                Map };

// One value of a parsed YAML or JSON file: null, a scalar (kept as its text, so numbers
// convert exactly), a list or a map with keys in file order. Every node remembers its
// file, line and key path, so any getter can say precisely what is wrong and where.
class DataNode {
public:
    DataNode() = default;
    static DataNode Scalar(std::string text, bool quoted = false);
    static DataNode List();
    static DataNode Map();

    DataKind kind() const { return kind_; }
    bool IsNull() const { return kind_ == DataKind::Null; }
    bool IsScalar() const { return kind_ == DataKind::Scalar; }
    bool IsList() const { return kind_ == DataKind::List; }
    bool IsMap() const { return kind_ == DataKind::Map; }
    // Items of a list or values of a map.
    size_t size() const { return items_.size(); }

    // Scalar text as written; `quoted` when it was written as a string ('x', "5").
    const std::string& text() const { return text_; }
    bool quoted() const { return quoted_; }

    // Location, for messages. Lines count from 1; 0 when unknown.
    const std::string& file() const;
    int line() const { return line_; }
    // The key path ("a.b[2].c"), built on demand from links shared with the parent, so
    // a deep file costs one small link per node rather than a full path each.
    std::string path() const;
    // "file:line: key 'a.b': " (the parts that are known).
    std::string Where() const;
    [[noreturn]] void Fail(std::string_view message) const;
    void Warn(std::string_view message) const;

    // Lists.
    const std::vector<DataNode>& items() const { return items_; }
    const DataNode& operator[](size_t index) const;
    // Maps. Find gives nullptr for an absent key; At and operator[] throw naming it.
    const std::vector<std::string>& keys() const { return keys_; }
    int IndexOf(std::string_view key) const;
    const DataNode* Find(std::string_view key) const;
    // Present and not null.
    bool Has(std::string_view key) const;
    const DataNode& At(std::string_view key) const;
    const DataNode& operator[](std::string_view key) const { return At(key); }
    const DataNode& operator[](const char* key) const { return At(key); }

    // Typed reads; a wrong type fails with file, line and key. Supported: bool, int,
    // int64_t, float, double, std::string, Vector2/3/4 ([x, y, z] or {x:, y:, z:}), Color
    // ("#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] or {r:, g:, b:(, a:)}), std::vector of any.
    template <typename T>
    T As() const;
    // Required: a missing key fails.
    template <typename T>
    T Get(std::string_view key) const {
        return At(key).As<T>();
    }
    // Optional: an absent or null key gives the fallback; a present one must be right.
    template <typename T>
    T Get(std::string_view key, T fallback) const {
        const DataNode* n = Find(key);
        return n && !n->IsNull() ? n->As<T>() : fallback;
    }

    // One step of a key path: a key of a map or an index of a list below `parent`.
    struct PathLink {
        std::shared_ptr<const PathLink> parent;
        std::string key;  // empty for a list index
        size_t index = 0;
    };
    using PathRef = std::shared_ptr<const PathLink>;
    static PathRef KeyPath(PathRef parent, std::string_view key);
    static PathRef ItemPath(PathRef parent, size_t index);
    const PathRef& pathRef() const { return path_; }

    // Building (parsers and writers). Paths and lines of added nodes are set by the
    // parsers; nodes built in code have none.
    DataNode& Add(DataNode item);
    // Appends, or replaces the value of an existing key.
    DataNode& Set(std::string key, DataNode value);
    void SetLocation(std::shared_ptr<const std::string> file, int line, std::string path);
    void SetLocation(std::shared_ptr<const std::string> file, int line, PathRef path);
    // "a scalar 'fast'", "a list", "a map", "nothing": what a message says it got.
    std::string Describe() const;

private:
    std::shared_ptr<const std::string> file_;
    std::string text_;
    PathRef path_;
    std::vector<std::string> keys_;
    std::vector<DataNode> items_;
    int line_ = 0;
    DataKind kind_ = DataKind::Null;
    bool quoted_ = false;
};

template <>
bool DataNode::As<bool>() const;
template <>
int DataNode::As<int>() const;
template <>
int64_t DataNode::As<int64_t>() const;
template <>
float DataNode::As<float>() const;
template <>
double DataNode::As<double>() const;
template <>
std::string DataNode::As<std::string>() const;
template <>
Vector2 DataNode::As<Vector2>() const;
template <>
Vector3 DataNode::As<Vector3>() const;
template <>
Vector4 DataNode::As<Vector4>() const;
template <>
Color DataNode::As<Color>() const;

namespace detail {
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace detail

template <typename T>
T DataNode::As() const {
    static_assert(detail::IsVector<T>::value, "DataNode::As: unsupported type");
    if (!IsList()) Fail("expected a list, got " + Describe());
    T out;
    out.reserve(items_.size());
    for (const DataNode& item : items_) out.push_back(item.template As<typename T::value_type>());
    return out;
}

// Shortest text that reads back as exactly the same float ("0.1", "3", "1e+20"); ".inf",
// "-.inf" and ".nan" for the values that have no digits.
std::string FormatFloat(float value);

}  // namespace engine
