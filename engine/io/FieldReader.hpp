#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.hpp"
#include "engine/io/DataNode.hpp"

namespace engine {

// Reads an object's authored fields from a map of a YAML or JSON file. Absent keys keep
// the field's default; a value of the wrong type throws a DataError naming file, line and
// key; keys no field asked for are warned about (file, line, key) and ignored.
class FieldReader : public FieldVisitor {
public:
    // Receives each authored reference: the node holding its path text (null for "no
    // object") and the assignment to make once the path is resolved.
    using ReferenceSink =
        std::function<void(const DataNode& node, std::function<void(GameObject*)> assign)>;

    explicit FieldReader(const DataNode& map);
    // Without a sink, authored references are an error (only templates have objects).
    void SetReferenceSink(ReferenceSink sink) { sink_ = std::move(sink); }
    // Keys of the top map that belong to the container, not to the fields ("class").
    void SetReservedKeys(std::vector<std::string> keys) { reserved_ = std::move(keys); }
    void SetWarnUnknown(bool warn) { warnUnknown_ = warn; }

    void Read(Fields& target);
    // Reads `target` from `map` with the defaults above.
    static void Read(const DataNode& map, Fields& target);

    void Field(std::string_view name, bool& v) override { Scalar(name, v); }
    void Field(std::string_view name, int& v) override { Scalar(name, v); }
    void Field(std::string_view name, float& v) override;
    void Field(std::string_view name, std::string& v) override { Scalar(name, v); }
    void Field(std::string_view name, Vector2& v) override;
    void Field(std::string_view name, Vector3& v) override;
    void Field(std::string_view name, Vector4& v) override;
    void Field(std::string_view name, Color& v) override;
    void Field(std::string_view name, std::vector<int>& v) override { Scalar(name, v); }
    void Field(std::string_view name, std::vector<float>& v) override;
    void Field(std::string_view name, std::vector<std::string>& v) override { Scalar(name, v); }
    void Field(std::string_view name, std::vector<Vector3>& v) override;
    void Field(std::string_view name, std::vector<Color>& v) override { Scalar(name, v); }
    void Field(std::string_view name, Fields& nested) override;
    void List(std::string_view name, size_t& count, const std::function<void(size_t)>& resize,
              const std::function<Fields&(size_t)>& at) override;
    void Reference(std::string_view name, std::function<void(GameObject*)> assign) override;

protected:
    void CheckRange(std::string_view name, double value, double min, double max) override;
    void EnumByName(std::string_view name, int& value,
                    const std::vector<std::pair<std::string, int>>& names) override;

private:
    struct Level {
        const DataNode* map;
        std::vector<bool> used;
    };
    // The value of `name` in the current map (marked used), or nullptr when absent/null.
    const DataNode* Take(std::string_view name);
    template <typename T>
    void Scalar(std::string_view name, T& v) {
        if (const DataNode* n = Take(name)) v = n->As<T>();
    }
    // Authored numbers are finite: .nan and .inf are refused like 1e999 is.
    template <typename T>
    void Finite(std::string_view name, T& v);
    void VisitMap(const DataNode& map, Fields& target);

    const DataNode& map_;
    std::vector<Level> stack_;
    std::vector<std::string> reserved_;
    ReferenceSink sink_;
    bool warnUnknown_ = true;
};

}  // namespace engine
